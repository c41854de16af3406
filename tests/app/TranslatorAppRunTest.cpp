// Run from start to end: the program reaches its message loop and ends
// when its window closes, and a missing engine is said and ends it.
#include "tests/app/TranslatorAppTestFixture.h"

#include <atomic>
#include <fstream>
#include <iterator>

#include "app/DiagnosticLog.h"
#include "platform/Module.h"
#include "platform/PathNames.h"
#include "platform/controls/MessageBox.h"

namespace {

class RunTest : public TranslatorAppTest {
protected:
  RunTest() {
    std::u16string program = Utf8ToUtf16((m_folder / "mt_wendrel.exe").string());
    for (char16_t& c : program)
      if (c == u'/')
        c = u'\\';
    SetModuleFileNameForTests(program.c_str());
  }
  ~RunTest() override { SetModuleFileNameForTests(nullptr); }
  std::string SessionLogText() const {
    std::ifstream in(m_folder / "mt_wendrel.log", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      text.push_back(bytes[i]);
    return text;
  }
};

TEST_F(RunTest, StartsReachesTheLoopAndEndsWithTheWindow) {
  CTestTranslator& app = MakeApp(false);
  app.closeAtStart = true;
  SetAppCore(&app);
  app.Run();
  SetAppCore(nullptr);
  EXPECT_TRUE(app.reachedCommandLine);
  EXPECT_FALSE(IsWindow(app.m_mainWindow));
  EXPECT_EQ(app.m_splashWindow, nullptr) << "the splash closed before the loop";
  EXPECT_FALSE(DiagLogIsOpen());
  EXPECT_NE(SessionLogText().find("\r\n>>Destroy application\r\n"), std::string::npos);
}

TEST_F(RunTest, AnEngineThatDoesNotStartIsSaidAndEndsTheProgram) {
  CTestTranslator& app = MakeApp(false);
  app.engineStarts = false;
  static std::atomic<bool> seen;
  seen = false;
  HANDLE closer = CreateThread(
      nullptr, 0,
      [](LPVOID) -> DWORD {
        for (int i = 0; i < 100 && !seen; ++i) {
          Sleep(100);
          HWND box = FindWindowW(nullptr, u"Pembrolite Translator 2008");
          if (box == nullptr)
            continue;
          WCHAR text[128] = {};
          for (HWND label = GetWindow(box, GW_CHILD); label != nullptr; label = GetWindow(label, GW_HWNDNEXT)) {
            GetWindowTextW(label, text, 128);
            if (std::u16string(text).rfind(u"Failed to load the database.", 0) == 0)
              seen = true;
          }
          PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
        return 0;
      },
      nullptr, 0, nullptr);
  SetAppCore(&app);
  app.Run();
  SetAppCore(nullptr);
  WaitForSingleObject(closer, INFINITE);
  CloseHandle(closer);
  EXPECT_TRUE(seen);
  EXPECT_EQ(app.m_mainWindow, nullptr) << "no window";
  EXPECT_FALSE(app.reachedCommandLine);
  EXPECT_FALSE(DiagLogIsOpen());
}

}  // namespace
