#include "exchange/RelatedSoftware.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "exchange/Relink.h"
#include "platform/Error.h"
#include "platform/FileSystemRoot.h"
#include "platform/Registry.h"
#include "platform/Sync.h"

namespace {

class RelatedSoftwareTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "related-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    SetRegistryFolder(m_root.c_str());
    SetFileSystemRoot(m_root.c_str());
  }
  void TearDown() override {
    SetRegistryFolder(nullptr);
    SetFileSystemRoot(nullptr);
    std::string command = "rm -rf '" + m_root + "'";
    (void)!system(command.c_str());
  }
  // A key below Software\Pembrolite, with a Path value when one is given.
  void Key(const std::u16string& name, const std::u16string& path = u"") {
    HKEY key = nullptr;
    const std::u16string full = u"Software\\Pembrolite\\" + name;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, full.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    if (!path.empty()) {
      ASSERT_EQ(RegSetValueExW(key, u"Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                               static_cast<DWORD>(2 * (path.size() + 1))),
                ERROR_SUCCESS);
    }
    RegCloseKey(key);
  }
  std::string m_root;
};

struct SLookUp {
  int32_t status;
  std::u16string path;
  uint16_t second;
};

SLookUp LookUp(uint32_t kind, uint16_t first, uint16_t second) {
  WCHAR path[256] = u"untouched";
  const int32_t status = GetRelatedSoftwarePath(kind, &first, &second, path);
  return {status, path, second};
}

}  // namespace

TEST(RelatedSoftware, LanguageCodes) {
  EXPECT_EQ(std::u16string(LanguageCode(9)), u"EN");
  EXPECT_EQ(std::u16string(LanguageCode(10)), u"ES");
  EXPECT_EQ(std::u16string(LanguageCode(250)), u"JAKN");
  EXPECT_EQ(std::u16string(LanguageCode(235)), u"");
  EXPECT_EQ(std::u16string(LanguageCode(3)), u"");
}

TEST_F(RelatedSoftwareTest, PathsComeFromTheKeysOfTheKind) {
  Key(u"WKENES");
  Key(u"Mornvell", u"\\Program Files\\Cards\\cards.exe");
  Key(u"QJENES", u"\\Program Files\\Dict\\dict.exe");
  SLookUp cards = LookUp(14, 9, 10);
  EXPECT_EQ(cards.status, 0);
  EXPECT_EQ(cards.path, u"\\Program Files\\Cards\\cards.exe");
  EXPECT_EQ(cards.second, 10);
  EXPECT_EQ(LookUp(12, 9, 10).path, u"\\Program Files\\Dict\\dict.exe");
  SLookUp phrases = LookUp(13, 9, 10);
  EXPECT_EQ(phrases.status, kRelatedNoPath);
  EXPECT_EQ(phrases.path, u"untouched");
  EXPECT_EQ(LookUp(15, 9, 10).status, kRelatedMissingArgument);
  // The language pair's key only proves the pair: without Mornvell no path.
  Key(u"WKDEES");
  EXPECT_EQ(LookUp(14, 7, 10).status, 0);
}

TEST_F(RelatedSoftwareTest, VariantRowsAreTriedInOrderAndReplaceTheSecondLanguage) {
  Key(u"Mornvell", u"\\cards.exe");
  // Kind 4 for language 250: ...JAKNRM, then ...JAKJKN, then the default ...JAKN.
  Key(u"WKENJAKJKN");
  SLookUp second = LookUp(4, 9, 250);
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(second.second, 237);
  Key(u"WKENJAKNRM");
  EXPECT_EQ(LookUp(4, 9, 250).second, 234);
}

TEST_F(RelatedSoftwareTest, TheDefaultEntryKeepsTheLastMatchedReplacement) {
  Key(u"Mornvell", u"\\cards.exe");
  Key(u"WKENJAKN");
  SLookUp found = LookUp(4, 9, 250);
  EXPECT_EQ(found.status, 0);
  EXPECT_EQ(found.second, 237);
  SLookUp none = LookUp(4, 9, 9);  // nothing matches 9: the default, second kept
  EXPECT_EQ(none.status, kRelatedNoPath);
  EXPECT_EQ(none.second, 9);
}

TEST_F(RelatedSoftwareTest, AWordStartsTheSiblingWithItsLanguageNumber) {
  mkdir((m_root + "/Dict").c_str(), 0700);
  const std::string tool = m_root + "/Dict/dict.sh";
  const std::string out = m_root + "/args.txt";
  std::ofstream(tool) << "#!/bin/sh\nprintf '%s|' \"$@\" > '" << out << "'\n";
  chmod(tool.c_str(), 0700);
  Key(u"QJENES", u"\\Dict\\dict.sh");
  Key(u"QJENJAKNRM", u"\\Dict\\dict.sh");
  auto run = [&](uint16_t first, uint16_t second, uint16_t language, const char16_t* word, uint32_t kind = 12) {
    unlink(out.c_str());
    const int32_t started = SendWordToRelatedSoftware(kind, &first, &second, language, word);
    std::string args;
    for (int i = 0; i < 200 && started == 1 && args.empty(); ++i) {
      std::ifstream in(out);
      std::stringstream text;
      text << in.rdbuf();
      args = text.str();
      if (args.empty())
        Sleep(10);
    }
    return std::to_string(started) + ":" + args;
  };
  EXPECT_EQ(run(9, 10, 10, u"casa  "), "1:0010|casa|");
  EXPECT_EQ(run(9, 10, 9, u""), "1:0009|");
  EXPECT_EQ(run(9, 10, 7, u"Haus"), "0:");
  // Kind 3 reads language 250 through its row 250 -> 234.
  EXPECT_EQ(run(9, 250, 250, u"a", 3), "1:0234|a|");
  EXPECT_EQ(run(9, 12, 12, u"maison"), "0:");
}
