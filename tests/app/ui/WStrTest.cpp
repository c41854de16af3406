#include "app/ui/WStr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CWStr, DeepCopiesAndNullIsEmpty) {
  CWStr a(u"abc");
  CWStr b(a);
  b = u"xyz";
  EXPECT_EQ(std::u16string(a.Get()), u"abc");
  EXPECT_EQ(std::u16string(b.Get()), u"xyz");
  b = nullptr;
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_NE(b.Get(), nullptr);
  a = a;
  EXPECT_EQ(std::u16string(a.Get()), u"abc");
  a = a.Get() + 1;  // a part of its own text
  EXPECT_EQ(std::u16string(a.Get()), u"bc");
  a.Append(u"de");
  EXPECT_TRUE(a.Equals(u"bcde"));
  EXPECT_FALSE(a.Equals(u"bcd"));
  EXPECT_TRUE(CWStr().Equals(nullptr));
}

}  // namespace
