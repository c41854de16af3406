// mkdict: builds a main dictionary, "<OUTPUT>.IDD" and "<OUTPUT>.IID", from
// a UTF-8 source of entry lines and %form lines (see
// engine/lexicon/CompressedDictWriter.h for the source format).
//
//   mkdict [--version TEXT] [--description TEXT] [--abbreviations LIST]
//          [--fanout K] [--language N] SOURCE OUTPUT
//
// Options given here override the source's % lines. Host paths are used as
// they are given.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/lexicon/CompressedDictWriter.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: mkdict [--version TEXT] [--description TEXT] [--abbreviations LIST]\n"
               "              [--fanout K] [--language N] SOURCE OUTPUT\n");
  return 2;
}

bool WriteImage(const std::string& path, const CCompressedDictWriter::Bytes& image) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(image.data()),
            static_cast<std::streamsize>(image.size()));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::pair<std::string, std::string>> options;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--", 0) == 0) {
      if (i + 1 >= argc)
        return Usage();
      options.emplace_back(arg, argv[++i]);
    } else {
      paths.push_back(arg);
    }
  }
  if (paths.size() != 2)
    return Usage();
  std::ifstream in(paths[0], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "mkdict: cannot read %s\n", paths[0].c_str());
    return 1;
  }
  std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  CCompressedDictWriter writer;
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
    } else {
      return Usage();
    }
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
