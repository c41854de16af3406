// The application object on a headless screen: a registry of the test's
// own, the English-Spanish edition's record, and an engine that is never
// loaded (the translation request is recorded instead).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/ProductInfo.h"
#include "app/TranslatorApp.h"
#include "app/ui/TextEntry.h"
#include "app/ui/WordGrabber.h"
#include "platform/Clock.h"
#include "platform/Registry.h"
#include "platform/Sync.h"
#include "platform/Thread.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/controls/CommonControls.h"
#include "platform/controls/ControlClasses.h"
#include "platform/shell/MenuBar.h"
#include "platform/user/User.h"

class CTestTranslator : public CTranslatorProduct {
public:
  explicit CTestTranslator(const CProductInfo& product) : CTranslatorApp(), CTranslatorProduct(product) {}
  bool LoadEngine() override { return engineStarts; }
  bool ProcessCommandLine(LPCWSTR) override {
    reachedCommandLine = true;
    if (closeAtStart)
      PostMessageW(m_mainWindow, WM_CLOSE, 0, 0);
    return true;
  }
  void Translate(bool selectionOnly) override {
    ++translations;
    translatedAt = GetTickCount();
    lastSelectionOnly = selectionOnly;
    if (quitOnTranslate)
      PostQuitMessage(0);
  }
  using CTranslatorApp::CheckSingleInstance;
  using CTranslatorApp::RunMessageLoop;

  int translations = 0;
  DWORD translatedAt = 0;
  bool lastSelectionOnly = false;
  bool quitOnTranslate = false;
  bool engineStarts = true;
  bool closeAtStart = false;
  bool reachedCommandLine = false;
};

class TranslatorAppTest : public ::testing::Test {
protected:
  explicit TranslatorAppTest(SIZE screen = SIZE{240, 320}) : m_screen(screen) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kcorebXXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr)
      m_folder = pattern;
    SetRegistryFolder(m_folder.c_str());
    // The single-instance mutex of the test's own, apart from any program
    // that runs meanwhile.
    SetNamedObjectFolderForTests((m_folder / "named").c_str());
    RegisterControlClasses();
    const char product[] = "ProductID=MT-RUDI-ENES-T-1114";
    m_product.ReadBytes(reinterpret_cast<const BYTE*>(product), std::strlen(product));
    // No Tip of the Day at start unless a test asks for it.
    CRegistryKey settings(m_product.settingsKeyName.Get());
    CBoolSetting showTips(settings.Get(), u"ShowTips", false);
    showTips = false;
  }
  ~TranslatorAppTest() override {
    m_app.reset();
    Pump();
    RunThreadEndHooks();
    UnregisterClassW(u"MT_ENES", nullptr);
    UnregisterClassW(u"Splitter", nullptr);
    UnregisterClassW(kTextEntryClass, nullptr);
    UnregisterWordGrabberClass();
    UnregisterMenuBarClasses();
    UninitCommonControls();
    UnregisterControlClasses();
    SetRegistryFolder(nullptr);
    SetNamedObjectFolderForTests(nullptr);
    std::filesystem::remove_all(m_folder);
  }

  // The application object with its windows made.
  CTestTranslator& MakeApp(bool withWindows = true) {
    m_app = std::make_unique<CTestTranslator>(m_product);
    if (withWindows) {
      EXPECT_TRUE(m_app->CreateWindows());
      Pump();
    }
    return *m_app;
  }

  static void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

  CHeadlessScreen m_screen;
  std::filesystem::path m_folder;
  CProductInfo m_product;
  std::unique_ptr<CTestTranslator> m_app;
};
