// The main window's procedure: a second instance's command line, the idle
// timer, the single instance, the recent files and Copy and Close.
#include "tests/app/TranslatorAppTestFixture.h"

#include <atomic>

#include "platform/Process.h"
#include "platform/controls/MessageBox.h"

namespace {

LRESULT SendCopyData(HWND window, ULONG_PTR kind, const void* data, DWORD bytes) {
  COPYDATASTRUCT copy{kind, bytes, const_cast<void*>(data)};
  return SendMessageW(window, WM_COPYDATA, reinterpret_cast<WPARAM>(window), reinterpret_cast<LPARAM>(&copy));
}

TEST_F(TranslatorAppTest, ACommandLineByCopyDataIsKeptOthersAreIgnoredOrRefused) {
  CTestTranslator& app = MakeApp();
  const char16_t line[] = u"mt_wendrel.exe \\My Documents\\a.txt";
  EXPECT_EQ(SendCopyData(app.m_mainWindow, 10, line, sizeof line), TRUE);
  ASSERT_NE(app.m_pendingCommandLine, nullptr);
  EXPECT_EQ(std::u16string(app.m_pendingCommandLine), std::u16string(line));

  const char16_t other[] = u"something else";
  EXPECT_EQ(SendCopyData(app.m_mainWindow, 11, other, sizeof other), TRUE) << "another kind is answered TRUE";
  EXPECT_EQ(std::u16string(app.m_pendingCommandLine), std::u16string(line)) << "and ignored";

  struct Case {
    DWORD bytes;
    const char* why;
  };
  for (auto [bytes, why] : {Case{sizeof line - 2, "no NUL at the end"}, {sizeof line + 1, "odd byte count"},
                            {sizeof line + 2, "past the text's NUL"}, {0, "empty"}}) {
    char16_t padded[64] = {};
    std::memcpy(padded, line, sizeof line);
    EXPECT_EQ(SendCopyData(app.m_mainWindow, 10, padded, bytes), FALSE) << why;
    EXPECT_EQ(std::u16string(app.m_pendingCommandLine), std::u16string(line)) << why;
  }
  DestroyWindow(app.m_mainWindow);
  EXPECT_EQ(app.m_pendingCommandLine, nullptr) << "freed with the window";
}

TEST_F(TranslatorAppTest, TheIdleTimerTranslatesSevenSecondsAfterTheLastMessage) {
  CTestTranslator& app = MakeApp();
  app.GetSettings().AutoTranslateTimer = true;
  app.m_worker = std::make_unique<CTranslateWorker>(&app);
  app.m_sourcePane->SetText(u"The white houses are big.");
  SetForegroundWindow(app.m_mainWindow);
  app.quitOnTranslate = true;
  Pump();

  // A message at 3 s stops the timer; it starts again from zero.
  struct SPoke {
    HWND window;
  } poke{app.m_mainWindow};
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](LPVOID parameter) -> DWORD {
        Sleep(3000);
        PostMessageW(static_cast<SPoke*>(parameter)->window, WM_NULL, 0, 0);
        return 0;
      },
      &poke, 0, nullptr);
  const DWORD start = GetTickCount();
  app.ArmIdleTimer(true);
  app.RunMessageLoop();
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  EXPECT_EQ(app.translations, 1);
  EXPECT_FALSE(app.lastSelectionOnly);
  EXPECT_EQ(app.translatedAt - start, 10000u);
  EXPECT_TRUE(app.m_sourceTranslated);
}

TEST_F(TranslatorAppTest, TheIdleTimerWaitsInTheBackgroundAndWhenSwitchedOff) {
  CTestTranslator& app = MakeApp();
  app.m_worker = std::make_unique<CTranslateWorker>(&app);
  app.m_sourcePane->SetText(u"The white houses are big.");
  app.GetSettings().AutoTranslateTimer = false;
  app.ArmIdleTimer(true);
  EXPECT_FALSE(app.m_idleTimerArmed) << "switched off: never armed";

  app.GetSettings().AutoTranslateTimer = true;
  WNDCLASSW cls{};
  cls.lpfnWndProc = DefWindowProcW;
  cls.lpszClassName = u"OtherProgram";
  RegisterClassW(&cls);
  HWND other = CreateWindowExW(0, u"OtherProgram", u"Other", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr, nullptr,
                               nullptr, nullptr);
  SetForegroundWindow(other);
  Pump();
  const DWORD mainThread = GetCurrentThreadId();
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](LPVOID parameter) -> DWORD {
        Sleep(15000);
        PostThreadMessageW(static_cast<DWORD>(reinterpret_cast<uintptr_t>(parameter)), WM_QUIT, 0, 0);
        return 0;
      },
      reinterpret_cast<LPVOID>(static_cast<uintptr_t>(mainThread)), 0, nullptr);
  app.ArmIdleTimer(true);
  app.RunMessageLoop();
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  EXPECT_EQ(app.translations, 0) << "the main window was in the background";
  DestroyWindow(other);
  UnregisterClassW(u"OtherProgram", nullptr);
}

TEST_F(TranslatorAppTest, ASecondInstanceHandsItsCommandLineToTheFirst) {
  CTestTranslator& first = MakeApp();
  EXPECT_FALSE(first.CheckSingleInstance());
  const char* arguments[] = {"mt_wendrel.exe", "\\My Documents\\b.txt"};
  SetCommandLineForTests(arguments, 2);
  CTestTranslator second(m_product);
  EXPECT_TRUE(second.CheckSingleInstance());
  ASSERT_NE(first.m_pendingCommandLine, nullptr);
  EXPECT_EQ(std::u16string(first.m_pendingCommandLine), std::u16string(GetCommandLineW()));
  EXPECT_EQ(GetForegroundWindow(), first.m_mainWindow);
  SetCommandLineForTests(nullptr, 0);
}

TEST_F(TranslatorAppTest, ASecondInstanceBeforeTheFirstWindowSaysSo) {
  CTestTranslator& first = MakeApp(false);
  EXPECT_FALSE(first.CheckSingleInstance());
  static std::atomic<bool> seen;
  seen = false;
  HANDLE closer = CreateThread(
      nullptr, 0,
      [](LPVOID) -> DWORD {
        for (int i = 0; i < 100 && !seen; ++i) {
          Sleep(100);
          HWND box = FindWindowW(nullptr, u"Error Pembrolite Translator 2008");
          if (box != nullptr) {
            WCHAR text[64] = {};
            HWND label = GetWindow(box, GW_CHILD);
            for (; label != nullptr; label = GetWindow(label, GW_HWNDNEXT)) {
              GetWindowTextW(label, text, 64);
              if (std::u16string(text) == u"Error application already running")
                seen = true;
            }
            PostMessageW(box, WM_COMMAND, IDOK, 0);
          }
        }
        return 0;
      },
      nullptr, 0, nullptr);
  CTestTranslator second(m_product);
  EXPECT_TRUE(second.CheckSingleInstance());
  WaitForSingleObject(closer, INFINITE);
  CloseHandle(closer);
  EXPECT_TRUE(seen);
}

TEST_F(TranslatorAppTest, RecentFilesKeepTheirOrderAndCase) {
  CTestTranslator& app = MakeApp();
  EXPECT_EQ(app.AddRecentFile(u"\\a.txt"), 0);
  EXPECT_EQ(app.AddRecentFile(u"\\b.txt"), 0);
  EXPECT_EQ(app.AddRecentFile(u"\\a.txt"), 1) << "listed already: nothing moves";
  EXPECT_EQ(std::u16string(app.GetRecentFile(0)), u"\\b.txt");
  EXPECT_EQ(app.AddRecentFile(u"\\A.txt"), 0) << "another case is another file";
  for (const char16_t* path : {u"\\c", u"\\d", u"\\e"})
    app.AddRecentFile(path);
  EXPECT_EQ(std::u16string(app.GetRecentFile(4)), u"\\b.txt") << "the oldest dropped out";
  EXPECT_EQ(std::u16string(app.GetRecentFile(5)), u"");
  EXPECT_EQ(std::u16string(app.GetRecentFile(-1)), u"");
  app.SetRecentFile(u"\\x", 7);
  CAppSettings reread(m_product.settingsKeyName.Get(), 240);
  EXPECT_EQ(std::u16string(reread.RecentFile[0].Value()), u"\\e");
}

TEST_F(TranslatorAppTest, CopyAndCloseWithAnEmptyTranslationDoesNothing) {
  CTestTranslator& app = MakeApp();
  SendMessageW(app.m_mainWindow, WM_COMMAND, 657, 0);
  Pump();
  EXPECT_TRUE(IsWindow(app.m_mainWindow));
  EXPECT_FALSE(app.m_copyAndClose);
  SendMessageW(app.m_mainWindow, WM_COMMAND, 651, 0);
  EXPECT_EQ(app.translations, 1);
  SendMessageW(app.m_mainWindow, WM_COMMAND, 45062, 0);
  EXPECT_TRUE(app.lastSelectionOnly);
}

}  // namespace
