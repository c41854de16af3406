#include "platform/Resource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Error.h"

namespace {

void Put16(std::vector<BYTE>& out, uint32_t v) {
  out.push_back(static_cast<BYTE>(v));
  out.push_back(static_cast<BYTE>(v >> 8));
}

void Align4(std::vector<BYTE>& out) {
  while (out.size() % 4 != 0)
    out.push_back(0);
}

// Where the parts of the blob below begin.
struct SLayout {
  size_t firstSize;
  size_t secondType;
};

// A blob of two resources of this test's own (told apart from those of the
// compiled script by their numbers and names).
std::vector<BYTE> TwoResources(SLayout* layout = nullptr) {
  std::vector<BYTE> b = {'K', 'R', 'S', '1', 2, 0, 0, 0};
  // A string block 41 (strings 640 to 655): 640 "Hi", 641 empty, 642 "Yes".
  Put16(b, 0); Put16(b, 6); Put16(b, 0); Put16(b, 41); Put16(b, 0);
  if (layout != nullptr)
    layout->firstSize = b.size();
  Put16(b, 2 * 21); Put16(b, 0);
  Align4(b);
  Put16(b, 2); Put16(b, 'H'); Put16(b, 'i'); Put16(b, 0); Put16(b, 3); Put16(b, 'Y'); Put16(b, 'e');
  Put16(b, 's');
  for (int i = 3; i < 16; ++i)
    Put16(b, 0);
  Align4(b);
  // A resource of the named type "REGISTRY" named "SCRIPT", 5 bytes.
  if (layout != nullptr)
    layout->secondType = b.size();
  Put16(b, 8);
  for (char c : std::string("REGISTRY"))
    Put16(b, static_cast<BYTE>(c));
  Put16(b, 6);
  for (char c : std::string("SCRIPT"))
    Put16(b, static_cast<BYTE>(c));
  Put16(b, 0);
  Put16(b, 5); Put16(b, 0);
  Align4(b);
  for (char c : std::string("HKCR{"))
    b.push_back(static_cast<BYTE>(c));
  Align4(b);
  return b;
}

}  // namespace

TEST(Resource, LyingBlobsOfferNothing) {
  SLayout layout{};
  const std::vector<BYTE> good = TwoResources(&layout);
  uint32_t count = 0;
  ASSERT_TRUE(ParseResourceBlob(good.data(), good.size(), count, nullptr));
  EXPECT_EQ(count, 2u);
  struct Case {
    const char* name;
    size_t offset;
    BYTE value;
    size_t cut;
  };
  for (const Case& c : {Case{"magic", 0, 'X', 0}, Case{"count too large", 4, 200, 0},
                        Case{"a name longer than its bytes", layout.secondType, 0xFF, 0},
                        Case{"a size past the end", layout.firstSize, 0xFF, 0},
                        Case{"cut in the data", 0, 0, good.size() - 3},
                        Case{"bytes after the last", 0, 0, good.size() + 4}}) {
    std::vector<BYTE> bad = good;
    if (c.cut != 0)
      bad.resize(c.cut, 0);
    else
      bad[c.offset] = c.value;
    EXPECT_FALSE(ParseResourceBlob(bad.data(), bad.size(), count, nullptr)) << c.name;
    EXPECT_EQ(count, 0u) << c.name;
  }
}

TEST(Resource, FindsByNumberByNameWithoutCaseAndByHashNumber) {
  static const std::vector<BYTE> blob = TwoResources();
  CResourceBlobRegistration registration(blob.data(), blob.size());
  HRSRC script = FindResourceW(nullptr, u"script", u"Registry");
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(SizeofResource(nullptr, script), 5u);
  EXPECT_EQ(std::memcmp(LockResource(LoadResource(nullptr, script)), "HKCR{", 5), 0);
  EXPECT_EQ(FindResourceW(nullptr, u"#41", RT_STRING), FindResourceW(nullptr, MAKEINTRESOURCEW(41), RT_STRING));
  EXPECT_NE(FindResourceW(nullptr, MAKEINTRESOURCEW(41), RT_STRING), nullptr);

  EXPECT_EQ(FindResourceW(nullptr, u"OTHER", u"REGISTRY"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
  EXPECT_EQ(FindResourceW(nullptr, u"SCRIPT", u"TYPELIB"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
}

TEST(Resource, LoadStringCopiesCutsOrPointsAtTheString) {
  static const std::vector<BYTE> blob = TwoResources();
  CResourceBlobRegistration registration(blob.data(), blob.size());
  WCHAR buffer[8];
  EXPECT_EQ(LoadStringW(nullptr, 642, buffer, 8), 3);
  EXPECT_EQ(std::u16string(buffer), u"Yes");
  EXPECT_EQ(LoadStringW(nullptr, 642, buffer, 3), 2);
  EXPECT_EQ(std::u16string(buffer), u"Ye");
  const WCHAR* direct = nullptr;
  EXPECT_EQ(LoadStringW(nullptr, 640, reinterpret_cast<LPWSTR>(&direct), 0), 2);
  EXPECT_EQ(std::u16string(direct, 2), u"Hi");
  EXPECT_EQ(LoadStringW(nullptr, 641, buffer, 8), 0);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(LoadStringW(nullptr, 700, buffer, 8), 0);
}

TEST(Resource, AnUnregisteredBlobIsGone) {
  static const std::vector<BYTE> blob = TwoResources();
  {
    CResourceBlobRegistration registration(blob.data(), blob.size());
    EXPECT_NE(FindResourceW(nullptr, u"SCRIPT", u"REGISTRY"), nullptr);
  }
  EXPECT_EQ(FindResourceW(nullptr, u"SCRIPT", u"REGISTRY"), nullptr);
}

TEST(Resource, TheProgramCarriesItsCompiledScript) {
  HRSRC bitmap = FindResourceW(nullptr, MAKEINTRESOURCEW(1011), RT_BITMAP);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(SizeofResource(nullptr, bitmap), 48u);
  const auto* header = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, bitmap)));
  EXPECT_EQ(header[0], 40);
  WCHAR text[16];
  EXPECT_EQ(LoadStringW(nullptr, 7, text, 16), 9);
  EXPECT_EQ(std::u16string(text), u"Translate");
}
