// The package manifest: what a good manifest holds, and each kind of bad
// line refused with its number.
#include "tools/devinstall/PackageManifest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr char kHead[] = "product\tTool\nfolder\t\\Program Files\\Tool\\\nhooks\tsetup.dll\n";

TEST(PackageManifest, ReadsEveryDirectiveWithTheInstallFolderFilledIn) {
  const std::string text = std::string("# a comment\r\n\n") + kHead +
                           "file\tbin/tool.exe\t%InstallDir%\\tool.exe\n"
                           "tree\tDATA\t%InstallDir%\\DATA\n"
                           "reg\tHKCU\tSoftware\\Tool\\Items\\One\t\tREG_SZ\t%InstallDir%\\tool.exe_0\n"
                           "reg\tHKLM\tSoftware\\Apps\\Shared\t\\Windows\\x.dll\tREG_DWORD\t0x10\n"
                           "reg\tHKCR\tTool\tBytes\tREG_BINARY\t00ff7A\n"
                           "shortcut\t\\Windows\\Start Menu\\Programs\\Tool.lnk\t%InstallDir%\\tool.exe\n"
                           "register\t\\Windows\\x.dll\n";
  SPackageManifest manifest;
  int line = -1;
  std::string message;
  ASSERT_TRUE(ReadPackageManifest(text, EManifestKind::Package, manifest, line, message)) << line << message;
  EXPECT_EQ(manifest.product, u"Tool");
  EXPECT_EQ(manifest.folder, u"\\Program Files\\Tool");
  EXPECT_EQ(manifest.hooks, "setup.dll");
  ASSERT_EQ(manifest.files.size(), 2u);
  EXPECT_EQ(manifest.files[0].source, "bin/tool.exe");
  EXPECT_EQ(manifest.files[0].destination, u"\\Program Files\\Tool\\tool.exe");
  EXPECT_TRUE(manifest.files[1].tree);
  ASSERT_EQ(manifest.values.size(), 3u);
  EXPECT_EQ(manifest.values[0].root, HKEY_CURRENT_USER);
  EXPECT_EQ(manifest.values[0].name, u"");
  EXPECT_EQ(ValueDataText(manifest.values[0]), "\\Program Files\\Tool\\tool.exe_0");
  EXPECT_EQ(manifest.values[0].data.size(), (30u + 1) * 2);
  EXPECT_EQ(manifest.values[1].data, (std::vector<BYTE>{0x10, 0, 0, 0}));
  EXPECT_EQ(manifest.values[2].data, (std::vector<BYTE>{0x00, 0xFF, 0x7A}));
  ASSERT_EQ(manifest.shortcuts.size(), 1u);
  EXPECT_EQ(manifest.shortcuts[0].target, u"\\Program Files\\Tool\\tool.exe");
  EXPECT_EQ(manifest.servers, (std::vector<std::u16string>{u"\\Windows\\x.dll"}));
}

struct SBadCase {
  std::string text;
  int line;
};

class BadManifestCases : public ::testing::TestWithParam<SBadCase> {};

TEST_P(BadManifestCases, IsRefusedWithItsLine) {
  SPackageManifest manifest;
  int line = -1;
  std::string message;
  EXPECT_FALSE(ReadPackageManifest(GetParam().text, EManifestKind::Package, manifest, line, message));
  EXPECT_EQ(line, GetParam().line) << message;
  EXPECT_FALSE(message.empty());
}

const std::string kGood = kHead;

INSTANTIATE_TEST_SUITE_P(
    Lines, BadManifestCases,
    ::testing::Values(
        SBadCase{kGood + "copy\ta\t\\b\n", 4},                                  // unknown directive
        SBadCase{kGood + "file\ta\n", 4},                                       // a field short
        SBadCase{kGood + "file\ta\t\\b\tc\n", 4},                               // a field too many
        SBadCase{kGood + "file\t../a\t\\b\n", 4},                               // out of the package
        SBadCase{kGood + "file\t/etc/passwd\t\\b\n", 4},                        // absolute
        SBadCase{kGood + "file\ta\\b\t\\b\n", 4},                               // '\' in a package name
        SBadCase{kGood + "file\ta\tb\n", 4},                                    // not from '\'
        SBadCase{kGood + "file\ta\t\\Windows\\..\\b\n", 4},                     // ".." on the device
        SBadCase{kGood + "file\ta\t%InstallDir%\\..\\b\n", 4},                  // ".." after filling in
        SBadCase{"product\tTool\nfile\ta\t%InstallDir%\\a\nfolder\t\\T\n", 2},  // the folder comes later
        SBadCase{kGood + "product\tOther\n", 4},                                // twice
        SBadCase{"product\tA\\B\n", 1},                                         // a '\' in the product
        SBadCase{"product\t..\n", 1},
        SBadCase{"folder\t\\\n", 1},                                            // the root
        SBadCase{kGood + "reg\tHKU\tKey\tName\tREG_SZ\tx\n", 4},               // a root
        SBadCase{kGood + "reg\tHKCU\t\\Key\tName\tREG_SZ\tx\n", 4},            // a key from '\'
        SBadCase{kGood + "reg\tHKCU\tKey\tName\tREG_QWORD\t1\n", 4},           // a type
        SBadCase{kGood + "reg\tHKCU\tKey\tName\tREG_DWORD\t4294967296\n", 4},  // past 32 bits
        SBadCase{kGood + "reg\tHKCU\tKey\tName\tREG_DWORD\t12a\n", 4},
        SBadCase{kGood + "reg\tHKCU\tKey\tName\tREG_BINARY\t0\n", 4},          // an odd digit
        SBadCase{kGood + "reg\tHKCU\tKey\tName\tREG_BINARY\t-1\n", 4},
        SBadCase{kGood + "reg\tHKCU\tKey\tName\tREG_BINARY\tzz\n", 4},
        SBadCase{kGood + "made-folder\t\\x\n", 4},                              // only in a record
        SBadCase{kGood + "file\ta\t\\b\x01\n", 4},                              // a control character
        SBadCase{kGood + "file\ta\t\\b\xFF\n", 4},                              // not UTF-8
        SBadCase{kGood + std::string("file\ta\t\\b\0c\n", 10), 4},              // a NUL
        SBadCase{"product\tTool\n", 0},                                         // no folder at all
        SBadCase{"", 0}),
    [](const ::testing::TestParamInfo<SBadCase>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
