// The translator's application object in a benchmark: a headless screen,
// a registry folder of the benchmark's own (removed at the end), the
// translator's product record, and the window classes the program
// registers given back at the end.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/ProductInfo.h"
#include "app/TranslatorApp.h"
#include "app/ui/TextEntry.h"
#include "platform/Registry.h"
#include "platform/Thread.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/controls/CommonControls.h"
#include "platform/controls/ControlClasses.h"
#include "platform/shell/MenuBar.h"
#include "platform/user/User.h"

struct SAppBenchScreen {
  explicit SAppBenchScreen(SIZE size = SIZE{240, 320}) : screen(size) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kappbenchXXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr)
      folder = pattern;
    SetRegistryFolder(folder.c_str());
    RegisterControlClasses();
    const char line[] = "ProductID=MT-RUDI-ENES-T-1114";
    product.ReadBytes(reinterpret_cast<const BYTE*>(line), sizeof line - 1);
  }
  ~SAppBenchScreen() {
    RunThreadEndHooks();
    UnregisterClassW(u"MT_ENES", nullptr);
    UnregisterClassW(u"Splitter", nullptr);
    UnregisterClassW(u"SplashWnd", nullptr);
    UnregisterClassW(kTextEntryClass, nullptr);
    UnregisterMenuBarClasses();
    UninitCommonControls();
    UnregisterControlClasses();
    SetRegistryFolder(nullptr);
    if (!folder.empty())
      std::filesystem::remove_all(folder);
  }
  SAppBenchScreen(const SAppBenchScreen&) = delete;
  SAppBenchScreen& operator=(const SAppBenchScreen&) = delete;

  CHeadlessScreen screen;
  std::string folder;
  CProductInfo product;
};

// The translator with its engine taken as loaded.
class CAppBenchTranslator : public CTranslatorProduct {
public:
  explicit CAppBenchTranslator(const CProductInfo& product) : CTranslatorApp(), CTranslatorProduct(product) {}
  bool LoadEngine() override { return true; }
};

// Every message waiting in the thread's queue, dispatched.
inline void PumpAppMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}
