#include "app/TranslatorAppTitle.h"

#include <gtest/gtest.h>

#include <string>

#include "app/ui/PartnerBranding.h"
#include "platform/Registry.h"
#include "tests/app/TranslatorAppTestFixture.h"

namespace {

class TranslatorAppTitleTest : public TranslatorAppTest {
protected:
  static void StoreSite(LPCWSTR value) {
    const std::u16string key = std::u16string(kRelatedSoftwareKey) + u"MT-RUDI-ENES-T-1114";
    HKEY open = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &open, nullptr),
              ERROR_SUCCESS);
    const DWORD size = static_cast<DWORD>((std::char_traits<char16_t>::length(value) + 1) * sizeof(WCHAR));
    ASSERT_EQ(RegSetValueExW(open, u"SiteSubstitute", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), size),
              ERROR_SUCCESS);
    RegCloseKey(open);
  }
};

}  // namespace

TEST_F(TranslatorAppTitleTest, TheTitleNamesTheProductAndThePair) {
  CTestTranslator& app = MakeApp(false);
  EXPECT_EQ(std::u16string(app.GetTitle()), u"Pembrolite Translator 2008 English-Spanish");
  // A partner's site substitute leaves a title without " 2007" as it is.
  StoreSite(u"site=partner");
  EXPECT_EQ(std::u16string(app.GetTitle()), u"Pembrolite Translator 2008 English-Spanish");
}

TEST_F(TranslatorAppTitleTest, ABrandedEditionLosesEveryYear2007) {
  struct Case {
    const char16_t* site;  // null: no key
    const char16_t* title;
  };
  const Case cases[] = {
      {nullptr, u"Translator 2007 Pro 2007"},
      {u"no equals sign", u"Translator 2007 Pro 2007"},
      {u"site=partner", u"Translator Pro"},
  };
  for (const Case& c : cases) {
    if (c.site != nullptr)
      StoreSite(c.site);
    WCHAR title[64] = u"Translator 2007 Pro 2007";
    ApplyPartnerBranding(u"MT-RUDI-ENES-T-1114", title, 64);
    EXPECT_EQ(std::u16string(title), c.title) << (c.site != nullptr ? "a site" : "no key");
  }
}
