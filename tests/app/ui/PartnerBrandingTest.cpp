#include "app/ui/PartnerBranding.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/Registry.h"

namespace {

constexpr WCHAR kProduct[] = u"MT-RUDI-ENES-T-1114";

class CPartnerBrandingTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kbrandXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    SetRegistryFolder(m_root.c_str());
  }
  void TearDown() override {
    SetRegistryFolder(nullptr);
    std::filesystem::remove_all(m_root);
  }
  static void Store(LPCWSTR name, DWORD type, const void* data, DWORD size) {
    std::u16string key = std::u16string(kRelatedSoftwareKey) + kProduct;
    HKEY open = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                              &open, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(open, name, 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
    RegCloseKey(open);
  }
  static void StoreText(LPCWSTR name, const std::u16string& text) {
    Store(name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
  }

  std::filesystem::path m_root;
};

std::u16string Replaced(std::u16string text, LPCWSTR search, LPCWSTR replacement,
                        size_t capacity = 512) {
  text.resize(std::max(capacity, text.size() + 1), u'\0');
  CPartnerBranding::ReplaceText(text.data(), capacity, search, replacement);
  return std::u16string(text.c_str());
}

}  // namespace

TEST_F(CPartnerBrandingTest, NoKeyMeansNoSubstitutes) {
  CPartnerBranding branding(kProduct);
  EXPECT_FALSE(branding.HasSiteSubstitute());
  EXPECT_FALSE(branding.HasTitleSubstitute());
  EXPECT_EQ(std::u16string(branding.SiteSubstitute()), u"");
}

TEST_F(CPartnerBrandingTest, SiteSubstituteCountsOnlyWithAnEqualsSign) {
  StoreText(u"SiteSubstitute", u"partner.example");
  StoreText(u"TitleSubstitute", u"Partner Edition");
  {
    CPartnerBranding branding(kProduct);
    EXPECT_FALSE(branding.HasSiteSubstitute());
    EXPECT_EQ(std::u16string(branding.SiteSubstitute()), u"partner.example");
    EXPECT_TRUE(branding.HasTitleSubstitute());
    EXPECT_EQ(std::u16string(branding.TitleSubstitute()), u"Partner Edition");
  }
  StoreText(u"SiteSubstitute", u"site=partner.example");
  EXPECT_TRUE(CPartnerBranding(kProduct).HasSiteSubstitute());
  // Another edition's key is not read.
  EXPECT_FALSE(CPartnerBranding(u"MT-OTHER-1114").HasSiteSubstitute());
}

TEST_F(CPartnerBrandingTest, ValuesOfTheWrongTypeOrTooLongAreAbsent) {
  const DWORD number = 61;  // '='
  Store(u"SiteSubstitute", REG_DWORD, &number, sizeof(number));
  StoreText(u"TitleSubstitute", std::u16string(64, u'x'));  // one past 63
  {
    CPartnerBranding branding(kProduct);
    EXPECT_FALSE(branding.HasSiteSubstitute());
    EXPECT_FALSE(branding.HasTitleSubstitute());
  }
  StoreText(u"SiteSubstitute", u"a=" + std::u16string(125, u'x'));  // 127: the most
  StoreText(u"TitleSubstitute", std::u16string(63, u'x'));
  CPartnerBranding branding(kProduct);
  EXPECT_TRUE(branding.HasSiteSubstitute());
  EXPECT_EQ(std::u16string(branding.SiteSubstitute()).size(), 127u);
  EXPECT_EQ(std::u16string(branding.TitleSubstitute()).size(), 63u);
}

TEST(CPartnerBrandingReplace, Cases) {
  struct Case {
    const char16_t* text;
    const char16_t* search;
    const char16_t* replacement;
    const char16_t* answer;
  };
  for (const Case c : {
           Case{u"Pembrolite Translator 2007 Pro 2007", u" 2007", nullptr, u"Pembrolite Translator Pro"},
           Case{u"Pembrolite Translator 2008", u" 2007", nullptr, u"Pembrolite Translator 2008"},
           Case{u"abc", u"", u"x", u"abc"},
           Case{u"abc", nullptr, u"x", u"abc"},
           Case{u"aaaa", u"aa", u"b", u"bb"},
           Case{u"aaa", u"aa", u"b", u"ba"},
           Case{u"2007 x 2007", u"2007", u"2008", u"2008 x 2008"},
           Case{u"Ab ab", u"ab", u"", u"Ab "},
       })
    EXPECT_EQ(Replaced(c.text, c.search, c.replacement), c.answer) << std::u16string(c.text).size();
}

TEST(CPartnerBrandingReplace, ResultIsCutToTheLimitAndTheRoom) {
  const std::u16string many(300, u'a');
  EXPECT_EQ(Replaced(many, u"a", u"bb", 1024), std::u16string(kReplaceTextLimit, u'b'));
  EXPECT_EQ(Replaced(u"a 2007", u" 2007", u" Partner Edition", 10), u"a Partner");
  EXPECT_EQ(CPartnerBranding::ReplaceText(nullptr, 10, u"a", u"b"), nullptr);
}
