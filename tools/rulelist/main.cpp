// rulelist: lists compiled rule procedure images.
//
//   rulelist IMAGE...     list each image file (the bytes a rule store keeps)
//   rulelist --opcodes    print the opcode table
//
// A listing gives the procedure's kind, name and start, its node-path and
// value constants by number, and each instruction with its offset, bytes
// and printed form. Exit status: 0 when every image loaded, 1 when one could
// not be read or is damaged (its listing then shows what was read), 2 for
// bad arguments.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/BlockDyn.h"
#include "engine/rules/ProcedureListing.h"
#include "engine/rules/RuleErrors.h"
#include "engine/rules/RuleProcedure.h"
#include "platform/CodePage.h"

namespace {

// Engine text is Windows-1252; the terminal gets UTF-8.
void PrintEngineText(const CPoolString& text) {
  std::string out;
  for (const char* at = text.GetText(); *at != '\0'; ++at) {
    const unsigned unit = AnsiByteToWide(static_cast<BYTE>(*at));
    if (unit < 0x80) {
      out.push_back(static_cast<char>(unit));
    } else if (unit < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (unit >> 6)));
      out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
      out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
}

const char* ErrorText(int32_t error) {
  switch (error) {
    case kerr::kDamagedImage:
      return "damaged image";
    case kerr::kOutOfMemory:
      return "out of memory";
    default:
      return "error";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: rulelist IMAGE...\n       rulelist --opcodes\n");
    return 2;
  }
  if (std::strcmp(argv[1], "--opcodes") == 0) {
    PrintEngineText(ListOpcodeTable());
    return 0;
  }
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "rulelist: cannot read %s\n", argv[i]);
      status = 1;
      continue;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    if (bytes.size() > UINT32_MAX / 2) {
      std::fprintf(stderr, "rulelist: %s is too large for an image\n", argv[i]);
      status = 1;
      continue;
    }
    const CBlockDyn image =
        bytes.empty() ? CBlockDyn() : CBlockDyn(bytes.data(), static_cast<uint32_t>(bytes.size()));
    CRuleProcedure procedure;
    const bool loaded = procedure.LoadImage(image);
    std::printf("%s: %zu bytes", argv[i], bytes.size());
    if (!loaded) {
      std::printf(", %s (error %d)", ErrorText(procedure.GetError()),
                  static_cast<int>(procedure.GetError()));
      status = 1;
    }
    std::printf("\n");
    PrintEngineText(ListProcedure(procedure));
  }
  return status;
}
