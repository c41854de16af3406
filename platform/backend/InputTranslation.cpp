#include "platform/backend/InputTranslation.h"

#include <cstring>

namespace {

struct SPunctuation {
  WCHAR plain;
  WCHAR shifted;
  BYTE key;
};
constexpr SPunctuation kPunctuation[] = {
    {u';', u':', VK_OEM_1}, {u'=', u'+', VK_OEM_PLUS},   {u',', u'<', VK_OEM_COMMA}, {u'-', u'_', VK_OEM_MINUS},
    {u'.', u'>', VK_OEM_PERIOD}, {u'/', u'?', VK_OEM_2}, {u'`', u'~', VK_OEM_3},     {u'[', u'{', VK_OEM_4},
    {u'\\', u'|', VK_OEM_5}, {u']', u'}', VK_OEM_6},     {u'\'', u'"', VK_OEM_7},
};
constexpr char16_t kShiftedDigits[] = u")!@#$%^&*(";

struct SNamedKey {
  const char* name;
  BYTE key;
};
constexpr SNamedKey kNamedKeys[] = {
    {"ENTER", VK_RETURN}, {"BACK", VK_BACK},   {"TAB", VK_TAB},       {"ESC", VK_ESCAPE},   {"SPACE", VK_SPACE},
    {"LEFT", VK_LEFT},    {"RIGHT", VK_RIGHT}, {"UP", VK_UP},         {"DOWN", VK_DOWN},    {"HOME", VK_HOME},
    {"END", VK_END},      {"PGUP", VK_PRIOR},  {"PGDN", VK_NEXT},     {"DELETE", VK_DELETE}, {"INSERT", VK_INSERT},
    {"SHIFT", VK_SHIFT},  {"CTRL", VK_CONTROL}, {"ALT", VK_MENU},     {"F1", VK_F1},
};

}  // namespace

SKeyStroke KeyStrokeFor(WCHAR character) {
  SKeyStroke stroke;
  stroke.character = character;
  if (character >= u'a' && character <= u'z') {
    stroke.virtualKey = static_cast<BYTE>(character - u'a' + 'A');
  } else if (character >= u'A' && character <= u'Z') {
    stroke.virtualKey = static_cast<BYTE>(character);
    stroke.shift = true;
  } else if (character >= u'0' && character <= u'9') {
    stroke.virtualKey = static_cast<BYTE>(character);
  } else if (character == u' ') {
    stroke.virtualKey = VK_SPACE;
  } else if (character == u'\r' || character == u'\n') {
    stroke.virtualKey = VK_RETURN;
    stroke.character = u'\r';
  } else if (character == u'\t') {
    stroke.virtualKey = VK_TAB;
  } else if (character == u'\b') {
    stroke.virtualKey = VK_BACK;
  } else {
    for (int digit = 0; digit < 10; ++digit)
      if (kShiftedDigits[digit] == character) {
        stroke.virtualKey = static_cast<BYTE>('0' + digit);
        stroke.shift = true;
        return stroke;
      }
    for (const SPunctuation& row : kPunctuation)
      if (row.plain == character || row.shifted == character) {
        stroke.virtualKey = row.key;
        stroke.shift = row.shifted == character;
        return stroke;
      }
    stroke.virtualKey = VK_PACKET;
  }
  return stroke;
}

WCHAR CharacterForKey(BYTE virtualKey, bool shift) {
  if (virtualKey >= 'A' && virtualKey <= 'Z')
    return shift ? static_cast<WCHAR>(virtualKey) : static_cast<WCHAR>(virtualKey - 'A' + u'a');
  if (virtualKey >= '0' && virtualKey <= '9')
    return shift ? kShiftedDigits[virtualKey - '0'] : static_cast<WCHAR>(virtualKey);
  switch (virtualKey) {
  case VK_SPACE:
    return u' ';
  case VK_RETURN:
    return u'\r';
  case VK_TAB:
    return u'\t';
  case VK_BACK:
    return u'\b';
  case VK_ESCAPE:
    return 0x1B;
  default:
    break;
  }
  for (const SPunctuation& row : kPunctuation)
    if (row.key == virtualKey)
      return shift ? row.shifted : row.plain;
  return 0;
}

BYTE VirtualKeyNamed(const std::string& name) {
  for (const SNamedKey& row : kNamedKeys)
    if (name == row.name)
      return row.key;
  return 0;
}

void TypeText(CWindowSystem& system, const std::u16string& text) {
  for (char16_t unit : text) {
    const SKeyStroke stroke = KeyStrokeFor(unit);
    if (stroke.shift)
      system.KeyInput(VK_SHIFT, 0, true);
    system.KeyInput(stroke.virtualKey, stroke.character, true);
    system.KeyInput(stroke.virtualKey, stroke.character, false);
    if (stroke.shift)
      system.KeyInput(VK_SHIFT, 0, false);
  }
}

void PressKey(CWindowSystem& system, BYTE virtualKey) {
  system.KeyInput(virtualKey, 0, true);
  system.KeyInput(virtualKey, 0, false);
}
