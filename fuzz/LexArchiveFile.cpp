// ".lex" archives read from a file: the header, the directory and every
// member's bytes.
#include <cstddef>
#include <cstdint>

#include "engine/base/LexArchive.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::CDeviceTree tree;
  tree.Put("input.lex", data, size);
  CLexArchive archive;
  archive.ReadHeader(CPoolString("\\input.lex"));
  if (archive.GetStatus() != kFileOk)
    return 0;
  const uint32_t count = archive.GetMemberCount();
  for (uint32_t i = 0; i < count && i < 64; ++i) {
    const uint8_t* name = archive.GetEntryName(i);
    fuzz::Check(name != nullptr && name[0] <= kLexNameLimit, "member names fit their field");
    CPoolString memberName;
    memberName.ReadCounted8(name);
    // An empty name finds nothing; any other finds its entry or an earlier
    // one of the same name.
    const int32_t found = archive.FindEntry(memberName);
    fuzz::Check(memberName.IsEmpty() ? found == -1 : found >= 0 && found <= static_cast<int32_t>(i),
                "a member is found by its own name");
    CArchiveMember member(memberName, &archive, false, true, true);
    const int32_t memberSize = member.GetSize();
    fuzz::Check(memberSize >= 0 && static_cast<size_t>(memberSize) <= size,
                "a member lies within its archive");
    uint8_t chunk[512];
    int32_t total = 0;
    for (int round = 0; round < 4096 && member.GetStatus() == kFileOk; ++round) {
      uint32_t got = 0;
      member.ReadCount(chunk, sizeof chunk, got);
      if (member.GetStatus() != kFileOk)
        break;
      total += static_cast<int32_t>(got);
    }
    fuzz::Check(total <= memberSize, "reads stop at the member's end");
    member.ClearStatus();
    member.Seek(memberSize / 2);
  }
  return 0;
}
