// Path names from outside: the path pieces of pooled strings and the file
// system's completion of names, which never leaves its folder.
#include <cstddef>
#include <cstdint>

#include "engine/base/FileSystem.h"
#include "engine/base/PoolString.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::CDeviceTree tree;
  static const bool started = [] {
    tree.Put("Program/DATA/a.txt", reinterpret_cast<const uint8_t*>("a"), 1);
    (void)FileSystemStart(CPoolString("\\Program"));
    return true;
  }();
  (void)started;
  if (size > 4096)
    return 0;
  const CPoolString name = fuzz::Text(data, size);
  const CPoolString file = name.GetFileName();
  const CPoolString folder = name.GetDirectory();
  fuzz::Check(file.GetLength() + folder.GetLength() <= name.GetLength(),
              "a path's pieces come from the path");
  (void)name.GetExtension();
  (void)name.ChangeExtension(CPoolString("bak"));
  CPoolString copy(name);
  copy.AddBackslash();
  for (FileArea area : {kAreaData, kAreaAsGiven, kAreaShared}) {
    CPoolString resolved(name);
    FileResolvePath(area, resolved);
    (void)FileExists(area, name);
    (void)FileGetSize(area, name);
    (void)FileIsFolder(area, name);
  }
  return 0;
}
