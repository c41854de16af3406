#include "platform/CharCase.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/PathNames.h"

namespace {

TEST(CharCase, LettersOfTheSupportedScriptsChangeCase) {
  struct Case {
    std::u16string upper, lower;
  };
  for (auto [upper, lower] : {
           Case{u"CASA GRANDE 42!", u"casa grande 42!"},
           {u"\u00C0\u00D1\u00DE\u00D7\u0178", u"\u00E0\u00F1\u00FE\u00D7\u00FF"},
           {u"\u0100\u0139\u0147\u014A\u0176\u0179\u017D", u"\u0101\u013A\u0148\u014B\u0177\u017A\u017E"},
           {u"\u0391\u03A9\u0410\u042F\u0401\u040F", u"\u03B1\u03C9\u0430\u044F\u0451\u045F"},
           {u"\u00DF\u4E2D\u20AC", u"\u00DF\u4E2D\u20AC"},
       }) {
    std::u16string text = upper;
    EXPECT_EQ(CharLowerBuffW(text.data(), static_cast<DWORD>(text.size())), text.size());
    EXPECT_EQ(text, lower);
    EXPECT_EQ(CharUpperBuffW(text.data(), static_cast<DWORD>(text.size())), text.size());
    EXPECT_EQ(text, upper);
  }
  // Lower case agrees with the case folding of comparisons everywhere.
  for (unsigned unit = 0; unit < 0x10000; ++unit) {
    auto u = static_cast<WCHAR>(unit);
    ASSERT_EQ(FoldCase(LowerCaseUnit(u)), FoldCase(u)) << std::hex << unit;
  }
  std::u16string part = u"ABC";
  EXPECT_EQ(CharLowerBuffW(part.data(), 2), 2u);
  EXPECT_EQ(part, u"abC");
  EXPECT_EQ(CharLowerBuffW(nullptr, 3), 0u);
}

}  // namespace
