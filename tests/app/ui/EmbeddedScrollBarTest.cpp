#include "app/ui/EmbeddedScrollBar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/controls/Edit.h"
#include "tests/platform/user/UserFixture.h"

namespace {

using Requests = std::vector<std::pair<WORD, WORD>>;

// The WM_VSCROLL requests the edit received.
Requests g_requests;
WNDPROC g_editClass = nullptr;
// The bar over the edit: updated after each of the edit's paints, which
// cover it (the siblings do not clip each other), as the pane does.
CEmbeddedScrollBar* g_bar = nullptr;

LRESULT RecordingEdit(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_VSCROLL)
    g_requests.emplace_back(LOWORD(wParam), HIWORD(wParam));
  const LRESULT result = CallWindowProcW(g_editClass, window, message, wParam, lParam);
  if ((message == WM_PAINT || message == WM_NCPAINT) && g_bar != nullptr)
    g_bar->Update();
  return result;
}

LRESULT PlainHost(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

// The pictures' colours that the tests look for.
constexpr COLORREF kArrowInk = RGB(0x00, 0x00, 0x00);
constexpr COLORREF kDisabledArrowInk = RGB(0xA8, 0xA6, 0xA0);
constexpr COLORREF kThumbOutline = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kTrack = RGB(0xEC, 0xEA, 0xE4);
constexpr COLORREF kDisabledTrack = RGB(0xF4, 0xF3, 0xF0);

// A host window on a headless screen of the parameter's size, holding an
// EDIT (every length scaled: 2 from 480 pixels on) with the bar over it.
class EmbeddedScrollBarTest : public ::testing::TestWithParam<SIZE> {
protected:
  EmbeddedScrollBarTest() : m_screen(GetParam()), m_scale(GetParam().cx >= 480 ? 2 : 1) {
    g_requests.clear();
    RegisterEditClass(nullptr);
    WNDCLASSW cls{};
    cls.lpfnWndProc = PlainHost;
    cls.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    cls.lpszClassName = u"ScrollBarHost";
    RegisterClassW(&cls);
    m_host = CreateWindowExW(0, u"ScrollBarHost", u"", WS_POPUP | WS_VISIBLE, 0, 0, GetParam().cx, GetParam().cy,
                             nullptr, nullptr, nullptr, nullptr);
  }
  ~EmbeddedScrollBarTest() override {
    g_bar = nullptr;
    m_bar.reset();
    DestroyWindow(m_host);
    RunThreadEndHooks();
    UnregisterClassW(kScrollBarCanvasClass, nullptr);
    UnregisterClassW(u"ScrollBarHost", nullptr);
    UnregisterEditClass(nullptr);
    g_requests.clear();
    g_editClass = nullptr;
  }

  bool Wide() const { return m_scale == 2; }
  // The edit at (x, y) of the host, width x height (unscaled), with the
  // text and the bar attached.
  void MakeEdit(const std::u16string& text, int x = 10, int y = 20, int width = 200, int height = 200,
                DWORD extraStyle = 0) {
    const int s = m_scale;
    m_edit = CreateWindowExW(0, u"EDIT", text.c_str(),
                             WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | extraStyle, x * s,
                             y * s, width * s, height * s, m_host, nullptr, nullptr, nullptr);
    g_editClass = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(m_edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingEdit)));
    m_bar = std::make_unique<CEmbeddedScrollBar>(nullptr);
    g_bar = m_bar.get();
    EXPECT_TRUE(m_bar->SetPaneParts(Wide()));
    ASSERT_TRUE(m_bar->Attach(m_edit));
    Pump();
  }
  static std::u16string LongText(int lines) {
    std::u16string text;
    for (int i = 0; i < lines; ++i)
      text += u"Linea " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u"\r\n";
    return text;
  }
  SCROLLINFO EditInfo() const {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(m_edit, SB_VERT, &info);
    return info;
  }
  int FirstLine() const { return static_cast<int>(SendMessageW(m_edit, EM_GETFIRSTVISIBLELINE, 0, 0)); }

  // The pen at a point of the canvas.
  POINT OnCanvas(int x, int y) const {
    POINT at{x, y};
    ClientToScreen(m_bar->Canvas(), &at);
    return at;
  }
  void Pen(EPointerAction action, int x, int y) {
    GetWindowSystem()->PointerInput(action, OnCanvas(x, y));
    Pump();
  }
  void Press(int x, int y) {
    Pen(EPointerAction::Move, x, y);
    Pen(EPointerAction::Down, x, y);
  }
  void Wait(DWORD milliseconds) {
    Sleep(milliseconds);
    Pump();
  }
  void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  COLORREF CanvasPixel(int x, int y) const {
    const POINT at = OnCanvas(x, y);
    return m_screen.Backend().ScreenPixel(at.x, at.y);
  }

  mutable CHeadlessScreen m_screen;
  const int m_scale;
  HWND m_host = nullptr;
  HWND m_edit = nullptr;
  std::unique_ptr<CEmbeddedScrollBar> m_bar;
};

INSTANTIATE_TEST_SUITE_P(Screens, EmbeddedScrollBarTest, ::testing::Values(SIZE{240, 320}, SIZE{480, 640}),
                         [](const auto& info) { return info.param.cx >= 480 ? "Wide" : "Normal"; });

TEST_P(EmbeddedScrollBarTest, LiesOverTheEditsRightEdgeAsWideAsItsWidestPart) {
  MakeEdit(LongText(80));
  const int s = m_scale;
  EXPECT_EQ(m_bar->Width(), 14 * s);  // wider than the system's 13 (26) pixels
  RECT canvas{};
  GetWindowRect(m_bar->Canvas(), &canvas);
  MapWindowPoints(nullptr, m_host, reinterpret_cast<POINT*>(&canvas), 2);
  EXPECT_EQ(canvas.left, 210 * s - 14 * s);
  EXPECT_EQ(canvas.top, 20 * s);
  EXPECT_EQ(canvas.right, 210 * s);
  EXPECT_EQ(canvas.bottom, 220 * s);
  EXPECT_TRUE(IsWindowVisible(m_bar->Canvas()));
  EXPECT_EQ(GetParent(m_bar->Canvas()), m_host);
  EXPECT_EQ(m_bar->CanvasHeight(), 200 * s);

  // A bordered edit keeps its border in sight.
  MoveWindow(m_edit, 0, 0, 100 * s, 150 * s, TRUE);
  SetWindowLongW(m_edit, GWL_STYLE, GetWindowLongW(m_edit, GWL_STYLE) | WS_BORDER);
  m_bar->Reposition();
  GetWindowRect(m_bar->Canvas(), &canvas);
  MapWindowPoints(nullptr, m_host, reinterpret_cast<POINT*>(&canvas), 2);
  EXPECT_EQ(canvas.left, 100 * s - 14 * s - 1);
  EXPECT_EQ(canvas.top, 1);
  EXPECT_EQ(canvas.bottom, 150 * s - 1);
}

// Thumb and hit areas by the edit's range, page and position: a canvas
// 200 high (400 wide-screen) with arrows of 13 (26) and a thumb of 12 (24).
TEST_P(EmbeddedScrollBarTest, ThumbPositionAndHitAreasFollowTheEditsScrollInfo) {
  MakeEdit(LongText(80));
  const auto setInfo = [this](int maximum, UINT page, int position) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, maximum, page, position, 0};
    SetScrollInfo(m_edit, SB_VERT, &info, FALSE);
  };
  struct ThumbCase {
    int maximum;
    UINT page;
    int position;
    int normalTop, wideTop;
  };
  for (const ThumbCase& c : {ThumbCase{99, 20, 0, 13, 26},     // at the top
                             ThumbCase{99, 20, 40, 78, 156},   // 162 * 40 / 99, 324 * 40 / 99
                             ThumbCase{99, 20, 79, 142, 284},  // position + page = 99: not the last page
                             ThumbCase{99, 20, 80, 175, 350},  // the last page: on the down arrow
                             ThumbCase{0, 0, 0, 13, 26}}) {    // no range
    setInfo(c.maximum, c.page, c.position);
    EXPECT_EQ(m_bar->ThumbTop(), Wide() ? c.wideTop : c.normalTop) << c.position;
  }

  setInfo(99, 20, 0);
  struct PositionCase {
    int y;
    int position;
  };
  const std::vector<PositionCase> positions =
      Wide() ? std::vector<PositionCase>{{0, 0}, {38, 0}, {39, 0}, {100, 18}, {362, 99}, {399, 110}}
             : std::vector<PositionCase>{{0, 0}, {19, 0}, {20, 0}, {100, 49}, {181, 99}, {199, 110}};
  for (const PositionCase& c : positions)
    EXPECT_EQ(m_bar->PositionFromY(c.y), c.position) << c.y;
  setInfo(0, 0, 0);
  EXPECT_EQ(m_bar->PositionFromY(100), 0);

  setInfo(99, 20, 40);
  struct HitCase {
    int y;
    int part;
    int action;
  };
  const std::vector<HitCase> hits =
      Wide() ? std::vector<HitCase>{{-5, 2, 1},  {0, 0, 0},   {26, 0, 0},   {27, 2, 1}, {156, 2, 1},
                                    {157, 3, 2}, {180, 3, 2}, {181, 2, 3}, {374, 2, 3}, {375, 1, 4}}
             : std::vector<HitCase>{{-5, 2, 1}, {0, 0, 0},  {13, 0, 0},  {14, 2, 1},  {78, 2, 1},
                                    {79, 3, 2}, {90, 3, 2}, {91, 2, 3}, {187, 2, 3}, {188, 1, 4}};
  for (const HitCase& c : hits) {
    EXPECT_EQ(m_bar->HitTest(5, c.y), c.part) << c.y;
    EXPECT_EQ(m_bar->PressedAction(), c.action) << c.y;
  }

  struct ContainsCase {
    int action;
    int x, y;
    bool inside;
  };
  const int s = m_scale;
  const int top = m_bar->ThumbTop();
  const int height = m_bar->CanvasHeight();
  for (const ContainsCase& c : {ContainsCase{0, 0, 0, true},
                                {0, 14 * s - 1, 13 * s - 1, true},
                                {0, 14 * s, 5, false},
                                {0, 5, 13 * s, false},
                                {1, 5, 13 * s, true},
                                {1, 5, top - 1, true},
                                {1, 5, top, false},
                                {2, 5, top, true},
                                {2, 5, top + 12 * s - 1, true},
                                {2, 5, top + 12 * s, false},
                                {3, 5, top + 12 * s, true},
                                {3, 5, height - 13 * s - 1, true},
                                {3, 5, height - 13 * s, false},
                                {4, 5, height - 13 * s, true},
                                {4, 5, height - 1, true},
                                {4, 5, height, false},
                                {4, -1, height - 5, false},
                                {7, 5, 5, false}})
    EXPECT_EQ(m_bar->PartContains(c.action, top, c.x, c.y), c.inside) << c.action << " " << c.x << "," << c.y;
}

TEST_P(EmbeddedScrollBarTest, HeldDownArrowScrollsAtOnceThenEveryHundredAfterFourHundred) {
  MakeEdit(LongText(80));
  const int s = m_scale;
  const int arrow = m_bar->CanvasHeight() - 6 * s;
  ASSERT_EQ(FirstLine(), 0);
  Press(7 * s, arrow);
  EXPECT_EQ(FirstLine(), 1);
  EXPECT_EQ(m_bar->Timer(), kScrollFirstRepeatTimer);
  EXPECT_EQ(GetCapture(), m_bar->Canvas());
  EXPECT_TRUE(m_bar->Part(kScrollBarDownArrow).isPressed);
  EXPECT_EQ(CanvasPixel(7 * s, arrow), RGB(0xFF, 0xFF, 0xFF));  // the pressed arrow's ink

  Wait(399);
  EXPECT_EQ(FirstLine(), 1);
  Wait(1);  // the first wait ends; the repeat starts
  EXPECT_EQ(FirstLine(), 1);
  EXPECT_EQ(m_bar->Timer(), kScrollRepeatTimer);
  Wait(99);
  EXPECT_EQ(FirstLine(), 1);
  Wait(1);
  EXPECT_EQ(FirstLine(), 2);
  Wait(100);
  EXPECT_EQ(FirstLine(), 3);

  // Sliding off the arrow stops the repeat; sliding back does not restart it.
  Pen(EPointerAction::Move, 7 * s, arrow - 20 * s);
  EXPECT_EQ(m_bar->Timer(), 0u);
  Wait(300);
  Pen(EPointerAction::Move, 7 * s, arrow);
  Wait(300);
  EXPECT_EQ(FirstLine(), 3);

  Pen(EPointerAction::Up, 7 * s, arrow);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(m_bar->Part(kScrollBarDownArrow).isPressed);
  EXPECT_EQ(CanvasPixel(7 * s, arrow), kArrowInk);
  ASSERT_FALSE(g_requests.empty());
  EXPECT_EQ(g_requests.back().first, SB_ENDSCROLL);
  EXPECT_EQ(std::count(g_requests.begin(), g_requests.end(), std::pair<WORD, WORD>{SB_LINEDOWN, 0}), 3);
}

TEST_P(EmbeddedScrollBarTest, HeldTrackPagesUntilThePenLeavesTheAreaAboveTheThumb) {
  MakeEdit(LongText(80));
  const int s = m_scale;
  SendMessageW(m_edit, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
  m_bar->Update();
  g_requests.clear();
  const int above = 13 * s + 2 * s;  // just below the up arrow
  Press(7 * s, above);
  EXPECT_EQ(g_requests, (Requests{{SB_PAGEUP, 0}}));
  Wait(400);
  EXPECT_EQ(g_requests.size(), 1u);
  Wait(100);
  Wait(100);
  EXPECT_EQ(g_requests, (Requests{{SB_PAGEUP, 0}, {SB_PAGEUP, 0}, {SB_PAGEUP, 0}}));
  // Below the thumb is another area: the repeat ends.
  Pen(EPointerAction::Move, 7 * s, m_bar->CanvasHeight() - 20 * s);
  Wait(300);
  EXPECT_EQ(g_requests.size(), 3u);
  Pen(EPointerAction::Up, 7 * s, m_bar->CanvasHeight() - 20 * s);
  EXPECT_EQ(g_requests.back().first, SB_ENDSCROLL);
  EXPECT_EQ(g_requests.size(), 4u);
}

TEST_P(EmbeddedScrollBarTest, ThumbDraggedToTheBottomScrollsToTheEnd) {
  MakeEdit(LongText(80));
  const int s = m_scale;
  const SCROLLINFO before = EditInfo();
  const int grip = m_bar->ThumbTop() + 6 * s;
  Press(7 * s, grip);
  EXPECT_TRUE(m_bar->IsDragging());
  EXPECT_EQ(m_bar->Timer(), 0u);
  EXPECT_EQ(g_requests, (Requests{{SB_THUMBTRACK, 0}}));
  const int bottom = m_bar->CanvasHeight() - 13 * s - 1;
  Pen(EPointerAction::Move, 7 * s, bottom);
  Pen(EPointerAction::Up, 7 * s, bottom);
  EXPECT_FALSE(m_bar->IsDragging());
  EXPECT_EQ(GetCapture(), nullptr);
  const WORD end = static_cast<WORD>(m_bar->PositionFromY(bottom));
  EXPECT_GE(end, before.nMax - static_cast<int>(before.nPage) + 1);
  EXPECT_EQ(g_requests,
            (Requests{{SB_THUMBTRACK, 0}, {SB_THUMBTRACK, end}, {SB_THUMBPOSITION, end}, {SB_ENDSCROLL, end}}));
  // The last page: the thumb rests on the down arrow.
  EXPECT_EQ(FirstLine(), before.nMax - static_cast<int>(before.nPage) + 1);
  EXPECT_EQ(m_bar->ThumbTop(), m_bar->CanvasHeight() - 13 * s - 12 * s);
  EXPECT_EQ(CanvasPixel(5 * s, m_bar->ThumbTop()), kThumbOutline);
}

TEST_P(EmbeddedScrollBarTest, ThumbDraggedOutSidewaysEndsTheDrag) {
  MakeEdit(LongText(80));
  const int s = m_scale;
  const int grip = m_bar->ThumbTop() + 6 * s;
  Press(7 * s, grip);
  Pen(EPointerAction::Move, 7 * s, grip + 40 * s);
  const WORD middle = static_cast<WORD>(m_bar->PositionFromY(grip + 40 * s));
  Pen(EPointerAction::Move, -3 * s, grip + 40 * s);
  EXPECT_FALSE(m_bar->IsDragging());
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(g_requests, (Requests{{SB_THUMBTRACK, 0},
                                  {SB_THUMBTRACK, middle},
                                  {SB_THUMBPOSITION, middle},
                                  {SB_ENDSCROLL, middle}}));
  EXPECT_EQ(FirstLine(), middle);
}

TEST_P(EmbeddedScrollBarTest, TextThatFitsShowsTheDisabledBarAndIgnoresTaps) {
  MakeEdit(u"Hola");
  const int s = m_scale;
  EXPECT_TRUE(m_bar->IsInactive());
  EXPECT_TRUE(m_bar->IsShownInactive());
  EXPECT_EQ(CanvasPixel(7 * s, 5 * s), kDisabledArrowInk);
  EXPECT_EQ(CanvasPixel(5 * s, 13 * s), kDisabledTrack);  // no thumb under the up arrow
  const int arrow = m_bar->CanvasHeight() - 6 * s;
  Press(7 * s, arrow);
  Pen(EPointerAction::Up, 7 * s, arrow);
  EXPECT_TRUE(g_requests.empty());
  EXPECT_EQ(GetCapture(), nullptr);

  // Text enough to scroll brings the normal pictures and the thumb.
  SetWindowTextW(m_edit, LongText(80).c_str());
  m_bar->Update();
  Pump();
  EXPECT_FALSE(m_bar->IsShownInactive());
  EXPECT_EQ(CanvasPixel(7 * s, 5 * s), kArrowInk);
  EXPECT_EQ(CanvasPixel(5 * s, 13 * s), kThumbOutline);
  EXPECT_EQ(CanvasPixel(5 * s, 100 * s), kTrack);
}

TEST_P(EmbeddedScrollBarTest, MissingBitmapPaintsNothingForItsPart) {
  MakeEdit(LongText(80));
  const int s = m_scale;
  EXPECT_FALSE(m_bar->SetPartBitmaps(kScrollBarThumb, 799, 0, 0, 14 * s, 12 * s));
  EXPECT_EQ(m_bar->Part(kScrollBarThumb).normal, nullptr);
  EXPECT_FALSE(m_bar->SetPartBitmaps(4, 705, 708, 712, 14, 12));
  EXPECT_FALSE(m_bar->SetPartBitmaps(kScrollBarThumb, 0, 0, 0, 14, 12));
  // A missing pressed or disabled picture falls back to the normal one.
  EXPECT_TRUE(m_bar->SetPartBitmaps(kScrollBarUpArrow, Wide() ? 713 : 702, 799, 0, 14 * s, 13 * s));
  EXPECT_EQ(m_bar->Part(kScrollBarUpArrow).pressed, m_bar->Part(kScrollBarUpArrow).normal);
  EXPECT_EQ(m_bar->Part(kScrollBarUpArrow).disabled, m_bar->Part(kScrollBarUpArrow).normal);

  EXPECT_FALSE(m_bar->SetPartBitmaps(kScrollBarThumb, 799, 0, 0, 14 * s, 12 * s));
  m_bar->Update();
  EXPECT_EQ(CanvasPixel(5 * s, m_bar->ThumbTop()), kTrack);  // the track where the thumb would be
  // The part keeps its size: the pen still finds and drags it.
  Press(7 * s, m_bar->ThumbTop() + 6 * s);
  EXPECT_TRUE(m_bar->IsDragging());
  Pen(EPointerAction::Up, 7 * s, m_bar->ThumbTop() + 6 * s);
}

TEST_P(EmbeddedScrollBarTest, AttachRefusesNoEditAndTheCanvasGoesWithTheBar) {
  CEmbeddedScrollBar lone(nullptr);
  EXPECT_EQ(lone.Width(), GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(lone.PressedAction(), kScrollActionNone);
  EXPECT_FALSE(lone.Attach(nullptr));
  EXPECT_EQ(lone.Canvas(), nullptr);

  MakeEdit(LongText(80));
  HWND canvas = m_bar->Canvas();
  ASSERT_TRUE(IsWindow(canvas));
  g_bar = nullptr;
  m_bar.reset();
  EXPECT_FALSE(IsWindow(canvas));

  // A canvas destroyed with its parent first leaves the bar safe to delete.
  m_bar = std::make_unique<CEmbeddedScrollBar>(nullptr);
  m_bar->SetPaneParts(Wide());
  ASSERT_TRUE(m_bar->Attach(m_edit));
  DestroyWindow(m_edit);
  DestroyWindow(m_bar->Canvas());
  EXPECT_EQ(m_bar->Canvas(), nullptr);
  m_bar.reset();
}

}  // namespace
