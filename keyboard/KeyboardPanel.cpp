#include "keyboard/KeyboardPanel.h"

#include <cstdlib>

#include "keyboard/KeyboardIds.h"
#include "keyboard/KeyboardModule.h"
#include "platform/backend/InputTranslation.h"

namespace {

constexpr int kStrokeThreshold = 20;
constexpr int kHoldTolerance = 15;
constexpr COLORREF kGrey = 0x787C78;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int kFrameWidth = 207;
constexpr int kFrameHeight = 63;

bool Contains(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

void Line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

void AfterKey() { PostMessageW(HWND_BROADCAST, kAfterKeyMessage, 0, 0); }

bool InLetters(const char16_t* letters, WCHAR c, int& position) {
  if (letters == nullptr || c == 0)
    return false;
  for (int i = 0; letters[i] != 0; ++i) {
    if (letters[i] == c) {
      position = i;
      return true;
    }
  }
  return false;
}

}  // namespace

CKeyboardPanel::~CKeyboardPanel() {
  for (HBITMAP& picture : m_pictures) {
    if (picture != nullptr)
      DeleteObject(picture);
    picture = nullptr;
  }
  for (auto& loaded : m_loaded) {
    if (loaded.second != nullptr)
      DeleteObject(loaded.second);
  }
  if (m_labelFont != nullptr)
    DeleteObject(m_labelFont);
  for (HPEN pen : m_pens) {
    if (pen != nullptr)
      DeleteObject(pen);
  }
}

HPEN CKeyboardPanel::BlackPen() {
  if (m_pens[0] == nullptr)
    m_pens[0] = CreatePen(PS_SOLID, 1, kBlack);
  return m_pens[0];
}

HPEN CKeyboardPanel::WhitePen() {
  if (m_pens[1] == nullptr)
    m_pens[1] = CreatePen(PS_SOLID, 1, kWhite);
  return m_pens[1];
}

HPEN CKeyboardPanel::GreyPen() {
  if (m_pens[2] == nullptr)
    m_pens[2] = CreatePen(PS_SOLID, 1, kGrey);
  return m_pens[2];
}

bool CKeyboardPanel::Large() const { return TheKeyboardModule().Large(); }

void CKeyboardPanel::Initialise() { CreateLabelFont(); }

int CKeyboardPanel::GetWidth() { return Large() ? 480 : 240; }
int CKeyboardPanel::GetHeight() { return Large() ? 162 : 81; }

void CKeyboardPanel::CreateLabelFont() {
  if (m_labelFont != nullptr)
    DeleteObject(m_labelFont);
  m_labelFont = nullptr;
  const int height = Large() ? -20 : -12;
  if (LPCWSTR face = LabelFace())
    m_labelFont = CreateFontW(height, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
  if (m_labelFont == nullptr)
    m_labelFont = CreateFontW(height, 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, u"Arial");
}

void CKeyboardPanel::DropBitmaps() {
  for (HBITMAP& picture : m_pictures) {
    if (picture != nullptr)
      DeleteObject(picture);
    picture = nullptr;
  }
  if (HWND window = TheKeyboardModule().Window())
    InvalidateRect(window, nullptr, FALSE);
}

int CKeyboardPanel::HitTest(int x, int y) {
  for (int key = 0; key < GetKeyCount(); ++key) {
    RECT r{};
    GetKeyRect(r, key);
    if (Contains(r, x, y))
      return key;
  }
  return -1;
}

HBITMAP CKeyboardPanel::Picture(UINT id) {
  const auto found = m_loaded.find(id);
  if (found != m_loaded.end())
    return found->second;
  HBITMAP bitmap = LoadBitmapW(TheKeyboardModule().Instance(), MAKEINTRESOURCEW(id));
  m_loaded[id] = bitmap;
  return bitmap;
}

bool CKeyboardPanel::DrawCentred(HDC dc, UINT id, const RECT& r, DWORD rop) {
  HBITMAP bitmap = id != 0 ? Picture(id) : nullptr;
  if (bitmap == nullptr)
    return false;
  BITMAP size{};
  GetObjectW(bitmap, sizeof(size), &size);
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ previous = SelectObject(source, bitmap);
  const int x = r.left + (r.right - r.left - size.bmWidth) / 2;
  const int y = r.top + (r.bottom - r.top - size.bmHeight) / 2;
  BitBlt(dc, x, y, size.bmWidth, size.bmHeight, source, 0, 0, rop);
  SelectObject(source, previous);
  DeleteDC(source);
  return true;
}

UINT CKeyboardPanel::GlyphForLabel(LPCWSTR text) {
  if (text == nullptr || text[0] == 0 || text[1] != 0)
    return 0;
  UINT normal = 0;
  UINT large = 0;
  if (!FindLabelGlyph(text[0], normal, large))
    return 0;
  return Large() ? large : normal;
}

void CKeyboardPanel::DrawTextFace(HDC dc, LPCWSTR text, const RECT& r, bool highlighted) {
  if (text == nullptr || text[0] == 0)
    return;
  if (DrawCentred(dc, GlyphForLabel(text), r, highlighted ? NOTSRCCOPY : SRCAND))
    return;
  RECT box = r;
  DrawTextW(dc, text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

bool CKeyboardPanel::KeyLabel(int key, bool shift, bool alt, bool caps, WCHAR* out, int capacity) {
  if (out == nullptr || capacity <= 0)
    return false;
  const KeyDef& entry = KeyDefAt(key, shift, alt, caps);
  const char16_t* label = entry.label != nullptr ? entry.label : u"";
  int length = 0;
  while (label[length] != 0 && length < capacity - 1) {
    out[length] = label[length];
    ++length;
  }
  out[length] = 0;
  int position = 0;
  if (m_deadAccent != 0 && length > 0 && InLetters(m_deadBase, out[0], position)) {
    out[0] = m_deadAccented[position];
    return true;
  }
  return false;
}

COLORREF CKeyboardPanel::KeyColour(const KeyDef& entry, int key, bool ctrl) {
  if (!TheKeyboardModule().GetSettings().m_colored.Get())
    return kKeyWhite;
  switch (entry.kind) {
  case kVirtualKey:
    return entry.virtualKey == VK_SPACE ? kKeyWhite : kKeyCyan;
  case kPanelSwitch:
    return kKeyRed;
  case kDeadKey:
    if (!ctrl)
      return kKeyRed;
    [[fallthrough]];
  default: {
    const WCHAR character = ctrl ? KeyLetter(key) : (entry.label != nullptr ? entry.label[0] : 0);
    return CharacterColour(character);
  }
  }
}

void CKeyboardPanel::DrawCornerMarks(HDC dc, int x, int y, int dx, int dy, bool highlighted) {
  HPEN first = highlighted ? WhitePen() : BlackPen();
  HPEN second = GreyPen();
  HGDIOBJ previous = SelectObject(dc, first);
  for (int k = 2; k >= 1; --k) {
    SelectObject(dc, k == 2 ? first : second);
    const int reach = 3 * k + 1;
    const int inner = k == 2 ? 4 : 2;
    Line(dc, x, y, x + dx * reach, y);
    Line(dc, x, y, x, y + dy * reach);
    Line(dc, x + dx, y, x + dx, y + dy * inner);
    Line(dc, x, y + dy, x + dx * inner, y + dy);
  }
  SelectObject(dc, previous);
}

void CKeyboardPanel::DrawFrameTexture(HDC dc, const RECT& box, bool highlighted) {
  HBITMAP frame = Picture(IDB_FRAME);
  if (frame == nullptr)
    return;
  const int width = std::min<int>(box.right - box.left, kFrameWidth);
  const int height = std::min<int>(box.bottom - box.top, kFrameHeight);
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ previous = SelectObject(source, frame);
  BitBlt(dc, box.right - width, box.bottom - height, width, height, source, kFrameWidth - width,
         kFrameHeight - height, highlighted ? NOTSRCCOPY : SRCAND);
  SelectObject(source, previous);
  DeleteDC(source);
}

void CKeyboardPanel::DrawKey(HDC dc, int key, bool shift, bool alt, bool caps, bool ctrl, bool withDeadKey,
                             bool pressed, bool highlighted) {
  RECT r{};
  GetKeyRect(r, key);
  const KeyDef& entry = KeyDefAt(key, shift, alt, caps);
  const bool large = Large();
  SetBkColor(dc, KeyColour(entry, key, ctrl));
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
  const int savedMode = GetBkMode(dc);
  if (large && !Empty(r)) {
    DrawFrameTexture(dc, r, highlighted);
    DrawCornerMarks(dc, r.left, r.top, 1, 1, highlighted);
    DrawCornerMarks(dc, r.left, r.bottom - 1, 1, -1, highlighted);
    DrawCornerMarks(dc, r.right - 1, r.top, -1, 1, highlighted);
    HGDIOBJ previous = SelectObject(dc, highlighted ? WhitePen() : BlackPen());
    Line(dc, r.left, r.bottom - 5, r.left, r.top + 5);
    Line(dc, r.left + 5, r.top, r.right - 5, r.top);
    SelectObject(dc, GreyPen());
    const POINT outline[] = {{r.right, r.top - 1}, {r.right, r.bottom}, {r.left - 1, r.bottom},
                             {r.left - 1, r.top - 1}, {r.right, r.top - 1}};
    Polyline(dc, outline, 5);
    SelectObject(dc, previous);
    SetBkMode(dc, TRANSPARENT);
  }
  if (!Empty(r)) {
    const UINT face = SpecialKeyGlyph(key, shift, alt, caps, ctrl);
    const DWORD faceRop = highlighted ? (large ? MERGEPAINT : NOTSRCCOPY) : SRCAND;
    if (face != 0) {
      DrawCentred(dc, face, r, faceRop);
    } else if (entry.kind == kTextKey || entry.kind == kDeadKey) {
      WCHAR text[10] = {};
      if (ctrl) {
        text[0] = KeyLetter(key);
      } else if (withDeadKey) {
        KeyLabel(key, shift, alt, caps, text, 10);
      } else if (entry.label != nullptr) {
        for (int i = 0; i < 9 && entry.label[i] != 0; ++i)
          text[i] = entry.label[i];
      }
      DrawTextFace(dc, text, r, highlighted);
    } else if (entry.kind == kPanelSwitch) {
      CKeyboardModule& module = TheKeyboardModule();
      CPanelBase* named = module.GetPanelCount() == 2 ? module.GetPanel(module.NextPanelIndex()) : this;
      DrawTextFace(dc, named->GetName(), r, highlighted);
    } else if (entry.kind == kVirtualKey) {
      const KeyDef& current = CurrentKeyDef(key);
      if (current.kind == kVirtualKey && current.virtualKey == VK_SPACE && m_deadAccent != 0 && !ctrl) {
        const WCHAR accent[2] = {m_deadAccent, 0};
        DrawTextFace(dc, accent, r, highlighted);
      }
    }
  }
  SetBkMode(dc, savedMode);
  if (pressed)
    PatBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, DSTINVERT);
}

HBITMAP CKeyboardPanel::RenderStateBitmap(HDC dc, bool shift, bool alt, bool caps, bool ctrl) {
  const int width = GetWidth();
  const int height = GetHeight();
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
  if (bitmap == nullptr)
    return nullptr;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ previousBitmap = SelectObject(memory, bitmap);
  HGDIOBJ previousFont = SelectObject(memory, m_labelFont);
  PatBlt(memory, 0, 0, width, height, BLACKNESS);
  for (int key = 0; key < GetKeyCount(); ++key)
    DrawKey(memory, key, shift, alt, caps, ctrl, false, false, false);
  SelectObject(memory, previousFont);
  SelectObject(memory, previousBitmap);
  DeleteDC(memory);
  return bitmap;
}

void CKeyboardPanel::Paint(HDC dc, const PAINTSTRUCT& paint) {
  RECT client{};
  GetClientRect(TheKeyboardModule().Window(), &client);
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP canvas = CreateCompatibleBitmap(dc, client.right, client.bottom);
  HGDIOBJ previousBitmap = SelectObject(memory, canvas);
  HGDIOBJ previousFont = SelectObject(memory, m_labelFont);
  const int index = m_ctrl ? 8 : StateIndex(m_shift, m_alt, m_caps);
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (m_pictures[index] == nullptr)
      m_pictures[index] = RenderStateBitmap(memory, m_shift, m_alt, m_caps, m_ctrl);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ previous = m_pictures[index] != nullptr ? SelectObject(source, m_pictures[index]) : nullptr;
    if (previous != nullptr) {
      BitBlt(memory, 0, 0, client.right, client.bottom, source, 0, 0, SRCCOPY);
      SelectObject(source, previous);
      DeleteDC(source);
      break;
    }
    DeleteDC(source);
    if (m_pictures[index] != nullptr)
      DeleteObject(m_pictures[index]);
    m_pictures[index] = nullptr;
  }
  const int pressed = GetPressedKey();
  for (int key = 0; key < GetKeyCount(); ++key) {
    const bool highlighted = (m_shift && IsShiftKey(key)) || (m_alt && IsAltKey(key)) ||
                             (m_caps && IsCapsKey(key)) || (m_ctrl && IsCtrlKey(key));
    const bool isPressed = pressed >= 0 && IsSameKey(pressed, key);
    const KeyDef& current = CurrentKeyDef(key);
    bool redraw = isPressed || highlighted || (current.kind == kVirtualKey && current.virtualKey == VK_SPACE);
    int position = 0;
    if (!redraw && m_deadAccent != 0 && current.label != nullptr && current.label[0] != 0 &&
        InLetters(m_deadBase, current.label[0], position))
      redraw = true;
    if (redraw)
      DrawKey(memory, key, m_shift, m_alt, m_caps, m_ctrl, true, isPressed, highlighted);
  }
  const RECT& area = paint.rcPaint;
  BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, memory, area.left, area.top,
         SRCCOPY);
  SelectObject(memory, previousFont);
  SelectObject(memory, previousBitmap);
  DeleteObject(canvas);
  DeleteDC(memory);
}

// --- Pen input ---

int CKeyboardPanel::GetPressedKey() {
  const int a = HitTest(m_down.x, m_down.y);
  if (a < 0)
    return -1;
  const int b = HitTest(m_current.x, m_current.y);
  if (IsSameKey(a, b))
    return a;
  RECT r{};
  GetKeyRect(r, a);
  r.left -= kHoldTolerance;
  r.right += kHoldTolerance;
  r.bottom += kHoldTolerance;
  r.top = INT32_MIN;
  return Contains(r, m_current.x, m_current.y) ? a : -1;
}

void CKeyboardPanel::OnPenDown(int x, int y) {
  CKeyboardModule& module = TheKeyboardModule();
  SetCapture(module.Window());
  m_down = m_current = m_previousDown = POINT{x, y};
  InvalidateRect(module.Window(), nullptr, FALSE);
  if (module.GetSettings().m_repeat.Get())
    SetTimer(module.Window(), kFirstRepeatTimer, module.GetSettings().RepeatDelayMs(), nullptr);
}

void CKeyboardPanel::OnPenMove(int x, int y) {
  m_current = POINT{x, y};
  InvalidateRect(TheKeyboardModule().Window(), nullptr, FALSE);
}

void CKeyboardPanel::OnPenUp(int x, int y) {
  if (m_doubleTap) {
    m_doubleTap = false;
    return;
  }
  CKeyboardModule& module = TheKeyboardModule();
  ReleaseCapture();
  const int key = GetPressedKey();
  m_current = POINT{-1, -1};
  const int dx = std::abs(m_down.x - x);
  const int dy = std::abs(m_down.y - y);
  if (key < 0) {
    if (dx > dy && dx > kStrokeThreshold) {
      if (x > m_down.x)
        GestureSpace();
      else
        GestureBackspace();
    } else if (dy > dx && y - m_down.y > kStrokeThreshold) {
      GestureEnter();
    }
  } else {
    if (!m_repeated)
      PressKey(key, m_down.y - y > kStrokeThreshold);
    ToggleModifier();
    m_repeated = false;
  }
  if (HWND window = module.Window()) {
    KillTimer(window, kFirstRepeatTimer);
    KillTimer(window, kRepeatTimer);
    InvalidateRect(window, nullptr, FALSE);
  }
  m_down = POINT{-1, -1};
}

void CKeyboardPanel::OnDoubleTap(int x, int y) {
  m_doubleTap = true;
  const int key = HitTest(x, y);
  const int previous = HitTest(m_previousDown.x, m_previousDown.y);
  if (key >= 0 && IsSameKey(key, previous)) {
    if (m_shift && IsShiftKey(key)) {
      m_shiftLocked = true;
      return;
    }
    if (m_ctrl && IsCtrlKey(key)) {
      m_ctrlLocked = true;
      return;
    }
    if (m_alt && IsAltKey(key)) {
      m_altLocked = true;
      return;
    }
  }
  m_doubleTap = false;
  m_previousDown = POINT{x, y};
  OnPenDown(x, y);
}

void CKeyboardPanel::OnTimer(UINT_PTR id) {
  HWND window = TheKeyboardModule().Window();
  if (id == kFirstRepeatTimer) {
    const int key = GetPressedKey();
    if (key >= 0) {
      PressKey(key, false);
      m_repeated = true;
      SetTimer(window, kRepeatTimer, TheKeyboardModule().GetSettings().RepeatRateMs(), nullptr);
    }
    KillTimer(window, kFirstRepeatTimer);
  } else if (id == kRepeatTimer) {
    const int key = GetPressedKey();
    if (key < 0) {
      KillTimer(window, kRepeatTimer);
    } else {
      PressKey(key, false);
      m_repeated = true;
    }
  }
}

// --- Key output ---

void CKeyboardPanel::ClearDeadKey() {
  m_deadAccent = 0;
  m_deadBase = nullptr;
  m_deadAccented = nullptr;
}

void CKeyboardPanel::PressKey(int key, bool upwardStroke) {
  CKeyboardModule& module = TheKeyboardModule();
  m_lastKey = key;
  const bool shift = upwardStroke ? true : m_shift;
  const bool caps = upwardStroke ? false : m_caps;
  m_lastEntry = KeyDefAt(key, shift, m_alt, caps);
  const KeyDef& entry = m_lastEntry;
  const UINT modifiers = CKeyboardModule::ModifierFlags(m_shift, m_alt, m_caps, m_ctrl);
  auto sendLetter = [&]() {
    const BYTE letter = static_cast<BYTE>(KeyLetter(key));
    if (m_shift)
      module.SendVirtualKey(VK_SHIFT, KEYEVENTF_KEYUP);
    module.SendVirtualKey(letter, 0);
    module.SendVirtualKey(letter, KEYEVENTF_KEYUP);
    if (m_shift)
      module.SendVirtualKey(VK_SHIFT, 0);
  };
  switch (entry.kind) {
  case kVirtualKey:
    if (IsCapsKey(key) || IsShiftKey(key) || IsAltKey(key) || IsCtrlKey(key))
      break;
    if (entry.virtualKey == VK_SPACE && m_deadAccent != 0) {
      module.SendKey(m_deadAccent, false, false, false, false);
    } else if (entry.virtualKey == VK_DELETE) {
      module.SendBareKey(VK_DELETE, 0);
    } else if (entry.virtualKey == VK_LEFT || entry.virtualKey == VK_RIGHT || entry.virtualKey == VK_UP ||
               entry.virtualKey == VK_DOWN) {
      module.SendBareKey(static_cast<UINT>(entry.virtualKey), modifiers);
    } else {
      module.SendCodeKey(static_cast<UINT>(entry.virtualKey), modifiers);
    }
    break;
  case kDeadKey:
    if (m_ctrl) {
      sendLetter();
    } else if (entry.label != nullptr && m_deadAccent == entry.label[0]) {
      ClearDeadKey();
    } else if (entry.label != nullptr) {
      m_deadAccent = entry.label[0];
      m_deadBase = entry.baseLetters;
      m_deadAccented = entry.accentedLetters;
    }
    break;
  case kTextKey:
    if (m_ctrl) {
      sendLetter();
    } else {
      WCHAR text[10] = {};
      const bool combined = KeyLabel(key, shift, m_alt, caps, text, 10);
      if (!combined && m_deadAccent != 0) {
        module.SendKey(m_deadAccent, false, false, false, false);
        ClearDeadKey();
      }
      module.SendText(text, shift, false, caps, m_ctrl);
    }
    break;
  default:
    break;
  }
  AfterKey();
}

void CKeyboardPanel::ToggleModifier() {
  CKeyboardModule& module = TheKeyboardModule();
  const KeyDef& entry = m_lastEntry;
  const int key = m_lastKey;
  auto toggle = [&](bool& flag, bool& locked, BYTE virtualKey) {
    flag = !flag;
    module.SendVirtualKey(virtualKey, flag ? 0 : KEYEVENTF_KEYUP);
    if (!flag)
      locked = false;
  };
  switch (entry.kind) {
  case kTextKey:
    ClearDeadKey();
    ReleaseModifiers(false);
    break;
  case kVirtualKey:
    if (IsCapsKey(key)) {
      m_caps = !m_caps;
      module.SendVirtualKey(static_cast<BYTE>(entry.virtualKey), 0);
      module.SendVirtualKey(static_cast<BYTE>(entry.virtualKey), KEYEVENTF_KEYUP);
    } else if (IsShiftKey(key)) {
      toggle(m_shift, m_shiftLocked, VK_SHIFT);
    } else if (IsAltKey(key)) {
      toggle(m_alt, m_altLocked, VK_MENU);
    } else if (IsCtrlKey(key)) {
      toggle(m_ctrl, m_ctrlLocked, VK_CONTROL);
    } else {
      if (entry.virtualKey == VK_SPACE)
        ClearDeadKey();
      ReleaseModifiers(false);
    }
    break;
  case kDeadKey:
    ReleaseModifiers(false);
    break;
  case kPanelSwitch:
    module.SwitchPanel();
    break;
  default:
    break;
  }
  AfterKey();
  if (HWND window = module.Window())
    InvalidateRect(window, nullptr, FALSE);
}

void CKeyboardPanel::ReleaseModifiers(bool clearLocks) {
  CKeyboardModule& module = TheKeyboardModule();
  if (clearLocks) {
    m_shiftLocked = false;
    m_altLocked = false;
    m_ctrlLocked = false;
  }
  auto release = [&](bool& flag, bool locked, BYTE virtualKey) {
    if (flag && !locked) {
      flag = false;
      module.SendVirtualKey(virtualKey, KEYEVENTF_KEYUP);
    }
  };
  release(m_shift, m_shiftLocked, VK_SHIFT);
  release(m_ctrl, m_ctrlLocked, VK_CONTROL);
  release(m_alt, m_altLocked, VK_MENU);
  AfterKey();
}

void CKeyboardPanel::GestureSpace() {
  TheKeyboardModule().SendCodeKey(VK_SPACE, 0);
  AfterKey();
}

void CKeyboardPanel::GestureBackspace() {
  TheKeyboardModule().SendCodeKey(VK_BACK, 0);
  AfterKey();
}

void CKeyboardPanel::GestureEnter() {
  TheKeyboardModule().SendCodeKey(VK_RETURN, 0);
  AfterKey();
}

// --- Activation ---

void CKeyboardPanel::Deselect() {
  ClearDeadKey();
  ReleaseModifiers(true);
}

void CKeyboardPanel::Hiding() {
  ReleaseModifiers(false);
  CKeyboardModule& module = TheKeyboardModule();
  if (m_shift)
    module.SendVirtualKey(VK_SHIFT, KEYEVENTF_KEYUP);
  if (m_ctrl)
    module.SendVirtualKey(VK_CONTROL, KEYEVENTF_KEYUP);
  if (m_alt)
    module.SendVirtualKey(VK_MENU, KEYEVENTF_KEYUP);
  AfterKey();
}

void CKeyboardPanel::Showing() {
  CKeyboardModule& module = TheKeyboardModule();
  if (m_shift)
    module.SendVirtualKey(VK_SHIFT, 0);
  if (m_ctrl)
    module.SendVirtualKey(VK_CONTROL, 0);
  if (m_alt)
    module.SendVirtualKey(VK_MENU, 0);
  AfterKey();
}
