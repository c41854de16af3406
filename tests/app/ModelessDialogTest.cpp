// The "Translating..." dialog: made from the program's template 662, its
// bar moved from any thread, Cancel sent to the owner, and nothing done
// once it is closed.
#include "app/ModelessDialog.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/Clock.h"
#include "platform/Sync.h"
#include "platform/Thread.h"
#include "platform/gdi/Gdi.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/controls/Button.h"
#include "platform/controls/Controls.h"
#include "platform/controls/Progress.h"
#include "platform/user/User.h"
#include "tests/support/Golden.h"

namespace {

std::vector<WPARAM> g_commands;

LRESULT OwnerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND)
    g_commands.push_back(wParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

class ModelessDialogTest : public ::testing::Test {
protected:
  ModelessDialogTest() : m_screen(SIZE{240, 320}) {
    g_commands.clear();
    WNDCLASSW cls{};
    cls.lpfnWndProc = OwnerProcedure;
    cls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1));
    cls.lpszClassName = u"ProgressOwner";
    RegisterClassW(&cls);
    m_owner = CreateWindowExW(0, u"ProgressOwner", u"Owner", WS_VISIBLE, 0, 0, 240, 294, nullptr, nullptr, nullptr,
                              nullptr);
  }
  ~ModelessDialogTest() override {
    DestroyWindow(m_owner);
    RunThreadEndHooks();
    UnregisterClassW(u"ProgressOwner", nullptr);
  }
  void Settle() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

  CHeadlessScreen m_screen;
  HWND m_owner = nullptr;
  CModelessDialog m_dialog;
};

TEST_F(ModelessDialogTest, MadeFromTheTemplateWithItsBar) {
  HWND dialog = m_dialog.Create(nullptr, 662, m_owner, 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(m_dialog.Window(), dialog);
  EXPECT_EQ(m_dialog.TemplateId(), 662u);
  EXPECT_TRUE(m_dialog.IsVisible());
  WCHAR caption[32] = {};
  GetWindowTextW(dialog, caption, 32);
  EXPECT_EQ(std::u16string(caption), u"Translating...");
  HWND bar = GetDlgItem(dialog, 20029);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 0) << "one sentence: the bar stays at 0";
  m_dialog.SetPos(33);
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 33);

  // From the worker's thread: the send is served by this thread.
  struct SMove {
    CModelessDialog* dialog;
  } move{&m_dialog};
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](LPVOID parameter) -> DWORD {
        static_cast<SMove*>(parameter)->dialog->SetPos(66);
        return 0;
      },
      &move, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0)
    Settle();
  CloseHandle(thread);
  EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 66);
  Settle();
  const std::string golden = std::string(KESTRELON_APP_GOLDEN_DIR) + "/progress-240x320.png";
  EXPECT_TRUE(MatchesGolden(m_screen.Backend().Composite(), golden));
  m_dialog.Close();
}

TEST_F(ModelessDialogTest, CancelTellsTheOwnerAndGreysTheButton) {
  HWND dialog = m_dialog.Create(nullptr, 662, m_owner, 0);
  ASSERT_NE(dialog, nullptr);
  HWND cancel = GetDlgItem(dialog, 20025);
  ASSERT_NE(cancel, nullptr);
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(20025, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
  Settle();
  EXPECT_EQ(g_commands, std::vector<WPARAM>{20025});
  EXPECT_FALSE(IsWindowEnabled(cancel));
  SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);  // the cancel key repeats the request
  Settle();
  EXPECT_EQ(g_commands, (std::vector<WPARAM>{20025, 20025}));
  SendMessageW(dialog, WM_COMMAND, 7, 0);
  Settle();
  EXPECT_EQ(g_commands.size(), 2u) << "other commands do nothing";
  m_dialog.Close();
}

TEST_F(ModelessDialogTest, NothingHappensAfterClose) {
  HWND dialog = m_dialog.Create(nullptr, 662, m_owner, 0);
  ASSERT_NE(dialog, nullptr);
  m_dialog.Close();
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_EQ(m_dialog.Window(), nullptr);
  EXPECT_FALSE(m_dialog.IsVisible());
  m_dialog.SetPos(50);
  m_dialog.Activate();
  m_dialog.SetText(u"x");
  EXPECT_EQ(m_dialog.Create(nullptr, 9999, m_owner, 0), nullptr) << "no such template";
  EXPECT_EQ(m_dialog.Window(), nullptr);
}

}  // namespace
