// The component layer: a new object of a class whose server is loaded
// already (the registry is asked on each call, the library is not loaded
// again).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/Module.h"
#include "platform/PathNames.h"
#include "platform/Registry.h"
#include "platform/com/Com.h"
#include "platform/com/RegistryScript.h"
#include "platform/com/TypeLibrary.h"

namespace {

// The test server's class.
constexpr CLSID kTestObject = {0x8E2C2A10, 0x5B1D, 0x4C8A, {0x9F, 0x31, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}};

void CoCreateInstanceOfALoadedClass(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "kcombenchXXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  SetRegistryFolder(folder.c_str());
  std::u16string server = Utf8ToUtf16(KESTRELON_COM_TEST_SERVER);
  for (char16_t& unit : server) {
    if (unit == u'/')
      unit = u'\\';
  }
  HMODULE module = LoadLibraryW(server.c_str());
  auto registerServer =
      module == nullptr ? nullptr
                        : reinterpret_cast<DllRegisterServerFunction>(GetProcAddress(module, "DllRegisterServer"));
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  void* object = nullptr;
  if (registerServer == nullptr || FAILED(registerServer()) ||
      FAILED(CoCreateInstance(kTestObject, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object))) {
    state.SkipWithError("the test server does not register");
  } else {
    static_cast<IUnknown*>(object)->Release();
    for (auto _ : state) {
      CoCreateInstance(kTestObject, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object);
      static_cast<IUnknown*>(object)->Release();
      benchmark::DoNotOptimize(object);
    }
  }
  CoUninitialize();
  if (module != nullptr) {
    UnregisterTypeLibraryResource(module, 1);
    UpdateRegistryFromResource(module, 1, FALSE);
    FreeLibrary(module);
  }
  SetRegistryFolder(nullptr);
  std::filesystem::remove_all(folder);
}
BENCHMARK(CoCreateInstanceOfALoadedClass);

}  // namespace
