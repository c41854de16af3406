// What the edit control paints, and the way a subclass draws marks over it
// from the control's measuring answers.
#include "platform/controls/Edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Thread.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"
#include "tests/support/Golden.h"

namespace {

const char16_t kText[] =
    u"Los traductores marcan cada palabra desconocida con una l\u00EDnea ondulada debajo.\r\n"
    u"Otra l\u00EDnea despu\u00E9s del salto: \u00BFqu\u00E9 tal?";

struct SMark {
  int from, to;
};

// The subclass of the pane: the control paints into the subclass's paint
// DC, then the marks go under the ranges it measures.
WNDPROC g_editProcedure = nullptr;
std::vector<SMark> g_marks;

LRESULT MarkingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT)
    return CallWindowProcW(g_editProcedure, window, message, wParam, lParam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  CallWindowProcW(g_editProcedure, window, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0xE0, 0x20, 0x20));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  auto point = [&](int position) {
    const auto answer =
        static_cast<DWORD>(SendMessageW(window, EM_POSFROMCHAR, static_cast<WPARAM>(position), 0));
    return POINT{static_cast<SHORT>(LOWORD(answer)), static_cast<SHORT>(HIWORD(answer))};
  };
  const int firstVisible = static_cast<int>(SendMessageW(window, EM_GETFIRSTVISIBLELINE, 0, 0));
  for (const SMark& mark : g_marks) {
    const int first =
        static_cast<int>(SendMessageW(window, EM_LINEFROMCHAR, static_cast<WPARAM>(mark.from), 0));
    const int last = static_cast<int>(
        SendMessageW(window, EM_LINEFROMCHAR, static_cast<WPARAM>(mark.to - 1), 0));
    for (int line = std::max(first, firstVisible); line <= last; ++line) {
      const int index =
          static_cast<int>(SendMessageW(window, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
      const int length =
          static_cast<int>(SendMessageW(window, EM_LINELENGTH, static_cast<WPARAM>(index), 0));
      const int from = std::max(mark.from, index);
      const int to = std::min(mark.to, index + length);
      if (from >= to)
        continue;
      // Leading edges: the end is the last character's edge plus its width.
      const POINT start = point(from);
      SIZE lastWidth{};
      GetTextExtentPoint32W(dc, &kText[to - 1], 1, &lastWidth);
      const int end = point(to - 1).x + lastWidth.cx;
      const int y = start.y + metrics.tmAscent + 2;
      for (int x = start.x; x < end; x += 2) {
        MoveToEx(dc, x, y + ((x - start.x) / 2) % 2, nullptr);
        LineTo(dc, std::min(x + 2, end), y + ((x - start.x) / 2 + 1) % 2);
      }
    }
  }
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  SelectObject(dc, old);
  EndPaint(window, &paint);
  return 0;
}

LRESULT PlainParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

class EditPaintTest : public ::testing::TestWithParam<SIZE> {
protected:
  EditPaintTest() : m_screen(GetParam()) {
    RegisterEditClass(nullptr);
    WNDCLASSW cls{};
    cls.lpfnWndProc = PlainParent;
    cls.hbrBackground = GetSysColorBrush(COLOR_STATIC);
    cls.lpszClassName = u"EditPaintParent";
    RegisterClassW(&cls);
    m_scale = GetParam().cx >= 480 ? 2 : 1;
    m_font = CreateFontW(-14 * m_scale, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"DejaVu Sans");
    m_parent = CreateWindowExW(0, u"EditPaintParent", u"", WS_POPUP | WS_VISIBLE, 0, 0,
                               GetParam().cx, GetParam().cy, nullptr, nullptr, nullptr, nullptr);
  }
  ~EditPaintTest() override {
    DestroyWindow(m_parent);
    RunThreadEndHooks();
    UnregisterClassW(u"EditPaintParent", nullptr);
    UnregisterEditClass(nullptr);
    DeleteObject(m_font);
    g_marks.clear();
    g_editProcedure = nullptr;
  }
  HWND Edit(DWORD style, int x, int y, int width, int height, const char16_t* text) {
    const int s = m_scale;
    HWND edit = CreateWindowExW(0, u"EDIT", text, WS_CHILD | WS_VISIBLE | style, x * s, y * s,
                                width * s, height * s, m_parent, nullptr, nullptr, nullptr);
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), TRUE);
    return edit;
  }
  void Settle() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  std::string Golden(const char* name) const {
    return std::string(KESTRELON_CONTROLS_GOLDEN_DIR) + "/" + name + "-" +
           std::to_string(GetParam().cx) + "x" + std::to_string(GetParam().cy) + ".png";
  }

  CHeadlessScreen m_screen;
  int m_scale = 1;
  HFONT m_font = nullptr;
  HWND m_parent = nullptr;
};

TEST_P(EditPaintTest, ASubclassUnderlinesRangesFromTheMeasuringAnswers) {
  HWND edit = Edit(ES_MULTILINE | WS_BORDER | WS_VSCROLL, 8, 8, 224, 150, kText);
  const std::u16string text = kText;
  // "desconocida", the two words on either side of the second soft wrap,
  // and "salto" after the CR LF.
  const int unknown = static_cast<int>(text.find(u"desconocida"));
  const int wrap = static_cast<int>(SendMessageW(edit, EM_LINEINDEX, 2, 0));
  const int across = static_cast<int>(text.rfind(u' ', static_cast<size_t>(wrap) - 2)) + 1;
  const int acrossEnd = static_cast<int>(text.find(u' ', static_cast<size_t>(wrap)));
  const int jump = static_cast<int>(text.find(u"salto"));
  g_marks = {{unknown, unknown + 11}, {across, acrossEnd}, {jump, jump + 5}};
  ASSERT_EQ(SendMessageW(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(across), 0), 1);
  ASSERT_EQ(SendMessageW(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(acrossEnd), 0), 2);
  ASSERT_GT(SendMessageW(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(jump), 0), 2);
  g_editProcedure = reinterpret_cast<WNDPROC>(
      SetWindowLongW(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(MarkingProcedure)));
  SetFocus(edit);
  SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(jump + 5), jump + 5);
  Settle();
  EXPECT_TRUE(MatchesGolden(m_screen.Backend().Composite(), Golden("edit-underlines")));
}

// One screen is enough for the fields.
class EditFieldsPaintTest : public EditPaintTest {};

TEST_P(EditFieldsPaintTest, SelectionAndAScrolledReadOnlyUpperCaseField) {
  HWND normal = Edit(ES_MULTILINE | WS_BORDER, 8, 8, 224, 90, kText);
  HWND fixed =
      Edit(ES_MULTILINE | ES_READONLY | ES_UPPERCASE | ES_NOHIDESEL | WS_BORDER | WS_VSCROLL, 8,
           110, 224, 60, kText);
  HWND single =
      Edit(ES_AUTOHSCROLL | WS_BORDER, 8, 182, 120, 20, u"un campo de una sola l\u00EDnea largo");
  SendMessageW(fixed, WM_VSCROLL, SB_LINEDOWN, 0);
  SendMessageW(fixed, WM_VSCROLL, SB_LINEDOWN, 0);
  SendMessageW(fixed, EM_SETSEL, 60, 90);
  SetFocus(normal);
  SendMessageW(normal, EM_SETSEL, 10, 40);
  SendMessageW(single, EM_SETSEL, 200, 200);
  SendMessageW(single, EM_SCROLLCARET, 0, 0);
  Settle();
  EXPECT_EQ(SendMessageW(fixed, EM_GETFIRSTVISIBLELINE, 0, 0), 2);
  EXPECT_GT(SendMessageW(single, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  EXPECT_TRUE(MatchesGolden(m_screen.Backend().Composite(), Golden("edit-fields")));
}

INSTANTIATE_TEST_SUITE_P(Screens, EditPaintTest, ::testing::Values(SIZE{240, 320}, SIZE{480, 640}),
                         [](const ::testing::TestParamInfo<SIZE>& info) {
                           return std::to_string(info.param.cx) + "x" +
                                  std::to_string(info.param.cy);
                         });

INSTANTIATE_TEST_SUITE_P(Screens, EditFieldsPaintTest, ::testing::Values(SIZE{240, 320}),
                         [](const ::testing::TestParamInfo<SIZE>& info) {
                           return std::to_string(info.param.cx) + "x" +
                                  std::to_string(info.param.cy);
                         });

}  // namespace
