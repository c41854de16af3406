// qsxcat: looks into marked-up documents ("QSX files").
//
//   qsxcat IN OUT               reads IN and writes it out again as OUT
//   qsxcat --dump IN            prints the header codes, dh records, styles,
//                               objects and body items of IN
//   qsxcat --object N IN FILE   writes the bytes of embedded object N to FILE
//
// Paths are this machine's. The temporary files of the writer go to the
// a private folder made below the system's temporary folder ($TMPDIR,
// else /tmp) and are gone, with it, when qsxcat ends; a write that fails leaves no OUT. Exit status: 0 done, 1 the input
// is malformed or a read or write failed (the reason on stderr), 2 bad
// arguments.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>

#include "engine/base/EngineFile.h"
#include "engine/base/FileSystem.h"
#include "engine/markup/QsxDocument.h"

namespace {

int Usage() {
  std::cerr << "usage: qsxcat IN OUT\n"
               "       qsxcat --dump IN\n"
               "       qsxcat --object N IN FILE\n";
  return 2;
}

// The engine's name of a path of this machine: absolute, with '\'.
CPoolString DeviceName(const std::string& path) {
  std::string name = std::filesystem::absolute(path).lexically_normal().string();
  for (char& c : name)
    if (c == '/')
      c = '\\';
  return CPoolString(name.c_str());
}

std::string Std(const CPoolString& text) {
  return std::string(text.GetText(), text.GetLength());
}

int Fail(const std::string& what, const CQsxDocument& document) {
  std::cerr << "qsxcat: " << what;
  if (document.GetError() != 0)
    std::cerr << " (error " << document.GetError() << ")";
  std::cerr << "\n";
  return 1;
}

bool OpenRead(CQsxDocument& document, const std::string& path) {
  if (!document.OpenRead(DeviceName(path)) || !document.Rewind()) {
    std::cerr << "qsxcat: cannot read " << path << "\n";
    return false;
  }
  return true;
}

// The header: its codes printed or given to the objects; false on failure.
bool ReadHeader(CQsxDocument& document, bool print) {
  CQsxCode code;
  while (document.ReadHeader(code))
    if (print)
      std::cout << "header " << Std(code.ToText()) << "\n";
  return document.GetError() == 0 && !document.IsMalformed();
}

int Copy(const std::string& in, const std::string& out) {
  CQsxDocument source;
  if (!OpenRead(source, in))
    return 1;
  CQsxDocument target;
  if (!target.OpenWrite(DeviceName(out)))
    return Fail("cannot make the temporary files", target);
  if (!target.CopyFrom(source)) {
    if (source.IsMalformed())
      return Fail("malformed markup in " + in, source);
    return Fail("cannot read " + in, source.GetError() != 0 ? source : target);
  }
  if (!target.Save())
    return Fail("cannot write " + out, target);
  return 0;
}

int Dump(const std::string& in) {
  CQsxDocument document;
  if (!OpenRead(document, in))
    return 1;
  bool header = ReadHeader(document, true);
  CQsxDhTable& dh = document.GetDhTable();
  for (uint16_t i = dh.GetCount(); i > 0; --i)
    std::cout << "dh " << Std(dh.GetCodeAt(static_cast<uint16_t>(i - 1)).ToText()) << "\n";
  CQsxStyleSheet& sheet = document.GetStyleSheet();
  for (uint16_t i = 0; i < sheet.GetCount(); ++i) {
    CQsxStyleEntry entry = sheet.GetEntryAt(static_cast<int16_t>(i));
    std::cout << "style " << entry.GetNumber() << " based on " << entry.GetBasedOn() << " kind "
              << entry.GetKind() << " \"" << Std(entry.GetName()) << "\" "
              << Std(sheet.ResolveStyle(entry.GetNumber(), false).ToText()) << "\n";
  }
  CQsxObjectStore& objects = document.GetObjects();
  for (uint16_t i = 0; i < objects.GetCount(); ++i)
    std::cout << "object " << i << " " << objects.GetSize(i) << " bytes"
              << (objects.IsBroken(i) ? " (broken)" : "") << "\n";
  if (!header)
    return Fail(document.IsMalformed() ? "malformed header in " + in : "cannot read " + in,
                document);
  for (;;) {
    bool more = document.ReadNext();
    int16_t kind = document.GetLastKind();
    if (!more && kind != kQsxItemDCode && kind != kQsxItemStyleEntry)
      break;
    if (kind == kQsxItemText)
      std::cout << "text \"" << Std(document.GetText()) << "\"\n";
    else
      std::cout << "codes " << kind << " " << Std(document.GetItemSource()) << "\n";
  }
  if (document.IsMalformed() || document.GetError() != 0)
    return Fail("malformed markup in " + in, document);
  return 0;
}

int TakeObject(const std::string& number, const std::string& in, const std::string& file) {
  char* end = nullptr;
  unsigned long object = std::strtoul(number.c_str(), &end, 10);
  if (number.empty() || *end != '\0' || object > 0xFFFF)
    return Usage();
  CQsxDocument document;
  if (!OpenRead(document, in))
    return 1;
  if (!ReadHeader(document, false))
    return Fail("malformed header in " + in, document);
  CQsxObjectStore& objects = document.GetObjects();
  if (object >= objects.GetCount() || objects.IsBroken(static_cast<uint16_t>(object))) {
    std::cerr << "qsxcat: " << in << " holds no object " << object << "\n";
    return 1;
  }
  CPoolString name = DeviceName(file);
  CNamedFile* output = FileCreate(kAreaAsGiven, name, 0);
  if (output == nullptr) {
    std::cerr << "qsxcat: cannot write " << file << "\n";
    return 1;
  }
  uint32_t written = 0;
  bool taken = objects.ReadToFile(static_cast<uint16_t>(object), output, written);
  DeleteObject(output);
  if (!taken) {
    FileDelete(kAreaAsGiven, name);
    std::cerr << "qsxcat: cannot write " << file << " (error " << objects.GetError() << ")\n";
    return 1;
  }
  return 0;
}

// A fresh folder of this process's own below the system's temporary
// folder, readable by its owner alone: the writer's temporary files have
// names that others could guess, and a shared folder would let them put a
// file or link there first.
std::filesystem::path MakePrivateFolder() {
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error || base.empty())
    base = "/tmp";
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path folder = base / ("qsxcat-" + std::to_string(random()));
    if (std::filesystem::create_directory(folder, error)) {
      std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::replace, error);
      if (!error)
        return folder;
      std::filesystem::remove(folder, error);
    }
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path temporary = MakePrivateFolder();
  if (temporary.empty()) {
    std::cerr << "qsxcat: cannot make a temporary folder\n";
    return 1;
  }
  FileSystemStart(DeviceName(temporary.string() + "/"));
  std::string first = argc > 1 ? argv[1] : "";
  int status = 2;
  if (argc == 3 && first == "--dump")
    status = Dump(argv[2]);
  else if (argc == 5 && first == "--object")
    status = TakeObject(argv[2], argv[3], argv[4]);
  else if (argc == 3 && first.rfind("--", 0) != 0)
    status = Copy(argv[1], argv[2]);
  else
    status = Usage();
  FileSystemShutdown();
  std::error_code ignored;
  std::filesystem::remove_all(temporary, ignored);
  return status;
}
