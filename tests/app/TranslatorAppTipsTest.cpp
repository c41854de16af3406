// Tip of the Day at start: shown when ShowTips is on and the command line
// handed nothing over, and its check box kept in the setting.
#include "tests/app/TranslatorAppTestFixture.h"

#include <atomic>

#include "app/ui/TipOfTheDayDialog.h"
#include "platform/Module.h"
#include "platform/PathNames.h"
#include "platform/controls/Button.h"

namespace {

class CTipsTranslator : public CTestTranslator {
public:
  using CTestTranslator::CTestTranslator;
  bool ProcessCommandLine(LPCWSTR) override {
    reachedCommandLine = true;
    return handsOver;
  }
  bool handsOver = false;
};

class TipsAtStartTest : public TranslatorAppTest {
protected:
  TipsAtStartTest() {
    std::u16string program = Utf8ToUtf16((m_folder / "mt_wendrel.exe").string());
    for (char16_t& c : program)
      if (c == u'/')
        c = u'\\';
    SetModuleFileNameForTests(program.c_str());
  }
  ~TipsAtStartTest() override {
    m_tips.reset();
    SetModuleFileNameForTests(nullptr);
  }
  void SetShowTips(bool on) {
    CRegistryKey settings(m_product.settingsKeyName.Get());
    CBoolSetting showTips(settings.Get(), u"ShowTips", on);
    showTips = on;
  }

  // Runs the program while a helper thread waits for the dialog, unticks
  // its check box and closes it, then closes the main window. Answers
  // whether the dialog was seen with its box ticked.
  bool RunAndCloseTips(bool handsOver) {
    m_tips = std::make_unique<CTipsTranslator>(m_product);
    m_tips->handsOver = handsOver;
    static std::atomic<bool> seen;
    static std::atomic<HWND> mainWindow;
    seen = false;
    mainWindow = nullptr;
    HANDLE closer = CreateThread(
        nullptr, 0,
        [](LPVOID) -> DWORD {
          for (int i = 0; i < 100; ++i) {
            Sleep(100);
            HWND main = FindWindowW(u"MT_ENES", nullptr);
            if (main == nullptr)
              continue;
            HWND dialog = FindWindowW(nullptr, u"Tip of the Day");
            if (dialog != nullptr && IsWindowVisible(dialog)) {
              seen = SendMessageW(GetDlgItem(dialog, kTipShowTipsBox), BM_GETCHECK, 0, 0) == BST_CHECKED;
              SendMessageW(GetDlgItem(dialog, kTipShowTipsBox), BM_SETCHECK, BST_UNCHECKED, 0);
              PostMessageW(dialog, WM_COMMAND, IDOK, 0);
              continue;
            }
            // Two rounds without a dialog: close the program.
            if (i >= 15) {
              PostMessageW(main, WM_CLOSE, 0, 0);
              break;
            }
          }
          return 0;
        },
        nullptr, 0, nullptr);
    SetAppCore(m_tips.get());
    m_tips->Run();
    SetAppCore(nullptr);
    WaitForSingleObject(closer, INFINITE);
    CloseHandle(closer);
    return seen;
  }

  std::unique_ptr<CTipsTranslator> m_tips;
};

TEST_F(TipsAtStartTest, ShowTipsOnShowsTheTipsAndTheirCheckBoxIsKept) {
  SetShowTips(true);
  EXPECT_TRUE(RunAndCloseTips(false));
  EXPECT_TRUE(m_tips->reachedCommandLine);
  EXPECT_FALSE(m_tips->GetSettings().ShowTips.Value()) << "the unticked box is stored";
  // Next start: no tips.
  SetShowTips(false);
  EXPECT_FALSE(RunAndCloseTips(false));
}

TEST_F(TipsAtStartTest, ACommandLineThatHandsSomethingOverShowsNoTips) {
  SetShowTips(true);
  EXPECT_FALSE(RunAndCloseTips(true));
  EXPECT_TRUE(m_tips->GetSettings().ShowTips.Value());
}

}  // namespace
