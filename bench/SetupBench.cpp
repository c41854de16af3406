// The device installer: the translator package of the build installed into
// a fresh device root and uninstalled again, on the virtual clock, so that
// the hooks' own waits (the 10-second wait before the keyboards are
// activated) take no time.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/FileSystemRoot.h"
#include "platform/PathNames.h"
#include "platform/Registry.h"
#include "platform/Thread.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/MessageBox.h"
#include "tools/devinstall/DeviceInstaller.h"

namespace {

std::u16string HostPath(const std::string& posix) {
  std::u16string path = u"\\host" + Utf8ToUtf16(posix);
  for (char16_t& unit : path)
    if (unit == u'/')
      unit = u'\\';
  return path;
}

void TranslatorPackageInstall(benchmark::State& state) {
  CHeadlessScreen screen(SIZE{240, 320});
  std::string root = (std::filesystem::temp_directory_path() / "ksbenchXXXXXX").string();
  if (mkdtemp(root.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  std::filesystem::create_directories(root + "/Windows");
  SetFileSystemRoot(root.c_str());
  SetRegistryFolder(root.c_str());
  SetMessageBoxAnswerer([](HWND, const std::u16string&, const std::u16string&, UINT) { return IDOK; });
  const std::u16string package = HostPath(KESTRELON_TRANSLATOR_PACKAGE);
  CDeviceInstaller installer;
  for (auto _ : state) {
    if (installer.Install(package) != EInstallOutcome::Done) {
      state.SkipWithError(installer.Message().c_str());
      break;
    }
    state.PauseTiming();
    installer.Uninstall(u"Pembrolite Translator");
    std::filesystem::remove(root + "/Windows/sildunir.ttf");
    std::filesystem::remove(root + "/Windows/arial.ttf");
    state.ResumeTiming();
  }
  SetMessageBoxAnswerer(nullptr);
  RunThreadEndHooks();
  SetRegistryFolder(nullptr);
  SetFileSystemRoot(nullptr);
  std::filesystem::remove_all(root);
}
BENCHMARK(TranslatorPackageInstall)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
