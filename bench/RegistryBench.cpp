// The settings store: one value written (in memory, and through to the
// file), and one read, in a store of 10 and of 1,000 values.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/Error.h"
#include "platform/Registry.h"

namespace {

class CBenchStore {
public:
  explicit CBenchStore(int values) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kregbenchXXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr)
      m_folder = pattern;
    SetRegistryFolder(m_folder.c_str());
    RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Bench", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                    &m_key, nullptr);
    for (int i = 0; i < values; ++i) {
      std::string name = "Value" + std::to_string(i);
      Set(std::u16string(name.begin(), name.end()).c_str(), static_cast<DWORD>(i));
    }
    RegFlushKey(m_key);
  }
  ~CBenchStore() {
    RegCloseKey(m_key);
    SetRegistryFolder(nullptr);
    std::filesystem::remove_all(m_folder);
  }
  LONG Set(const char16_t* name, DWORD value) {
    return RegSetValueExW(m_key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
  }
  HKEY Key() const { return m_key; }

private:
  std::filesystem::path m_folder;
  HKEY m_key = nullptr;
};

void BM_RegistrySetValue(benchmark::State& state) {
  CBenchStore store(static_cast<int>(state.range(0)));
  DWORD value = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(store.Set(u"Direction", ++value));
}
BENCHMARK(BM_RegistrySetValue)->Arg(10)->Arg(1000);

void BM_RegistrySetValueAndFlush(benchmark::State& state) {
  CBenchStore store(static_cast<int>(state.range(0)));
  DWORD value = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.Set(u"Direction", ++value));
    benchmark::DoNotOptimize(RegFlushKey(store.Key()));
  }
}
BENCHMARK(BM_RegistrySetValueAndFlush)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_RegistryQueryValue(benchmark::State& state) {
  CBenchStore store(static_cast<int>(state.range(0)));
  store.Set(u"Direction", 1);
  for (auto _ : state) {
    DWORD value = 0, size = 4;
    benchmark::DoNotOptimize(RegQueryValueExW(store.Key(), u"Direction", nullptr, nullptr,
                                              reinterpret_cast<BYTE*>(&value), &size));
  }
}
BENCHMARK(BM_RegistryQueryValue)->Arg(10)->Arg(1000);

}  // namespace
