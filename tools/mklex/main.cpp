// mklex: packs files into a ".lex" archive.
//
//   mklex OUTPUT.lex FILE...
//
// Each file becomes a member named after its file name, upper-cased; names
// must be ASCII and have at most 12 characters. Host paths are used as
// they are given.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/LexArchiveWriter.h"

namespace {

const char* Explain(int32_t result) {
  switch (result) {
    case kLexWriteBadName:
      return "member name is empty, longer than 12 characters or holds '\\' or ':'";
    case kLexWriteDuplicate:
      return "two files have the same upper-cased name";
    case kLexWriteTooMany:
      return "more than 65535 members";
    case kLexWriteTooLarge:
      return "archive larger than 2 GB";
    default:
      return "out of memory";
  }
}

std::string BaseName(const std::string& path) {
  size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: mklex OUTPUT.lex FILE...\n");
    return 2;
  }
  CLexArchiveWriter writer;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "mklex: cannot read %s\n", argv[i]);
      return 1;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string name = BaseName(argv[i]);
    // Host names are UTF-8, member names Windows-1252: only ASCII means
    // the same in both.
    for (unsigned char c : name) {
      if (c >= 0x80) {
        std::fprintf(stderr, "mklex: %s: member names must be ASCII\n", argv[i]);
        return 1;
      }
    }
    int32_t result = writer.AddMember(CPoolString(name.c_str()), bytes.data(),
                                      static_cast<uint32_t>(bytes.size()));
    if (result != kLexWriteOk) {
      std::fprintf(stderr, "mklex: %s: %s\n", argv[i], Explain(result));
      return 1;
    }
  }
  CBlockDyn image;
  int32_t result = writer.BuildImage(image);
  if (result != kLexWriteOk) {
    std::fprintf(stderr, "mklex: %s\n", Explain(result));
    return 1;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(image.GetData(), image.GetLength());
  out.close();
  if (!out) {
    std::fprintf(stderr, "mklex: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
