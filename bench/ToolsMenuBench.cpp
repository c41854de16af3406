// The translator's Tools menu: one open of the owner-drawn menu with its
// banner and icons from a tap on the menu bar's button (the preparation
// before it opens, every item measured and drawn) until Escape leaves it,
// on the 240 x 320 and the 480 x 640 screens.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/ProductInfo.h"
#include "app/TranslatorApp.h"
#include "app/ui/TextEntry.h"
#include "platform/Registry.h"
#include "platform/Thread.h"
#include "platform/backend/InputTranslation.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/controls/CommonControls.h"
#include "platform/controls/ControlClasses.h"
#include "platform/shell/MenuBar.h"
#include "platform/user/User.h"

namespace fs = std::filesystem;

namespace {

class CBenchTranslator : public CTranslatorProduct {
public:
  explicit CBenchTranslator(const CProductInfo& product) : CTranslatorApp(), CTranslatorProduct(product) {}
  bool LoadEngine() override { return true; }
};

void PressEscape(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  keybd_event(VK_ESCAPE, 0, 0, 0);
  keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
}

// The figure is one whole open and close; the loop's wait for the timer
// runs on the virtual clock and costs no real time.
void BM_OpenToolsMenu(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  CHeadlessScreen screen(SIZE{240 * scale, 320 * scale});
  std::string folder = (fs::temp_directory_path() / "kmenubenchXXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no folder");
    return;
  }
  SetRegistryFolder(folder.c_str());
  RegisterControlClasses();
  CProductInfo product;
  const char line[] = "ProductID=MT-RUDI-ENES-T-1114";
  product.ReadBytes(reinterpret_cast<const BYTE*>(line), sizeof line - 1);
  {
    CBenchTranslator app(product);
    if (app.CreateWindows()) {
      app.LoadInterfaceLanguage(1033, true);
      for (auto _ : state) {
        SetTimer(nullptr, 0, 10, PressEscape);
        SendMessageW(app.m_menuBarWindow, WM_LBUTTONUP, 0, MAKELPARAM(10 * scale, 10 * scale));
      }
    } else {
      state.SkipWithError("no main window");
    }
  }
  RunThreadEndHooks();
  UnregisterClassW(u"MT_ENES", nullptr);
  UnregisterClassW(u"Splitter", nullptr);
  UnregisterClassW(kTextEntryClass, nullptr);
  UnregisterMenuBarClasses();
  UninitCommonControls();
  UnregisterControlClasses();
  SetRegistryFolder(nullptr);
  fs::remove_all(folder);
}
BENCHMARK(BM_OpenToolsMenu)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
