#include "app/ProductInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/AppErrors.h"
#include "tests/app/AppTestSupport.h"

namespace {

struct SRead {
  CProductInfo record;
  explicit SRead(const std::string& text) {
    record.ReadBytes(reinterpret_cast<const BYTE*>(text.data()), text.size());
  }
};

TEST(CProductInfo, ReadsTheProductLines) {
  struct Case {
    const char* text;
    WORD first, second;
    BYTE talking;
    int build;
    const char16_t* shown;
    const char16_t* key;
    const char16_t* library;
  };
  const Case cases[] = {
      {"ProductID=MT-RUDI-ENES-T-1114\r\n", 0x409, 0x40A, 1, 14, u"MT-RUDI-ENES-T-1214",
       u"Software\\Pembrolite\\MTENES", u"KV_ENES.dll"},
      {"ProductID=MT-RUDI-ENES-T-1105", 0x409, 0x40A, 1, 5, u"MT-RUDI-ENES-T-1205", u"Software\\Pembrolite\\MTENES",
       u"KV_ENES.dll"},
      {"softid=mt-rudi-eses-nt-2007", 0x40A, 0x40A, 0, 7, u"mt-rudi-eses-nt-1207", u"Software\\Pembrolite\\MTESES",
       u"KV_ESES.dll"},
      {"PRODUCTID=MT-RUDI-RUDE-T-11123", 0x419, 0x407, 1, 123, u"MT-RUDI-RUDE-T-12123",
       u"Software\\Pembrolite\\MTRUDE", u"KV_RUDE.dll"},
  };
  for (const Case& c : cases) {
    SRead read(c.text);
    const CProductInfo& r = read.record;
    ASSERT_EQ(r.valid, 1) << c.text;
    EXPECT_EQ(r.firstLanguage, c.first) << c.text;
    EXPECT_EQ(r.secondLanguage, c.second) << c.text;
    EXPECT_EQ(r.talking, c.talking) << c.text;
    EXPECT_EQ(r.build, c.build) << c.text;
    EXPECT_EQ(std::u16string(r.productId.Get()), c.shown) << c.text;
    EXPECT_EQ(std::u16string(r.settingsKeyName.Get()), c.key) << c.text;
    EXPECT_EQ(std::u16string(r.engineLibraryName), c.library) << c.text;
  }
  SRead first("ProductID=MT-RUDI-ENES-T-1114\r\n");
  EXPECT_EQ(first.record.majorDigit, 1);
  EXPECT_EQ(first.record.minorDigit, 1);
}

TEST(CProductInfo, RefusesEveryLineOfTheFailureList) {
  struct Case {
    std::string text;
    int32_t error;
  };
  const Case cases[] = {
      {"", apperr::kProductKeyMissing},
      {"\r\nProductID=MT-RUDI-ENES-T-1114", apperr::kProductKeyMissing},
      {"Product=MT-RUDI-ENES-T-1114", apperr::kProductKeyMissing},
      {"ProductID=MT-RUDA-ENES-T-1114", apperr::kProductPrefixWrong},
      {"ProductID=MT-RUDI-ENXX-T-1114", apperr::kProductLanguageUnknown},
      {"ProductID=MT-RUDI-XXES-T-1114", apperr::kProductLanguageUnknown},
      {"ProductID=MT-RUDI-ENES-X-1114", apperr::kProductTalkingMarkMissing},
      {"ProductID=MT-RUDI-ENES-T", apperr::kProductVersionMissing},
      {"ProductID=MT-RUDI-ENES-T\r\n", apperr::kProductVersionMissing},
      {"ProductID=MT-RUDI-ENES-NT-", apperr::kProductVersionMissing},
      {std::string("ProductID=MT-RUDI-ENES-T-\0" "114", 29), apperr::kProductVersionMissing},
      {"ProductID=MT-RUDI-EN", apperr::kProductLanguageUnknown},
  };
  for (const Case& c : cases) {
    SRead read(c.text);
    const CProductInfo& r = read.record;
    EXPECT_EQ(r.valid, 0) << c.text;
    EXPECT_EQ(r.GetError(), c.error) << c.text;
    EXPECT_TRUE(r.productId.IsEmpty()) << c.text;
    EXPECT_TRUE(r.settingsKeyName.IsEmpty()) << c.text;
    EXPECT_EQ(r.talking, 0) << c.text;
  }
}

TEST(CProductInfo, ShortVersionsReadNothingPastTheText) {
  SRead one("ProductID=MT-RUDI-ENES-T-1");
  EXPECT_EQ(one.record.valid, 1);
  EXPECT_EQ(one.record.majorDigit, 1);
  EXPECT_EQ(one.record.minorDigit, 0);
  EXPECT_EQ(one.record.build, 0);
  SRead big("ProductID=MT-RUDI-ENES-T-1199999999999999999999");
  EXPECT_EQ(big.record.valid, 1);
  EXPECT_GT(big.record.build, 0);
}

TEST(ProductLanguages, TableOrderAndIds) {
  const char* codes[] = {"EN", "FR", "DE", "IT", "PL", "PT", "RU", "ES"};
  const WORD ids[] = {0x409, 0x40C, 0x407, 0x410, 0x415, 0x416, 0x419, 0x40A};
  for (int i = 0; i < kProductLanguageCount; ++i) {
    EXPECT_STREQ(kProductLanguages[i].code, codes[i]);
    EXPECT_EQ(ProductLanguageId(kProductLanguages[i]), ids[i]);
  }
}

TEST(ProductLanguages, PerLanguageColumns) {
  struct Case {
    WORD id;
    const char16_t* name;
    const char16_t* code;
    UINT nameId, shortId;
    const char16_t* help;
  };
  const Case cases[] = {
      {0x407, u"German", u"DE", 209, 364, u"mtEnDe.htm"},   {0x409, u"English", u"EN", 207, 361, u""},
      {0x40A, u"Spanish", u"ES", 262, 367, u"mtEnEs.htm"},  {0xC0A, u"Spanish", u"ES", 262, 367, u"mtEnEs.htm"},
      {0x40C, u"French", u"FR", 208, 362, u"mtEnFr.htm"},   {0x410, u"Italian", u"IT", 264, 360, u"mtEnIt.htm"},
      {0x415, u"Polish", u"PL", 250, 365, u"mtEnPl.htm"},   {0x416, u"Portuguese", u"PT", 267, 363, u"mtEnPt.htm"},
      {0x419, u"Russian", u"RU", 239, 366, u"mtEnRu.htm"},  {0x411, u"", u"", 207, 361, u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::u16string(EnglishLangNameOf(c.id)), c.name) << c.id;
    EXPECT_EQ(std::u16string(LangCodeOf(c.id)), c.code) << c.id;
    EXPECT_EQ(LangNameStringIdOf(c.id), c.nameId) << c.id;
    EXPECT_EQ(ShortLangNameStringIdOf(c.id), c.shortId) << c.id;
    EXPECT_EQ(std::u16string(HelpPageOf(c.id)), c.help) << c.id;
  }
}

TEST(ProductLanguages, KeyboardClassIds) {
  const CLSID spanish = {0x09EE5F37, 0x9A10, 0x4060, {0xBA, 0x20, 0xD8, 0x13, 0x61, 0xB0, 0xDE, 0xE9}};
  const CLSID standard = {0x42429667, 0xAE04, 0x11D0, {0xA4, 0xF8, 0x00, 0xAA, 0x00, 0xA7, 0x49, 0xB9}};
  ASSERT_NE(KeyboardClsidOf(0x40A), nullptr);
  EXPECT_EQ(std::memcmp(KeyboardClsidOf(0x40A), &spanish, sizeof(CLSID)), 0);
  EXPECT_EQ(std::memcmp(&kStandardKeyboardClsid, &standard, sizeof(CLSID)), 0);
  EXPECT_EQ(KeyboardClsidOf(0x409), nullptr);
  EXPECT_EQ(KeyboardClsidOf(0x411), nullptr);
  // Every other second language has a keyboard of its own.
  const WORD others[] = {0x407, 0x40C, 0x410, 0x415, 0x416, 0x419};
  for (WORD a : others) {
    ASSERT_NE(KeyboardClsidOf(a), nullptr) << a;
    for (WORD b : others) {
      if (a == b)
        continue;
      EXPECT_NE(std::memcmp(KeyboardClsidOf(a), KeyboardClsidOf(b), sizeof(CLSID)), 0);
    }
    EXPECT_NE(std::memcmp(KeyboardClsidOf(a), &spanish, sizeof(CLSID)), 0);
  }
}

class CProductFileTest : public CAppFolderTest {};

TEST_F(CProductFileTest, ReadsTheFileBesideTheProgram) {
  WriteBytes("prog/product.ini", "ProductID=MT-RUDI-ENES-T-1114\r\n");
  std::u16string program = InRoot("prog/mt_wendrel.exe");
  SetModuleFileNameForTests(program.c_str());
  CProductInfo record;
  CProductInfo::Read(record, u"product.ini");
  EXPECT_EQ(record.valid, 1);
  EXPECT_EQ(std::u16string(record.productId.Get()), u"MT-RUDI-ENES-T-1214");

  CProductInfo missing;
  CProductInfo::Read(missing, u"other.ini");
  EXPECT_EQ(missing.valid, 0);
  EXPECT_EQ(missing.GetError(), apperr::kProductFileUnread);
}

}  // namespace
