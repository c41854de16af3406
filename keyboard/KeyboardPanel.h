// A keyboard panel: one layout that the keyboard window shows, with its key
// geometry, its key table in eight modifier states, its own modifiers and
// pending dead key, the pictures of its keys cached per modifier state,
// and what the pen does on it.
#pragma once

#include <map>

#include "keyboard/KeyTables.h"
#include "platform/Types.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

// The interface the keyboard module uses.
class CPanelBase {
public:
  virtual void Initialise() {}
  virtual ~CPanelBase() = default;
  virtual void Paint(HDC dc, const PAINTSTRUCT& paint) = 0;
  virtual LPCWSTR GetName() = 0;
  virtual void DropBitmaps() = 0;
  virtual void OnPenDown(int x, int y) = 0;
  virtual void OnPenUp(int x, int y) = 0;
  virtual void OnDoubleTap(int x, int y) = 0;
  virtual void OnPenMove(int x, int y) = 0;
  virtual void OnTimer(UINT_PTR id) = 0;
  virtual int GetWidth() = 0;
  virtual int GetHeight() = 0;
  virtual void Select() {}
  virtual void Deselect() {}
  virtual void Showing() {}
  virtual void Hiding() {}
};

inline constexpr UINT_PTR kFirstRepeatTimer = 1;
inline constexpr UINT_PTR kRepeatTimer = 2;
inline constexpr UINT kAfterKeyMessage = 0x10E;

class CKeyboardPanel : public CPanelBase {
public:
  CKeyboardPanel() = default;
  ~CKeyboardPanel() override;
  CKeyboardPanel(const CKeyboardPanel&) = delete;
  CKeyboardPanel& operator=(const CKeyboardPanel&) = delete;

  void Initialise() override;
  void Paint(HDC dc, const PAINTSTRUCT& paint) override;
  void DropBitmaps() override;
  void OnPenDown(int x, int y) override;
  void OnPenUp(int x, int y) override;
  void OnDoubleTap(int x, int y) override;
  void OnPenMove(int x, int y) override;
  void OnTimer(UINT_PTR id) override;
  int GetWidth() override;
  int GetHeight() override;
  void Select() override {}
  void Deselect() override;
  void Showing() override;
  void Hiding() override;

  virtual HBITMAP RenderStateBitmap(HDC dc, bool shift, bool alt, bool caps, bool ctrl);
  virtual bool IsSameKey(int a, int b) { return a == b; }
  virtual void CreateLabelFont();
  virtual int GetKeyCount() = 0;
  virtual void GetKeyRect(RECT& out, int key) = 0;
  virtual int HitTest(int x, int y);
  virtual void GestureSpace();
  virtual void GestureBackspace();
  virtual void GestureEnter();
  virtual void DrawKey(HDC dc, int key, bool shift, bool alt, bool caps, bool ctrl, bool withDeadKey, bool pressed,
                       bool highlighted);
  virtual bool KeyLabel(int key, bool shift, bool alt, bool caps, WCHAR* out, int capacity);
  virtual WCHAR KeyLetter(int key) = 0;
  virtual bool IsCapsKey(int key) = 0;
  virtual bool IsShiftKey(int key) = 0;
  virtual bool IsAltKey(int key) = 0;
  virtual bool IsCtrlKey(int key) = 0;
  virtual UINT SpecialKeyGlyph(int key, bool shift, bool alt, bool caps, bool ctrl) = 0;
  virtual UINT GlyphForLabel(LPCWSTR text);
  virtual LPCWSTR LabelFace() { return nullptr; }
  virtual int GetPressedKey();
  virtual void PressKey(int key, bool upwardStroke);
  virtual void ToggleModifier();
  virtual const KeyDef& KeyDefAt(int key, bool shift, bool alt, bool caps) = 0;

  const KeyDef& CurrentKeyDef(int key) { return KeyDefAt(key, m_shift, m_alt, m_caps); }
  void ReleaseModifiers(bool clearLocks);
  void ClearDeadKey();

  // The state, for the module and for tests of the library.
  bool ShiftOn() const { return m_shift; }
  bool CapsOn() const { return m_caps; }
  bool AltOn() const { return m_alt; }
  bool CtrlOn() const { return m_ctrl; }
  bool ShiftLocked() const { return m_shiftLocked; }
  WCHAR PendingAccent() const { return m_deadAccent; }

protected:
  // The bitmap resource of the library, loaded on first use and kept;
  // null when it cannot be loaded.
  HBITMAP Picture(UINT id);
  // Draws a bitmap centred in r with the raster operation; false when it
  // cannot be loaded.
  bool DrawCentred(HDC dc, UINT id, const RECT& r, DWORD rop);
  void DrawTextFace(HDC dc, LPCWSTR text, const RECT& r, bool highlighted);
  void DrawFrameTexture(HDC dc, const RECT& box, bool highlighted);
  void DrawCornerMarks(HDC dc, int x, int y, int dx, int dy, bool highlighted);
  COLORREF KeyColour(const KeyDef& entry, int key, bool ctrl);
  // The panel's pens, made on first use: black, white and the frame grey.
  HPEN BlackPen();
  HPEN WhitePen();
  HPEN GreyPen();
  bool Large() const;

  HFONT m_labelFont = nullptr;
  POINT m_down{-1, -1};
  POINT m_current{-1, -1};
  POINT m_previousDown{-1, -1};
  WCHAR m_deadAccent = 0;
  const char16_t* m_deadBase = nullptr;
  const char16_t* m_deadAccented = nullptr;
  HBITMAP m_pictures[9] = {};
  bool m_caps = false;
  bool m_shift = false;
  bool m_alt = false;
  bool m_ctrl = false;
  bool m_shiftLocked = false;
  bool m_altLocked = false;
  bool m_ctrlLocked = false;
  bool m_doubleTap = false;
  bool m_repeated = false;
  int m_lastKey = -1;
  KeyDef m_lastEntry{};
  std::map<UINT, HBITMAP> m_loaded;
  HPEN m_pens[3] = {};  // pictures of the library by id (null: not there)
};
