// The dialog manager on the headless screen: templates laid out in dialog
// units, the modal loop and its answers, the dialog keys, refused templates.
#include <string>

#include "platform/Error.h"
#include "tests/platform/controls/ControlsFixture.h"
#include "tests/support/Golden.h"

namespace {

// The progress bar's stand-in: a class the test registers under the name
// the template gives, filled with a third of its width.
LRESULT BarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    RECT done{0, 0, client.right / 3, client.bottom};
    FillRect(dc, &done, GetSysColorBrush(COLOR_HIGHLIGHT));
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

RECT RectIn(HWND window, HWND parent) {
  RECT rect{};
  GetWindowRect(window, &rect);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

class DialogTest : public ControlsTest {
protected:
  DialogTest() {
    WNDCLASSW cls{};
    cls.lpfnWndProc = BarProcedure;
    cls.lpszClassName = u"msctls_progress32";
    UnregisterClassW(cls.lpszClassName, nullptr);  // the stand-in takes the real bar's place
    RegisterClassW(&cls);
    m_owner = Make(u"Owner", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320);
  }
  ~DialogTest() override {
    RunThreadEndHooks();
    UnregisterClassW(u"msctls_progress32", nullptr);
  }
  HWND m_owner = nullptr;
};

TEST_F(DialogTest, TheProgressTemplateIsLaidOutInPixelsOfItsFont) {
  HWND dialog = Dialog(662, m_owner);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(IsWindowVisible(dialog));
  // "System" 8 points at 96 pixels an inch: 11-pixel letters, 7 pixels
  // wide on average, 13-pixel cells; a unit is 7/4 pixels across and
  // 13/8 down, rounded.
  RECT units{0, 0, 4, 8};
  ASSERT_TRUE(MapDialogRect(dialog, &units));
  EXPECT_EQ(units.right, 7);
  EXPECT_EQ(units.bottom, 13);
  RECT client{};
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, 196);  // 112 units
  EXPECT_EQ(client.bottom, 24);  // 15 units
  const RECT bar = RectIn(GetDlgItem(dialog, 20029), dialog);
  EXPECT_EQ(bar.left, 2);
  EXPECT_EQ(bar.top, 2);
  EXPECT_EQ(bar.right - bar.left, 119);
  EXPECT_EQ(bar.bottom - bar.top, 21);
  const RECT button = RectIn(GetDlgItem(dialog, 20025), dialog);
  EXPECT_EQ(button.left, 124);
  EXPECT_EQ(button.top, 2);
  EXPECT_EQ(button.right - button.left, 70);
  EXPECT_EQ(button.bottom - button.top, 21);
  // Centred on the work area with its frame and caption.
  RECT outer{};
  GetWindowRect(dialog, &outer);
  EXPECT_EQ(outer.left, (240 - (outer.right - outer.left)) / 2);
  EXPECT_EQ(outer.top, (320 - (outer.bottom - outer.top)) / 2);
  std::u16string caption(32, u'\0');
  caption.resize(static_cast<size_t>(GetWindowTextW(dialog, caption.data(), 32)));
  EXPECT_EQ(caption, u"Translating...");
  UpdateWindow(dialog);
  Pump();
  EXPECT_TRUE(MatchesGolden(Screen().Composite(), KESTRELON_GOLDEN_DIR "/progress-240x320.png"));
}

struct SPromptCase {
  const char* name;
  std::vector<BYTE> keys;
  bool commandFiveFirst;
  INT_PTR answer;
};

class SavePromptTest : public DialogTest, public ::testing::WithParamInterface<SPromptCase> {};

TEST_P(SavePromptTest, KeysAnswerAndACommandOfItsOwnLeavesItOpen) {
  const SPromptCase& c = GetParam();
  bool openAfterFive = false;
  bool ownerDisabled = false;
  int initSeen = 0;
  LPARAM initParam = 0;
  g_dialogLog.handle = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, INT_PTR&) {
    if (message == WM_INITDIALOG) {
      ++initSeen;
      initParam = lParam;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == 5)
      openAfterFive = IsWindowVisible(dialog) != FALSE;
    return false;
  };
  std::vector<std::function<void()>> steps = {[&] {
    ownerDisabled = !IsWindowEnabled(m_owner);
    HWND dialog = FindWindowW(kDialogClass, nullptr);
    ASSERT_NE(dialog, nullptr);
    if (c.commandFiveFirst)
      SendMessageW(dialog, WM_COMMAND, 5, 0);
  }};
  for (BYTE key : c.keys)
    steps.push_back([key] { Press(key); });
  WhenIdle(std::move(steps));
  const INT_PTR answer = DialogBoxParamW(nullptr, MAKEINTRESOURCEW(669), m_owner, LoggedDialogProcedure, 0x669);
  EXPECT_EQ(answer, c.answer);
  EXPECT_EQ(initSeen, 1);
  EXPECT_EQ(initParam, 0x669);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(m_owner));
  EXPECT_EQ(FindWindowW(kDialogClass, nullptr), nullptr);
  if (c.commandFiveFirst) {
    EXPECT_TRUE(openAfterFive);
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, SavePromptTest,
                         ::testing::Values(SPromptCase{"EscapeCancels", {VK_ESCAPE}, false, IDCANCEL},
                                           SPromptCase{"EnterTakesTheDefaultYes", {VK_RETURN}, false, IDYES},
                                           SPromptCase{"TabThenEnterTakesNo", {VK_TAB, VK_RETURN}, false, IDNO},
                                           SPromptCase{"CommandFiveThenEscape", {VK_ESCAPE}, true, IDCANCEL}),
                         [](const ::testing::TestParamInfo<SPromptCase>& info) { return info.param.name; });

TEST_F(DialogTest, TheModalLoopServesTimersAndANewDefaultButtonTakesEnter) {
  int ticks = 0;
  g_dialogLog.handle = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM, INT_PTR&) {
    if (message == WM_INITDIALOG) {
      SetTimer(dialog, 7, 50, nullptr);
      SendMessageW(dialog, DM_SETDEFID, IDNO, 0);
      EXPECT_EQ(GetWindowLongW(GetDlgItem(dialog, IDNO), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
      EXPECT_EQ(GetWindowLongW(GetDlgItem(dialog, IDYES), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    }
    // Enter on no item (a focused push button would take it itself).
    if (message == WM_TIMER && wParam == 7 && ++ticks == 3) {
      KillTimer(dialog, 7);
      PostMessageW(dialog, WM_KEYDOWN, VK_RETURN, 1);
    }
    return false;
  };
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(669), m_owner, LoggedDialogProcedure, 0), IDNO);
  EXPECT_EQ(ticks, 3);
}

struct SRefusedCase {
  const char* name;
  WORD id;
  DWORD error;
};

class RefusedTemplateTest : public DialogTest, public ::testing::WithParamInterface<SRefusedCase> {};

TEST_P(RefusedTemplateTest, TheDialogCallFailsAndLeavesNoWindow) {
  const SRefusedCase& c = GetParam();
  const int before = TopLevelCount();
  SetLastError(0);
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(c.id), m_owner, LoggedDialogProcedure, 0), -1);
  EXPECT_EQ(GetLastError(), c.error);
  EXPECT_EQ(CreateDialogParamW(nullptr, MAKEINTRESOURCEW(c.id), m_owner, LoggedDialogProcedure, 0), nullptr);
  EXPECT_EQ(TopLevelCount(), before);
  EXPECT_EQ(FindWindowW(kDialogClass, nullptr), nullptr);
  EXPECT_TRUE(IsWindowEnabled(m_owner));
  EXPECT_TRUE(g_dialogLog.entries.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Templates, RefusedTemplateTest,
    ::testing::Values(SRefusedCase{"MoreItemsThanBytes", 700, ERROR_INVALID_DATA},
                      SRefusedCase{"TextPastTheEnd", 701, ERROR_INVALID_DATA},
                      SRefusedCase{"ClassThatDoesNotExist", 702, ERROR_CANNOT_FIND_WND_CLASS},
                      SRefusedCase{"NumberNoClassHas", 703, ERROR_CANNOT_FIND_WND_CLASS},
                      SRefusedCase{"NoSuchTemplate", 999, ERROR_RESOURCE_NAME_NOT_FOUND}),
    [](const ::testing::TestParamInfo<SRefusedCase>& info) { return info.param.name; });

LRESULT RefusingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE)
    return -1;
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(DialogTest, AControlThatFailsToBeMadeTakesTheDialogWithIt) {
  WNDCLASSW cls{};
  cls.lpfnWndProc = RefusingProcedure;
  cls.lpszClassName = u"Refusing";
  RegisterClassW(&cls);
  // A popup of 40 x 20 units with a button, then a "Refusing" control
  // (each item aligned to four bytes).
  std::vector<WORD> words = {0x0000, 0x8000, 0, 0, 2, 0, 0, 40, 20, 0, 0, 0,
                             0x0000, 0x5000, 0, 0, 1, 1, 20, 8, 1, 0xFFFF, 0x0080, 0, 0, 0,
                             0x0000, 0x5000, 0, 0, 1, 10, 20, 8, 2};
  for (char16_t c : std::u16string(u"Refusing"))
    words.push_back(c);
  words.insert(words.end(), {0, 0, 0});
  const int before = TopLevelCount();
  EXPECT_EQ(DialogBoxIndirectParamSized(nullptr, words.data(), words.size() * 2, m_owner, LoggedDialogProcedure, 0),
            -1);
  EXPECT_EQ(TopLevelCount(), before);
  EXPECT_EQ(FindWindowW(kDialogClass, nullptr), nullptr);
  RunThreadEndHooks();
  UnregisterClassW(u"Refusing", nullptr);
}

TEST_F(DialogTest, ItemCallsReachTheItems) {
  HWND dialog = Dialog(669, m_owner);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(GetDlgCtrlID(GetDlgItem(dialog, 20042)), 20042);
  SetLastError(0);
  EXPECT_EQ(GetDlgItem(dialog, 4321), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CONTROL_ID_NOT_FOUND);
  EXPECT_TRUE(SetDlgItemTextW(dialog, 20042, u"Save it?"));
  WCHAR text[16];
  EXPECT_EQ(GetDlgItemTextW(dialog, 20042, text, 16), 8u);
  EXPECT_EQ(std::u16string(text), u"Save it?");
  struct SNumber {
    const char16_t* text;
    BOOL isSigned;
    BOOL translated;
    UINT value;
  };
  const SNumber numbers[] = {{u"  42 ", FALSE, TRUE, 42},       {u"-17", TRUE, TRUE, static_cast<UINT>(-17)},
                             {u"-17", FALSE, FALSE, 0},         {u"12a", FALSE, FALSE, 0},
                             {u"4294967296", FALSE, FALSE, 0}, {u"", FALSE, FALSE, 0}};
  for (const SNumber& n : numbers) {
    SetDlgItemTextW(dialog, 20042, reinterpret_cast<LPCWSTR>(n.text));
    BOOL translated = -1;
    EXPECT_EQ(GetDlgItemInt(dialog, 20042, &translated, n.isSigned), n.value) << std::string(n.text, n.text + 3);
    EXPECT_EQ(translated, n.translated);
  }
  EXPECT_TRUE(SetDlgItemInt(dialog, 20042, static_cast<UINT>(-305), TRUE));
  EXPECT_EQ(GetDlgItemTextW(dialog, 20042, text, 16), 4u);
  EXPECT_EQ(std::u16string(text), u"-305");
  EXPECT_EQ(SendDlgItemMessageW(dialog, IDYES, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  EXPECT_EQ(static_cast<DWORD>(SendMessageW(dialog, DM_GETDEFID, 0, 0)), MAKELONG(IDYES, DC_HASDEFID));
  DestroyWindow(dialog);
}

TEST_F(DialogTest, F1AsksForHelpAboutTheFocusedItem) {
  int helpFor = -1;
  g_dialogLog.handle = [&](HWND, UINT message, WPARAM, LPARAM lParam, INT_PTR& answer) {
    if (message != WM_HELP)
      return false;
    helpFor = reinterpret_cast<const HELPINFO*>(lParam)->iCtrlId;
    answer = TRUE;
    return true;
  };
  HWND dialog = Dialog(669, m_owner);
  ShowWindow(dialog, SW_SHOW);
  PumpDialog(dialog);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDYES));
  Press(VK_F1);
  PumpDialog(dialog);
  EXPECT_EQ(helpFor, IDYES);
  DestroyWindow(dialog);
}

TEST_F(DialogTest, TheDialogProcedureChoosesTheBackground) {
  HBRUSH brush = CreateSolidBrush(RGB(0x10, 0x60, 0x90));
  g_dialogLog.handle = [&](HWND, UINT message, WPARAM, LPARAM, INT_PTR& answer) {
    if (message != WM_CTLCOLORDLG)
      return false;
    answer = reinterpret_cast<INT_PTR>(brush);
    return true;
  };
  HWND dialog = Dialog(669, m_owner);
  ShowWindow(dialog, SW_SHOW);
  UpdateWindow(dialog);
  POINT corner{1, 1};
  ClientToScreen(dialog, &corner);
  EXPECT_EQ(Screen().ScreenPixel(corner.x, corner.y), RGB(0x10, 0x60, 0x90));
  DestroyWindow(dialog);
  DeleteObject(brush);
}

TEST_F(DialogTest, EndDialogOnAWindowThatIsNoDialogIsRefused) {
  SetLastError(0);
  EXPECT_FALSE(EndDialog(m_owner, 1));
  EXPECT_EQ(GetLastError(), ERROR_WINDOW_NOT_DIALOG);
  RECT rect{};
  EXPECT_FALSE(MapDialogRect(m_owner, &rect));
}

}  // namespace
