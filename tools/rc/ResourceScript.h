// A compiler of resource scripts: string tables, dialog templates (DIALOG
// and DIALOGEX with their controls), menus, bitmaps, icons, accelerator
// tables, raw data (RCDATA) and resources of a named type read from a file
// (REGISTRY, TYPELIB ...). It reads #define and #include of the headers that
// hold the ids, #ifdef/#ifndef/#if/#else/#endif, and knows the style names
// of the device's interface (RcNames.def). The output is the list of
// resources in the device's binary forms (dialog and menu templates,
// string blocks of sixteen, accelerator entries), which CResourceBlob then
// writes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SResource {
  bool typeIsId = true;
  uint16_t typeId = 0;
  std::u16string typeName;  // upper case
  bool nameIsId = true;
  uint16_t nameId = 0;
  std::u16string nameName;  // upper case
  std::vector<uint8_t> data;
};

class CResourceScript {
public:
  // Folders searched for #include "x" after the including file's own.
  explicit CResourceScript(std::vector<std::string> includeFolders = {});

  // Compiles a script; false at the first error, which Error() gives as
  // "file:line: message". Relative file names (#include, BITMAP "x.bmp")
  // are found beside the file that names them, then in the include folders.
  bool CompileFile(const std::string& path);
  bool CompileText(const std::string& text, const std::string& fileName);

  const std::vector<SResource>& Resources() const { return m_resources; }
  const std::string& Error() const { return m_error; }
  // The files read besides the script (for the build's dependencies).
  const std::vector<std::string>& FilesRead() const { return m_filesRead; }

private:
  struct SToken {
    enum Kind { Name, Number, String, WideString, Punct, End } kind = End;
    std::string text;  // names, punctuation, string contents (UTF-8)
    int64_t number = 0;
    bool longNumber = false;
    std::string file;
    int line = 0;
  };

  bool Fail(const SToken& at, const std::string& message);
  bool Fail(const std::string& file, int line, const std::string& message);
  bool Preprocess(const std::string& text, const std::string& fileName, int depth);
  bool Lex(const std::string& line, const std::string& fileName, int lineNumber,
           std::vector<SToken>& out);
  bool Expand(std::vector<SToken>& tokens, int depth);
  bool ReadFile(const std::string& name, const std::string& fromFile, std::string& text,
                std::string& found);

  // The statements.
  bool ParseAll();
  bool ParseStringTable();
  bool ParseDialog(SResource& resource, bool extended);
  bool ParseMenu(SResource& resource);
  bool ParseMenuItems(std::vector<uint8_t>& out, int depth);
  bool ParseAccelerators(SResource& resource);
  bool ParseRawData(SResource& resource);
  bool ParseFileResource(SResource& resource, bool bitmap);
  bool SkipOptions();

  // Token helpers.
  const SToken& Peek(size_t ahead = 0) const;
  const SToken& Next();
  bool IsPunct(const SToken& token, const char* text) const;
  bool IsKeyword(const SToken& token, const char* word) const;
  bool Expect(const char* punct);
  bool ExpectBegin();
  bool IsEnd(const SToken& token) const;
  bool SkipComma();
  bool ParseNumber(int64_t& value);
  bool ParseStyle(uint32_t& style);
  bool ParseString(std::u16string& text);
  bool ParseIdOrName(bool& isId, uint16_t& id, std::u16string& name);

  std::vector<std::string> m_includeFolders;
  std::map<std::string, std::vector<SToken>> m_macros;
  std::vector<SToken> m_tokens;
  size_t m_next = 0;
  std::vector<SResource> m_resources;
  std::map<uint16_t, std::vector<std::u16string>> m_stringBlocks;
  std::string m_error;
  std::vector<std::string> m_filesRead;
  SToken m_end;
};

// The resource blob of the resources (the layout platform/Resource.h
// describes), string blocks included.
std::vector<uint8_t> WriteResourceBlob(const std::vector<SResource>& resources);
// A C++ source that holds the blob and registers it when its module loads.
std::string WriteResourceSource(const std::vector<uint8_t>& blob, const std::string& scriptName);
