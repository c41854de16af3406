// Registry scripts of servers: the input is the REGISTRY resource's bytes.
// A script that parses registers into a store folder of the fuzzer's own
// and unregisters again; one that does not parse must answer E_FAIL to
// both and change nothing.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/Registry.h"
#include "platform/com/RegistryScript.h"

namespace {

// The store folder, made once for the run.
const std::string& StoreFolder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "kfuzz-rgs-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
      abort();
    return pattern;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096)
    return 0;
  CRegistryScript script;
  const bool parsed = script.ParseBytes(data, size, u"\\Windows\\server.so");
  if (!parsed) {
    if (script.Register() != E_FAIL || script.Unregister() != E_FAIL || script.KeyCount() != 0)
      abort();
    return 0;
  }
  // Writing is slow: only small scripts reach the store.
  if (script.KeyCount() > 32)
    return 0;
  SetRegistryFolder(StoreFolder().c_str());
  script.Register();
  script.Unregister();
  SetRegistryFolder(nullptr);
  std::filesystem::remove_all(StoreFolder() + "/registry.txt");
  return 0;
}
