// mkmorph: writes the inflection-table file and the inflection-code file
// of a language from its paradigm source.
//
//   mkmorph SOURCE OUTPUT
//
// SOURCE is UTF-8 text in the format of FORMAT.md beside this file.
// OUTPUT is the ".VER" file to write, the ".MOD" file going beside it
// under the same name; when it does not end in ".VER" it is a folder, and
// the files in it are named after the source's language line ("Spanish"
// gives "Spanish.VER" and "Spanish.MOD").
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/morphology/TableWriter.h"

namespace {

bool EndsWithVer(const std::string& path) {
  if (path.size() < 4)
    return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& c : tail)
    c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return tail == ".VER";
}

bool WriteFile(const std::string& path, const CBlockDyn& image) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(image.GetData(), image.GetLength());
  out.close();
  if (!out) {
    std::fprintf(stderr, "mkmorph: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mkmorph SOURCE OUTPUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "mkmorph: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<char> source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  CTableWriter writer;
  CBlockDyn image;
  CBlockDyn codes;
  if (!writer.ReadSource(source.data(), static_cast<uint32_t>(source.size())) ||
      !writer.BuildImage(image) || !writer.BuildModuleImage(codes)) {
    if (writer.GetErrorLine() != 0)
      std::fprintf(stderr, "mkmorph: %s:%u: %s\n", argv[1], writer.GetErrorLine(),
                   CTableWriter::Explain(writer.GetError()));
    else
      std::fprintf(stderr, "mkmorph: %s: %s\n", argv[1], CTableWriter::Explain(writer.GetError()));
    return 1;
  }
  std::string output = argv[2];
  if (!EndsWithVer(output)) {
    if (writer.GetLanguageName().IsEmpty()) {
      std::fprintf(stderr, "mkmorph: %s: no language line to name the output\n", argv[1]);
      return 1;
    }
    // The language name is Windows-1252; names of the language table are
    // ASCII.
    output += "/";
    output += writer.GetLanguageName().GetText();
    output += ".VER";
  }
  std::string codesOutput = output.substr(0, output.size() - 4) + ".MOD";
  return WriteFile(output, image) && WriteFile(codesOutput, codes) ? 0 : 1;
}
