// The two layouts (key geometry and key rules) and the two panels (key
// table, name and label face) of the keyboard.
#pragma once

#include "keyboard/KeyboardPanel.h"

class CEsLayoutPanel : public CKeyboardPanel {
public:
  int GetKeyCount() override { return kKeyCount; }
  void GetKeyRect(RECT& out, int key) override;
  WCHAR KeyLetter(int key) override { return KeyLetterAt(key); }
  bool IsCapsKey(int key) override { return key == 27; }
  bool IsShiftKey(int key) override { return key == 40; }
  bool IsAltKey(int key) override { return key == 56; }
  bool IsCtrlKey(int key) override { return key == 52; }
  UINT SpecialKeyGlyph(int key, bool shift, bool alt, bool caps, bool ctrl) override;
};

class CEnLayoutPanel : public CKeyboardPanel {
public:
  int GetKeyCount() override { return kKeyCount; }
  void GetKeyRect(RECT& out, int key) override;
  WCHAR KeyLetter(int key) override { return KeyLetterAt(key); }
  bool IsCapsKey(int key) override { return key == 27; }
  bool IsShiftKey(int key) override { return key == 40; }
  bool IsAltKey(int) override { return false; }
  bool IsCtrlKey(int key) override { return key == 52; }
  UINT SpecialKeyGlyph(int key, bool shift, bool alt, bool caps, bool ctrl) override;
  bool IsSameKey(int a, int b) override;
  // The L-shaped Enter key of large screens.
  void DrawKey(HDC dc, int key, bool shift, bool alt, bool caps, bool ctrl, bool withDeadKey, bool pressed,
               bool highlighted) override;
  virtual int EnterUpperKey() { return 39; }
  virtual int EnterLowerKey() { return 51; }
};

class CEsPanel final : public CEsLayoutPanel {
public:
  LPCWSTR GetName() override { return u"Es"; }
  const KeyDef& KeyDefAt(int key, bool shift, bool alt, bool caps) override;
};

class CEnPanel final : public CEnLayoutPanel {
public:
  LPCWSTR GetName() override { return u"En"; }
  const KeyDef& KeyDefAt(int key, bool shift, bool alt, bool caps) override;
  LPCWSTR LabelFace() override { return u"Tahoma"; }
};

// The special-key faces (bitmap ids) of both layouts.
UINT SpecialKeyFace(int key, bool backspace, bool large);
