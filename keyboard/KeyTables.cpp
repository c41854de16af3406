#include "keyboard/KeyTables.h"

#include <iterator>

#include "platform/backend/InputTranslation.h"

// Caps Lock, which the screens do not send.
inline constexpr BYTE VK_CAPITAL = 0x14;

namespace {

constexpr char16_t kNone[] = u"";

#define TEXT(label) KeyDef{kTextKey, 0, label, kNone, kNone},
#define VKEY(code) KeyDef{kVirtualKey, code, nullptr, kNone, kNone},
#define DEAD(accent, base, accented) KeyDef{kDeadKey, 0, accent, base, accented},
#define SWITCH KeyDef{kPanelSwitch, 0, nullptr, kNone, kNone},
#define STATE(n) constexpr KeyDef kState##n[] = {
#define END_STATE(n) \
  }                  \
  ;                  \
  static_assert(std::size(kState##n) == kKeyCount, "every state has one entry per key");

namespace es {
#include "keyboard/tables/EsKeys.def"
constexpr const KeyDef* kStates[kStateCount] = {kState0, kState1, kState2, kState3,
                                                kState4, kState5, kState6, kState7};
}  // namespace es

namespace en {
#include "keyboard/tables/EnKeys.def"
constexpr const KeyDef* kStates[kStateCount] = {kState0, kState1, kState2, kState3,
                                                kState4, kState5, kState6, kState7};
}  // namespace en

#undef TEXT
#undef VKEY
#undef DEAD
#undef SWITCH
#undef STATE
#undef END_STATE

// The tables as [state][key] arrays.
struct SKeyTable {
  KeyDef keys[kStateCount][kKeyCount];
};
constexpr SKeyTable MakeTable(const KeyDef* const (&states)[kStateCount]) {
  SKeyTable table{};
  for (int state = 0; state < kStateCount; ++state)
    for (int key = 0; key < kKeyCount; ++key)
      table.keys[state][key] = states[state][key];
  return table;
}
constexpr SKeyTable kEsTable = MakeTable(es::kStates);
constexpr SKeyTable kEnTable = MakeTable(en::kStates);

struct SKeyRects {
  RECT es;
  RECT en;
};
#define BOX(left, top, right, bottom) RECT{left, top, right, bottom}
#define RECTS(es, en) SKeyRects{BOX es, BOX en},
constexpr SKeyRects kKeyRects[] = {
#include "keyboard/tables/KeyRects.def"
};
#undef BOX
#undef RECTS
static_assert(std::size(kKeyRects) == kKeyCount, "one rectangle per key");

struct SLabelGlyph {
  WCHAR character;
  UINT normalId;
  UINT largeId;
};
#define GLYPH(character, normal, large) SLabelGlyph{character, normal, large},
constexpr SLabelGlyph kLabelGlyphs[] = {
#include "keyboard/tables/LabelGlyphs.def"
};
#undef GLYPH

constexpr char kKeyLetters[] = "`1234567890-=  QWERTYUIOP[] ASDFGHJKL;'  ZXCVBNM,./   \\      ";
static_assert(sizeof(kKeyLetters) - 1 == kKeyCount, "one letter per key");

// Signs that the coloured keyboard shows in yellow beside ASCII punctuation.
constexpr WCHAR kYellowSigns[] = {0x00A3, 0x00A4, 0x20AC, 0x00BD, 0x00A7, 0x2116, 0x02C7, 0x02D8, 0x00B0, 0x02DB,
                                  0x00B7, 0x00B4, 0x02DD, 0x00A8, 0x00B8, 0x00F7, 0x00D7, 0x00B2, 0x00B3, 0x00B6,
                                  0x00A6, 0x00B1, 0x00AE, 0x00AB, 0x00BB, 0x00AC, 0x00A9, 0x00AD, 0x060C, 0x061B,
                                  0x061F, 0x2013, 0x2014, 0x2019, 0x2166, 0x20AA, 0x0589, 0x058A};

}  // namespace

const KeyDef (&EsKeyTable())[kStateCount][kKeyCount] { return kEsTable.keys; }
const KeyDef (&EnKeyTable())[kStateCount][kKeyCount] { return kEnTable.keys; }

RECT EsKeyRect(int key) { return key >= 0 && key < kKeyCount ? kKeyRects[key].es : RECT{}; }
RECT EnKeyRect(int key) { return key >= 0 && key < kKeyCount ? kKeyRects[key].en : RECT{}; }

WCHAR KeyLetterAt(int key) {
  return key >= 0 && key < kKeyCount ? static_cast<WCHAR>(kKeyLetters[key]) : 0;
}

bool FindLabelGlyph(WCHAR character, UINT& normalId, UINT& largeId) {
  for (const SLabelGlyph& glyph : kLabelGlyphs) {
    if (glyph.character == character) {
      normalId = glyph.normalId;
      largeId = glyph.largeId;
      return true;
    }
  }
  return false;
}

COLORREF CharacterColour(WCHAR character) {
  if ((character >= u'0' && character <= u'9') || (character >= 0x0660 && character <= 0x0669))
    return kKeyGreen;
  const bool letter = (character >= u'A' && character <= u'Z') || (character >= u'a' && character <= u'z');
  if (character >= 1 && character <= 127 && !letter)
    return kKeyYellow;
  if (character >= 0x0559 && character <= 0x055F)
    return kKeyYellow;
  for (WCHAR sign : kYellowSigns) {
    if (sign == character)
      return kKeyYellow;
  }
  return kKeyWhite;
}
