// The install data file's lines: keys, values, long lines, line ends and
// the conversion of values.
#include "setup/InstallDataFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SFileCase {
  const char* name;
  std::string bytes;
  const char* key;
  bool present;
  std::string value;
};

class InstallDataFileCases : public ::testing::TestWithParam<SFileCase> {};

TEST_P(InstallDataFileCases, ReadsTheValueOfTheKey) {
  const SFileCase& c = GetParam();
  CInstallDataFile file;
  file.Parse(c.bytes.data(), c.bytes.size());
  EXPECT_EQ(file.Has(c.key), c.present) << c.name;
  EXPECT_EQ(file.Bytes(c.key), c.value) << c.name;
}

const std::string kLong = "ProductName=" + std::string(499, 'x');  // 511 bytes

INSTANTIATE_TEST_SUITE_P(
    Lines, InstallDataFileCases,
    ::testing::Values(
        SFileCase{"plain", "ProductName=Keypad Es\n", "ProductName", true, "Keypad Es"},
        SFileCase{"no line feed at the end", "Uninstall=1", "Uninstall", true, "1"},
        SFileCase{"a carriage return before the line feed", "Uninstall=0\r\n", "Uninstall", true, "0"},
        SFileCase{"a line without '=' is skipped", "KbdGuid\nFont=a.ttf\n", "KbdGuid", false, ""},
        SFileCase{"the first '=' parts key and value", "Font=a=b\n", "Font", true, "a=b"},
        SFileCase{"a later line wins", "Uninstall=1\nUninstall=0\n", "Uninstall", true, "0"},
        SFileCase{"keys compare exactly", "uninstall=1\n", "Uninstall", false, ""},
        SFileCase{"an empty value", "Font=\n", "Font", true, ""},
        SFileCase{"a NUL ends the line's text", std::string("Font=ab\0cd\n", 11), "Font", true, "ab"},
        SFileCase{"a NUL before '=' leaves no key", std::string("Fo\0nt=a\n", 8), "Font", false, ""},
        SFileCase{"511 bytes are read", kLong + "\n", "ProductName", true, std::string(499, 'x')},
        SFileCase{"a longer line is cut at 511 bytes", kLong + "yyy\n", "ProductName", true, std::string(499, 'x')},
        SFileCase{"the rest of a long line is no line of its own",
                  "Font=" + std::string(506, 'z') + "Uninstall=1\n", "Uninstall", false, ""},
        SFileCase{"a key past 511 bytes is not read", std::string(520, 'k') + "Uninstall=1\n", "Uninstall", false,
                  ""}),
    [](const ::testing::TestParamInfo<SFileCase>& info) { return "Case" + std::to_string(info.index); });

TEST(InstallDataFile, TextValuesAreWindows1252AndHold255Units) {
  CInstallDataFile file;
  const std::string bytes = "ProductName=Caf\xE9 \x80\nFont=" + std::string(300, 'f') + "\n";
  file.Parse(bytes.data(), bytes.size());
  EXPECT_EQ(file.Text("ProductName"), u"Caf\u00E9 \u20AC");
  EXPECT_EQ(file.Text("Font"), std::u16string(255, u'f'));
  EXPECT_EQ(file.Text("Missing"), u"");
}

}  // namespace
