// MessageBoxW answered by keys, as a modal dialog over its owner.
#include <string>

#include "tests/platform/controls/ControlsFixture.h"

namespace {

struct SBoxCase {
  const char* name;
  UINT type;
  std::vector<BYTE> keys;
  int answer;
};

class MessageBoxTest : public ControlsTest, public ::testing::WithParamInterface<SBoxCase> {
protected:
  MessageBoxTest() { m_owner = Make(u"Owner", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320); }
  HWND m_owner = nullptr;
};

TEST_P(MessageBoxTest, KeysAnswer) {
  const SBoxCase& c = GetParam();
  bool ownerDisabled = false;
  bool textShown = false;
  bool topmost = false;
  std::vector<std::function<void()>> steps = {[&] {
    HWND box = FindWindowW(kDialogClass, u"Question");
    ASSERT_NE(box, nullptr);
    ownerDisabled = !IsWindowEnabled(m_owner);
    WCHAR text[64];
    textShown = GetDlgItemTextW(box, kMessageBoxTextId, text, 64) > 0 && std::u16string(text) == u"Save changes?";
    topmost = (GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  }};
  for (BYTE key : c.keys)
    steps.push_back([key] { Press(key); });
  // A box that ignores the keys is closed by its own button.
  steps.push_back([] {
    if (HWND box = FindWindowW(kDialogClass, u"Question"))
      SendMessageW(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
  });
  WhenIdle(std::move(steps));
  EXPECT_EQ(MessageBoxW(m_owner, u"Save changes?", u"Question", c.type), c.answer);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(textShown);
  EXPECT_EQ(topmost, (c.type & MB_TOPMOST) != 0);
  EXPECT_TRUE(IsWindowEnabled(m_owner));
  EXPECT_EQ(FindWindowW(kDialogClass, nullptr), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Types, MessageBoxTest,
    ::testing::Values(SBoxCase{"OkByEnter", MB_OK | MB_ICONINFORMATION, {VK_RETURN}, IDOK},
                      SBoxCase{"OkByEscape", MB_OK, {VK_ESCAPE}, IDOK},
                      SBoxCase{"OkCancelByEscape", MB_OKCANCEL | MB_ICONWARNING, {VK_ESCAPE}, IDCANCEL},
                      SBoxCase{"YesNoByEnter", MB_YESNO | MB_ICONQUESTION | MB_TOPMOST, {VK_RETURN}, IDYES},
                      SBoxCase{"YesNoSecondDefault", MB_YESNO | MB_DEFBUTTON2 | MB_SETFOREGROUND, {VK_RETURN}, IDNO},
                      SBoxCase{"YesNoTabThenEnter", MB_YESNO, {VK_TAB, VK_RETURN}, IDNO},
                      SBoxCase{"YesNoIgnoresEscape", MB_YESNO | MB_ICONERROR, {VK_ESCAPE}, IDNO},
                      SBoxCase{"YesNoCancelByEscape", MB_YESNOCANCEL, {VK_ESCAPE}, IDCANCEL}),
    [](const ::testing::TestParamInfo<SBoxCase>& info) { return info.param.name; });

using MessageBoxAnswererTest = ControlsTest;

TEST_F(MessageBoxAnswererTest, AnswersWithoutABoxUntilItIsTakenAway) {
  std::u16string asked;
  UINT type = 0;
  SetMessageBoxAnswerer([&](HWND, const std::u16string& text, const std::u16string& caption, UINT style) {
    asked = caption + u": " + text;
    type = style;
    return IDNO;
  });
  EXPECT_EQ(MessageBoxW(nullptr, u"Go on?", u"Setup", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(asked, u"Setup: Go on?");
  EXPECT_EQ(type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
  EXPECT_EQ(FindWindowW(kDialogClass, nullptr), nullptr);
  SetMessageBoxAnswerer(nullptr);
  WhenIdle(std::vector<std::function<void()>>{[] { Press(VK_RETURN); }});
  EXPECT_EQ(MessageBoxW(nullptr, u"Shown", u"Setup", MB_OK), IDOK);
  EXPECT_EQ(asked, u"Setup: Go on?");
}

}  // namespace
