#include "platform/backend/InputTranslation.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(InputTranslationTest, CharactersBecomeTheStrokesOfTheLayoutAndBack) {
  struct Case {
    WCHAR character;
    BYTE key;
    bool shift;
  };
  const Case cases[] = {{u'a', 'A', false}, {u'Z', 'Z', true},        {u'7', '7', false},     {u'&', '7', true},
                        {u' ', VK_SPACE, false}, {u'\n', VK_RETURN, false}, {u'?', VK_OEM_2, true}, {u',', VK_OEM_COMMA, false},
                        {u'\u00E9', VK_PACKET, false}};
  for (const Case& c : cases) {
    const SKeyStroke stroke = KeyStrokeFor(c.character);
    EXPECT_EQ(stroke.virtualKey, c.key) << static_cast<int>(c.character);
    EXPECT_EQ(stroke.shift, c.shift) << static_cast<int>(c.character);
    if (c.key != VK_PACKET && c.character != u'\n') {
      EXPECT_EQ(CharacterForKey(c.key, c.shift), c.character) << static_cast<int>(c.character);
    }
  }
  EXPECT_EQ(CharacterForKey(VK_LEFT, false), 0);
  EXPECT_EQ(VirtualKeyNamed("ENTER"), VK_RETURN);
  EXPECT_EQ(VirtualKeyNamed("NOPE"), 0);
}

class CRecorder : public CWindowSystem {
public:
  std::vector<SWindowRecord> Windows() override { return {}; }
  bool WithSurface(HWND, const std::function<void(const CSurface&)>&) override { return false; }
  void PointerInput(EPointerAction, POINT) override {}
  void KeyInput(BYTE key, WCHAR character, bool down) override { strokes.push_back({key, character, down}); }
  struct SStroke {
    BYTE key;
    WCHAR character;
    bool down;
    bool operator==(const SStroke&) const = default;
  };
  std::vector<SStroke> strokes;
};

TEST(InputTranslationTest, TypedTextHoldsShiftAroundCapitals) {
  CRecorder recorder;
  TypeText(recorder, u"aB");
  const std::vector<CRecorder::SStroke> expected = {
      {'A', u'a', true}, {'A', u'a', false}, {VK_SHIFT, 0, true}, {'B', u'B', true}, {'B', u'B', false},
      {VK_SHIFT, 0, false}};
  EXPECT_EQ(recorder.strokes, expected);
}

}  // namespace
