// How device input becomes key strokes and pointer actions: one table used
// by every backend (text typed into the headless screen, keys and text from
// an X display), so both feed the window layer the same messages.
#pragma once

#include "platform/Types.h"
#include "platform/backend/Backend.h"

#include <string>

// Virtual keys.
inline constexpr BYTE VK_LBUTTON = 0x01;
inline constexpr BYTE VK_BACK = 0x08;
inline constexpr BYTE VK_TAB = 0x09;
inline constexpr BYTE VK_RETURN = 0x0D;
inline constexpr BYTE VK_SHIFT = 0x10;
inline constexpr BYTE VK_CONTROL = 0x11;
inline constexpr BYTE VK_MENU = 0x12;
inline constexpr BYTE VK_ESCAPE = 0x1B;
inline constexpr BYTE VK_SPACE = 0x20;
inline constexpr BYTE VK_PRIOR = 0x21;
inline constexpr BYTE VK_NEXT = 0x22;
inline constexpr BYTE VK_END = 0x23;
inline constexpr BYTE VK_HOME = 0x24;
inline constexpr BYTE VK_LEFT = 0x25;
inline constexpr BYTE VK_UP = 0x26;
inline constexpr BYTE VK_RIGHT = 0x27;
inline constexpr BYTE VK_DOWN = 0x28;
inline constexpr BYTE VK_INSERT = 0x2D;
inline constexpr BYTE VK_DELETE = 0x2E;
inline constexpr BYTE VK_F1 = 0x70;
inline constexpr BYTE VK_OEM_1 = 0xBA;       // ; :
inline constexpr BYTE VK_OEM_PLUS = 0xBB;    // = +
inline constexpr BYTE VK_OEM_COMMA = 0xBC;   // , <
inline constexpr BYTE VK_OEM_MINUS = 0xBD;   // - _
inline constexpr BYTE VK_OEM_PERIOD = 0xBE;  // . >
inline constexpr BYTE VK_OEM_2 = 0xBF;       // / ?
inline constexpr BYTE VK_OEM_3 = 0xC0;       // ` ~
inline constexpr BYTE VK_OEM_4 = 0xDB;       // [ {
inline constexpr BYTE VK_OEM_5 = 0xDC;       // \ |
inline constexpr BYTE VK_OEM_6 = 0xDD;       // ] }
inline constexpr BYTE VK_OEM_7 = 0xDE;       // ' "
// A key stroke that carries a character the keyboard has no key for.
inline constexpr BYTE VK_PACKET = 0xE7;

struct SKeyStroke {
  BYTE virtualKey = 0;
  bool shift = false;
  WCHAR character = 0;  // what the stroke types
};

// The stroke that types the character on the device's (US) layout; a
// character without a key is a VK_PACKET stroke carrying it.
SKeyStroke KeyStrokeFor(WCHAR character);
// The character a key types with the shift state (0 for keys that type
// none): what TranslateMessage makes of a key that came without one.
WCHAR CharacterForKey(BYTE virtualKey, bool shift);
// A key's name in scripts ("ENTER", "BACK", "TAB", "ESC", "LEFT", "RIGHT",
// "UP", "DOWN", "HOME", "END", "DELETE", "SHIFT", "CTRL", "F1"...); 0 when
// unknown.
BYTE VirtualKeyNamed(const std::string& name);

// Types the text into the window system: each character a stroke (down and
// up, with shift around it when needed).
void TypeText(CWindowSystem& system, const std::u16string& text);
// A key down and up (no character: TranslateMessage makes it).
void PressKey(CWindowSystem& system, BYTE virtualKey);
