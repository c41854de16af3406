// The keyboard's constant tables: the key entries of both layouts in their
// eight modifier states, the key rectangles, the key letters, the label
// glyphs and the key colours. The tables themselves are the data files of
// keyboard/tables/.
#pragma once

#include "platform/Types.h"

inline constexpr int kKeyCount = 61;
inline constexpr int kStateCount = 8;

enum EKeyKind : int32_t {
  kTextKey = 0,
  kVirtualKey = 1,
  kDeadKey = 2,
  kPanelSwitch = 3,
};

// One entry of a key table. For a text or dead key the label (and for a
// text key the text it sends); for a dead key the letters its accent
// combines with and the accented letter of each, at the same positions.
struct KeyDef {
  int32_t kind;
  int32_t virtualKey;
  const char16_t* label;
  const char16_t* baseLetters;
  const char16_t* accentedLetters;
};

// Modifier state index of a key table: Shift 1 + Alt 2 + Caps 4.
constexpr int StateIndex(bool shift, bool alt, bool caps) {
  return (shift ? 1 : 0) + (alt ? 2 : 0) + (caps ? 4 : 0);
}

using KeyTable = const KeyDef (*)[kKeyCount];
// The tables of the Spanish and the US English panel, [state][key].
const KeyDef (&EsKeyTable())[kStateCount][kKeyCount];
const KeyDef (&EnKeyTable())[kStateCount][kKeyCount];

// The key's rectangle in the 240 x 81 panel (right and bottom exclusive).
RECT EsKeyRect(int key);
RECT EnKeyRect(int key);

// The key's position on a US keyboard, sent and shown while Ctrl is on;
// 0 for an index outside the keys.
WCHAR KeyLetterAt(int key);

// The bitmap ids of a one-character label drawn from a picture (normal and
// large screen); false for every other label.
bool FindLabelGlyph(WCHAR character, UINT& normalId, UINT& largeId);

// The key colours of the coloured keyboard (COLORREF).
inline constexpr COLORREF kKeyWhite = 0xFFFFFF;
inline constexpr COLORREF kKeyCyan = 0xFFFF7F;
inline constexpr COLORREF kKeyRed = 0x7F7FFF;
inline constexpr COLORREF kKeyGreen = 0x7FFF7F;
inline constexpr COLORREF kKeyYellow = 0x7FFFFF;
// The colour of a text or dead key by its character: digits green,
// punctuation and signs yellow, anything else white.
COLORREF CharacterColour(WCHAR character);
