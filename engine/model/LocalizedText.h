// One text in several languages: the name of a translation option or of
// one of its values.
//
// A copy-on-write handle {error word, body}; the body holds the entries in
// file order, each a text and an engine language id (1000 English, 1001
// Spanish). A language may have several entries: look-ups take the first.
// A handle detaches (gets a body of its own) before any change; when that
// cannot be had its error word is 3000 and it is left without a body.
//
// Its block in an option file, one item a line:
//   {
//   text            (two lines per entry: the text and its language id)
//   1000
//   }
// A block holds at most 499 entries. A text is written byte for byte (a
// lone LF, which reading keeps as a character of the line, stays one), so
// it reads back the same.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"

class CBufferedFile;

inline constexpr uint32_t kLocalizedTextLimit = 500;

class CLocalizedTextBody : public CEngineObject {
public:
  // A copy with a count of 0; null when memory fails.
  CLocalizedTextBody* Clone() const;
  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = 0; }

  int32_t m_error = 0;
  int32_t m_refCount = 0;
  CGrowArray<CPoolString> m_texts;
  CGrowArray<int32_t> m_languages;  // as many as texts
};

class CLocalizedText {
public:
  CLocalizedText() = default;
  CLocalizedText(const CLocalizedText& other);             // shares the body; error word 0
  CLocalizedText& operator=(const CLocalizedText& other);  // shares; keeps its error word
  ~CLocalizedText();

  // The text of the first entry of the language, else of the first English
  // (1000) entry, else empty (also without body).
  CPoolString GetText(int32_t language) const;
  // Replaces the text of the language's first entry, or appends the entry.
  void SetText(int32_t language, const CPoolString& text);
  uint32_t GetEntryCount() const;

  // One block, from the reader's next line / to the writer. False on
  // failure, with the error word set (1 for a block out of format or cut
  // short, no reader or writer; the file's status when it had failed).
  [[nodiscard]] bool Read(CBufferedFile* reader);
  [[nodiscard]] bool Write(CBufferedFile* writer);

  bool HasBody() const { return m_body != nullptr; }
  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = 0; }

private:
  bool Detach();

  int32_t m_error = 0;
  CLocalizedTextBody* m_body = nullptr;
};

// Shared by the option readers and writers: the next line of the reader
// with the blanks at both ends removed (empty when the file has failed).
CPoolString ReadOptionLine(CBufferedFile* reader);
// False, with `error` set, when there is no file (1) or its status is not 0
// (the status, which is then cleared in the file).
bool CheckOptionFile(CBufferedFile* file, int32_t& error);
