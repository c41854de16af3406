// The menu file of display texts: its directory and the texts looked up
// through it.
#include <cstddef>
#include <cstdint>

#include "engine/base/FileSystem.h"
#include "engine/model/AttrValueNames.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::CDeviceTree tree;
  static const bool started = [] {
    tree.Put("Kv/Wendrel.exe", reinterpret_cast<const uint8_t*>("MZ"), 2);
    (void)FileSystemStart(CPoolString("\\Kv"));
    return true;
  }();
  (void)started;
  if (size > (1u << 20))
    return 0;
  tree.Put("Kv/VRWIN.MNU", data, size);
  CAttrValueNames& names = CAttrValueNames::Instance();
  (void)names.Load(CPoolString("VRWIN.MNU"));
  for (int32_t section : {9, 10, 12})
    for (int32_t index = 0; index < 8; ++index) {
      const CPoolString text = names.Lookup(index, section);
      fuzz::Check(text.GetLength() <= 255, "a looked-up text is at most 255 characters");
    }
  names.Reset();
  return 0;
}
