// art: turns a text picture into a BMP file.
//
//   art -o OUT.bmp PICTURE.art
//
// Errors are printed as "file:line N: message"; the exit status is then 1
// (2 for bad arguments).
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/art/ArtPicture.h"

namespace {

int Usage() {
  std::cerr << "usage: art -o OUT.bmp PICTURE.art\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string output;
  std::string input;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-o" && i + 1 < argc)
      output = argv[++i];
    else if (!arg.empty() && arg[0] != '-' && input.empty())
      input = arg;
    else
      return Usage();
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
  const std::vector<uint8_t> bytes = picture.WriteBmp();
  std::ofstream out(output, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::cerr << output << ": cannot write the file\n";
    return 1;
  }
  return 0;
}
