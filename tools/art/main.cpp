// art: turns a text picture into a BMP file.
//
//   art -o OUT.bmp PICTURE.art
//   art --glyph HEX --height PX --size WxH -o OUT.bmp
//                                 one character (hexadecimal code), drawn
//                                 PX pixels high and centred in W x H
//
// Errors are printed as "file:line N: message"; the exit status is then 1
// (2 for bad arguments).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/art/ArtPicture.h"
#include "tools/art/GlyphPicture.h"

namespace {

int Usage() {
  std::cerr << "usage: art -o OUT.bmp PICTURE.art\n"
               "       art --glyph HEX --height PX --size WxH -o OUT.bmp\n";
  return 2;
}

bool WriteFile(const std::string& output, const std::vector<uint8_t>& bytes) {
  std::ofstream out(output, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::cerr << output << ": cannot write the file\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string output;
  std::string input;
  long glyph = -1;
  int glyphHeight = 0;
  int width = 0;
  int height = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-o" && i + 1 < argc)
      output = argv[++i];
    else if (arg == "--glyph" && i + 1 < argc)
      glyph = std::strtol(argv[++i], nullptr, 16);
    else if (arg == "--height" && i + 1 < argc)
      glyphHeight = std::atoi(argv[++i]);
    else if (arg == "--size" && i + 1 < argc && std::sscanf(argv[++i], "%dx%d", &width, &height) == 2)
      continue;
    else if (!arg.empty() && arg[0] != '-' && input.empty())
      input = arg;
    else
      return Usage();
  }
  if (glyph > 0 && glyph <= 0xFFFF && !output.empty() && input.empty()) {
    std::vector<uint8_t> bytes;
    if (!DrawGlyphBmp(static_cast<char16_t>(glyph), glyphHeight, width, height, bytes)) {
      std::cerr << output << ": cannot draw the glyph\n";
      return 1;
    }
    return WriteFile(output, bytes) ? 0 : 1;
  }
  if (output.empty() || input.empty())
    return Usage();
  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::cerr << input << ": cannot open the file\n";
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  CArtPicture picture;
  std::string error;
  if (!picture.Parse(text.str(), error)) {
    std::cerr << input << ":" << error << "\n";
    return 1;
  }
  return WriteFile(output, picture.WriteBmp()) ? 0 : 1;
}
