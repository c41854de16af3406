// mkdict: builds a main dictionary, "<OUTPUT>.IDD" and "<OUTPUT>.IID", from
// a UTF-8 source of entry lines and %form lines (see
// engine/lexicon/CompressedDictWriter.h for the source format); with
// --record, a record dictionary "<OUTPUT>.CDS" instead (entries, the index
// member from the %form lines, "abbr" from the keys that end in '.', "desc"
// from the description, "journal" = "1" with --journal).
//
//   mkdict [--version TEXT] [--description TEXT] [--abbreviations LIST]
//          [--fanout K] [--language N] SOURCE OUTPUT
//   mkdict --record [--journal] [--description TEXT] [--language N]
//          [--target N] SOURCE OUTPUT
//
// Options given here override the source's % lines. Host paths are used as
// they are given.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/LanguageNumbers.h"
#include "engine/lexicon/CompressedDictWriter.h"
#include "engine/lexicon/RecordDictWriter.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: mkdict [--version TEXT] [--description TEXT] [--abbreviations LIST]\n"
               "              [--fanout K] [--language N] SOURCE OUTPUT\n"
               "       mkdict --record [--journal] [--description TEXT] [--language N]\n"
               "              [--target N] SOURCE OUTPUT\n");
  return 2;
}

bool WriteImage(const std::string& path, const CCompressedDictWriter::Bytes& image) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(image.data()),
            static_cast<std::streamsize>(image.size()));
  out.close();
  return static_cast<bool>(out);
}

// The engine path of a host path: absolute, '\\' for '/'.
CPoolString EnginePath(const std::string& host) {
  std::string path = std::filesystem::absolute(host).lexically_normal().string();
  for (char& c : path)
    if (c == '/')
      c = '\\';
  return CPoolString(path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::pair<std::string, std::string>> options;
  std::vector<std::string> paths;
  bool record = false;
  bool journal = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--record" || arg == "--journal") {
      (arg == "--record" ? record : journal) = true;
    } else if (arg.rfind("--", 0) == 0) {
      if (i + 1 >= argc)
        return Usage();
      options.emplace_back(arg, argv[++i]);
    } else {
      paths.push_back(arg);
    }
  }
  if (paths.size() != 2 || (journal && !record))
    return Usage();
  std::ifstream in(paths[0], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "mkdict: cannot read %s\n", paths[0].c_str());
    return 1;
  }
  std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  CCompressedDictWriter writer;
  int32_t target = -1;
  bool ok = writer.AddSource(source);
  for (const auto& [name, value] : options) {
    if (!ok)
      break;
    if (name == "--version") {
      ok = writer.SetVersion(value);
    } else if (name == "--description") {
      ok = writer.SetDescription(value);
    } else if (name == "--abbreviations") {
      ok = writer.SetAbbreviations(value);
    } else if (name == "--fanout") {
      char* end = nullptr;
      unsigned long k = std::strtoul(value.c_str(), &end, 10);
      ok = end != value.c_str() && *end == 0 && writer.SetFanOut(k > 255 ? 0 : k);
    } else if (name == "--language") {
      writer.SetLanguage(std::atoi(value.c_str()));
    } else if (name == "--target" && record) {
      target = std::atoi(value.c_str());
    } else {
      return Usage();
    }
  }
  if (ok && record) {
    if (target < 0)
      target = writer.GetLanguage() == kLanguageEnglish ? kLanguageSpanish : kLanguageEnglish;
    std::string message;
    if (!CRecordDictWriter::Write(writer, EnginePath(paths[1]), target, journal, message)) {
      std::fprintf(stderr, "mkdict: %s: %s\n", paths[1].c_str(), message.c_str());
      return 1;
    }
    std::printf("mkdict: %u keys, %u form keys\n", writer.GetKeyCount(), writer.GetFormKeyCount());
    return 0;
  }
  CCompressedDictWriter::Bytes entries;
  CCompressedDictWriter::Bytes forms;
  if (ok)
    ok = writer.Build(entries, forms);
  if (!ok) {
    if (writer.GetErrorLine() != 0)
      std::fprintf(stderr, "mkdict: %s:%u: %s\n", paths[0].c_str(), writer.GetErrorLine(),
                   writer.GetMessage().c_str());
    else
      std::fprintf(stderr, "mkdict: %s\n", writer.GetMessage().c_str());
    return 1;
  }
  for (const auto& [extension, image] :
       {std::pair<const char*, const CCompressedDictWriter::Bytes*>{".IDD", &entries},
        std::pair<const char*, const CCompressedDictWriter::Bytes*>{".IID", &forms}}) {
    const std::string path = paths[1] + extension;
    if (!WriteImage(path, *image)) {
      std::fprintf(stderr, "mkdict: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  std::printf("mkdict: %u keys, %u form keys\n", writer.GetKeyCount(), writer.GetFormKeyCount());
  return 0;
}
