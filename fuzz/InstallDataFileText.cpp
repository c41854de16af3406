// The installer's data file ("config.txt", "config.ini"): any bytes are
// taken line by line; a value never passes its limits.
#include <cstddef>
#include <cstdint>

#include "setup/InstallDataFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CInstallDataFile file;
  file.Parse(reinterpret_cast<const char*>(data), size);
  for (const char* key : {"Uninstall", "ProductName", "KbdGuid", "Font"}) {
    if (file.Bytes(key).size() > CInstallDataFile::kLineBytes || file.Text(key).size() > CInstallDataFile::kValueUnits)
      __builtin_trap();
    if (!file.Has(key) && !file.Bytes(key).empty())
      __builtin_trap();
  }
  return 0;
}
