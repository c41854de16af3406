#include "keyboard/LayoutPanels.h"

#include <algorithm>

#include "keyboard/KeyboardIds.h"
#include "keyboard/KeyboardModule.h"

namespace {

constexpr int kFrameWidth = 207;
constexpr int kFrameHeight = 63;

RECT Scaled(RECT r, bool large) {
  if (large) {
    r.left *= 2;
    r.top *= 2;
    r.right *= 2;
    r.bottom *= 2;
  }
  return r;
}

void Line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

}  // namespace

namespace {

// The special keys' faces: key number, face, face of large screens.
struct SSpecialKeyFace {
  int key;
  UINT face;
  UINT largeFace;
};
constexpr SSpecialKeyFace kSpecialKeyFaces[] = {
    {13, IDB_DELETE, IDB_DELETE_LARGE}, {14, IDB_TAB, IDB_TAB_LARGE},     {27, IDB_CAPS, IDB_CAPS_LARGE},
    {40, IDB_SHIFT, IDB_SHIFT_LARGE},   {51, IDB_ENTER, IDB_ENTER_LARGE}, {52, IDB_CTRL, IDB_CTRL_LARGE},
    {56, IDB_ALT, IDB_ALT_LARGE},       {57, IDB_DOWN, IDB_DOWN_LARGE},   {58, IDB_UP, IDB_UP_LARGE},
    {59, IDB_LEFT, IDB_LEFT_LARGE},     {60, IDB_RIGHT, IDB_RIGHT_LARGE},
};

}  // namespace

UINT SpecialKeyFace(int key, bool backspace, bool large) {
  if (key == 13 && backspace)
    return large ? IDB_BACKSPACE_LARGE : IDB_BACKSPACE;
  for (const SSpecialKeyFace& row : kSpecialKeyFaces)
    if (row.key == key)
      return large ? row.largeFace : row.face;
  return 0;
}

void CEsLayoutPanel::GetKeyRect(RECT& out, int key) { out = Scaled(EsKeyRect(key), Large()); }

UINT CEsLayoutPanel::SpecialKeyGlyph(int key, bool, bool, bool, bool) {
  return SpecialKeyFace(key, m_shift == m_caps, Large());
}

void CEnLayoutPanel::GetKeyRect(RECT& out, int key) { out = Scaled(EnKeyRect(key), Large()); }

UINT CEnLayoutPanel::SpecialKeyGlyph(int key, bool, bool, bool, bool) {
  return SpecialKeyFace(key, m_shift == m_caps, Large());
}

bool CEnLayoutPanel::IsSameKey(int a, int b) {
  if (a == b)
    return true;
  const int upper = EnterUpperKey();
  const int lower = EnterLowerKey();
  return (a == upper && b == lower) || (a == lower && b == upper);
}

void CEnLayoutPanel::DrawKey(HDC dc, int key, bool shift, bool alt, bool caps, bool ctrl, bool withDeadKey,
                             bool pressed, bool highlighted) {
  if (!Large() || (key != EnterUpperKey() && key != EnterLowerKey())) {
    CKeyboardPanel::DrawKey(dc, key, shift, alt, caps, ctrl, withDeadKey, pressed, highlighted);
    return;
  }
  RECT u{};
  RECT l{};
  GetKeyRect(u, EnterUpperKey());
  GetKeyRect(l, EnterLowerKey());
  const bool colored = TheKeyboardModule().GetSettings().m_colored.Get();
  SetBkColor(dc, colored ? kKeyCyan : kKeyWhite);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &u, nullptr, 0, nullptr);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &l, nullptr, 0, nullptr);
  const int savedMode = GetBkMode(dc);
  const RECT box{std::max<int>(l.left, l.right - kFrameWidth), std::max<int>(u.top, l.bottom - kFrameHeight), l.right,
                 l.bottom};
  DrawFrameTexture(dc, box, highlighted);
  DrawCornerMarks(dc, l.left, l.top, 1, 1, highlighted);
  DrawCornerMarks(dc, l.left, l.bottom - 1, 1, -1, highlighted);
  DrawCornerMarks(dc, u.left, u.top, 1, 1, highlighted);
  DrawCornerMarks(dc, u.right - 1, u.top, -1, 1, highlighted);
  DrawCornerMarks(dc, l.right - 1, l.bottom - 1, -1, -1, highlighted);
  HGDIOBJ previous = SelectObject(dc, BlackPen());
  Line(dc, l.left, l.bottom - 5, l.left, l.top + 5);
  Line(dc, l.left + 5, l.top, u.left, l.top);
  Line(dc, u.left, u.bottom, u.left, u.top + 5);
  Line(dc, u.left + 5, u.top, u.right - 5, u.top);
  Line(dc, u.right, u.top + 5, u.right, l.bottom - 5);
  Line(dc, l.right - 5, l.bottom, l.left + 5, l.bottom);
  SelectObject(dc, GreyPen());
  const POINT outline[] = {{u.right, u.top - 1},     {u.right, l.bottom},     {l.left - 1, l.bottom},
                           {l.left - 1, l.top - 1},  {u.left - 1, l.top - 1}, {u.left - 1, u.top - 1},
                           {u.right, u.top - 1}};
  Polyline(dc, outline, 7);
  SelectObject(dc, previous);
  SetBkMode(dc, TRANSPARENT);
  DrawCentred(dc, SpecialKeyGlyph(EnterLowerKey(), shift, alt, caps, ctrl), l, highlighted ? NOTSRCCOPY : SRCAND);
  SetBkMode(dc, savedMode);
  if (pressed) {
    PatBlt(dc, u.left, u.top, u.right - u.left, u.bottom - u.top, DSTINVERT);
    PatBlt(dc, l.left, l.top, l.right - l.left, l.bottom - l.top, DSTINVERT);
  }
}

const KeyDef& CEsPanel::KeyDefAt(int key, bool shift, bool alt, bool caps) {
  return EsKeyTable()[StateIndex(shift, alt, caps)][std::clamp(key, 0, kKeyCount - 1)];
}

const KeyDef& CEnPanel::KeyDefAt(int key, bool shift, bool alt, bool caps) {
  return EnKeyTable()[StateIndex(shift, alt, caps)][std::clamp(key, 0, kKeyCount - 1)];
}
