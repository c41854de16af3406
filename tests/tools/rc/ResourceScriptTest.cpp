#include "tools/rc/ResourceScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kTestData = KESTRELON_RC_TESTDATA;

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values)
    out.push_back(static_cast<uint8_t>(v));
  return out;
}

// Little-endian words of a byte vector, for templates written as words.
std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
  std::vector<uint8_t> out;
  for (uint32_t w : words) {
    out.push_back(static_cast<uint8_t>(w));
    out.push_back(static_cast<uint8_t>(w >> 8));
  }
  return out;
}

std::vector<uint8_t> Text16(const std::u16string& text) {
  std::vector<uint8_t> out;
  for (char16_t c : text) {
    out.push_back(static_cast<uint8_t>(c));
    out.push_back(static_cast<uint8_t>(c >> 8));
  }
  out.push_back(0);
  out.push_back(0);
  return out;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts)
    out.insert(out.end(), p.begin(), p.end());
  return out;
}

const SResource* Find(const CResourceScript& script, uint16_t type, uint16_t name) {
  for (const SResource& r : script.Resources())
    if (r.typeIsId && r.typeId == type && r.nameIsId && r.nameId == name)
      return &r;
  return nullptr;
}

std::string Compile(CResourceScript& script, const std::string& text) {
  return script.CompileText(text, kTestData + "/test.rc") ? std::string() : script.Error();
}

}  // namespace

TEST(CResourceScript, StatementsGiveTheirBinaryForms) {
  struct Case {
    const char* name;
    const char* script;
    uint16_t type;
    uint16_t id;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"string block of 16",
       "STRINGTABLE\nBEGIN\n  17, \"Hi\"\n  19 \"\xC3\xA9\"\nEND\n", 6, 2,
       Join({Words({0, 2, 'H', 'i', 0, 1, 0xE9}), Words({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})})},
      {"accelerators, the last flagged",
       "563 ACCELERATORS\nBEGIN\n  \"C\", 57634, VIRTKEY, CONTROL\n  \"^V\", 57637\n  VK_F1, 5, VIRTKEY\nEND\n",
       9, 563, Words({0x09, 'C', 57634, 0, 0x00, 0x16, 57637, 0, 0x81, 0x70, 5, 0})},
      {"raw data, words and long numbers and strings",
       "45052 RCDATA\nBEGIN\n  664, 3, 0x12345678L, \"ab\", L\"c\"\nEND\n", 10, 45052,
       Bytes({0x98, 0x02, 3, 0, 0x78, 0x56, 0x34, 0x12, 'a', 'b', 'c', 0})},
      {"menu with a popup, a separator and flags",
       "664 MENU\nBEGIN\n  POPUP \"&Tools\"\n  BEGIN\n    MENUITEM \"&Options\", 40001, CHECKED\n"
       "    MENUITEM SEPARATOR\n    MENUITEM \"About\", 40002, GRAYED\n  END\nEND\n",
       4, 664,
       Join({Words({0, 0, 0x90}), Text16(u"&Tools"), Words({0x08, 40001}), Text16(u"&Options"),
             Words({0, 0, 0}), Words({0x81, 40002}), Text16(u"About")})},
  };
  for (const Case& c : cases) {
    CResourceScript script;
    ASSERT_EQ(Compile(script, c.script), "") << c.name;
    const SResource* r = Find(script, c.type, c.id);
    ASSERT_NE(r, nullptr) << c.name;
    EXPECT_EQ(r->data, c.bytes) << c.name;
  }
}

TEST(CResourceScript, ADialogTemplateHoldsItsStylesFontAndControls) {
  CResourceScript script;
  ASSERT_EQ(Compile(script,
                    "#include \"ids.h\"\n"
                    "IDD_PROGRESS DIALOG 0, 0, 112, 15\n"
                    "STYLE DS_CENTER | WS_POPUP | WS_VISIBLE\n"
                    "CAPTION \"Translating...\"\n"
                    "FONT 8, \"System\"\n"
                    "BEGIN\n"
                    "  CONTROL \"\", IDC_BAR, \"msctls_progress32\", WS_BORDER, 2, 2, 80, 11\n"
                    "  PUSHBUTTON \"Cancel\", IDCANCEL, 84, 2, 26, 11, NOT WS_TABSTOP\n"
                    "END\n"),
            "");
  const SResource* r = Find(script, 5, 662);
  ASSERT_NE(r, nullptr);
  const uint32_t style = 0x0800 | 0x80000000 | 0x10000000 | 0x00C00000 | 0x40;
  const std::vector<uint8_t> expected = Join({
      Words({style & 0xFFFF, style >> 16, 0, 0, 2, 0, 0, 112, 15, 0, 0}), Text16(u"Translating..."),
      Words({8}), Text16(u"System"),
      // The header is 22 + 30 + 2 + 14 = 68 bytes: the first item needs no padding.
      Words({0, 0x4000 | 0x1000 | 0x0080, 0, 0, 2, 2, 80, 11, 1001}), Text16(u"msctls_progress32"),
      Words({0, 0}),
      // 68 + 18 + 36 + 4 = 126: two bytes of padding.
      Words({0}), Words({0, 0x4000 | 0x1000, 0, 0, 84, 2, 26, 11, 2, 0xFFFF, 0x80}), Text16(u"Cancel"),
      Words({0})});
  EXPECT_EQ(r->data, expected);
}

TEST(CResourceScript, DefinesConditionsCommentsAndIncludes) {
  CResourceScript script;
  ASSERT_EQ(Compile(script,
                    "#include <windows.h>\n#include \"ids.h\"\n"
                    "#define TWO 2 /* two */\n"
                    "#ifdef TWO\nSTRINGTABLE BEGIN IDS_HELLO \"yes\" END\n#else\n"
                    "STRINGTABLE BEGIN IDS_HELLO \"no\" END\n#endif\n"
                    "#if 0\nthis is not read\n#endif\n"
                    "TWO RCDATA { TWO }\n"),
            "");
  ASSERT_NE(Find(script, 6, 102 / 16 + 1), nullptr);
  EXPECT_EQ(Find(script, 6, 102 / 16 + 1)->data[2 * 6], 3);  // "yes": string 102 is the sixth
  ASSERT_NE(Find(script, 10, 2), nullptr);
  EXPECT_EQ(Find(script, 10, 2)->data, Bytes({2, 0}));
  ASSERT_EQ(script.FilesRead().size(), 1u);
  EXPECT_EQ(script.FilesRead()[0].substr(script.FilesRead()[0].size() - 6), "/ids.h");
}

TEST(CResourceScript, BitmapsDropTheFileHeaderAndNamedTypesKeepTheFile) {
  CResourceScript script;
  ASSERT_EQ(Compile(script, "1011 BITMAP \"two.bmp\"\nIDR_REG REGISTRY \"ids.h\"\n"), "");
  const SResource* bitmap = Find(script, 2, 1011);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->data.size(), 40u + 8u);
  EXPECT_EQ(bitmap->data[0], 40);
  ASSERT_EQ(script.Resources().size(), 2u);
  const SResource& registry = script.Resources()[1];
  EXPECT_FALSE(registry.typeIsId);
  EXPECT_EQ(registry.typeName, u"REGISTRY");
  EXPECT_FALSE(registry.nameIsId);
  EXPECT_EQ(registry.nameName, u"IDR_REG");
}

TEST(CResourceScript, ErrorsNameTheFileAndLine) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"STRINGTABLE\nBEGIN\n  1 \"a\n", "test.rc:3: a string is not closed"},
      {"\n1 DIALOG 0, 0, 10\nBEGIN END\n", "test.rc:3: expected ','"},
      {"1 DIALOG 0,0,1,1\nSTYLE WS_BOGUS\nBEGIN\nEND\n", "test.rc:2: unknown name WS_BOGUS"},
      {"#include \"missing.h\"\n", "test.rc:1: cannot find the included file missing.h"},
      {"STRINGTABLE BEGIN\n1 \"a\"\n1 \"b\"\nEND\n", "test.rc:3: string 1 is defined twice"},
      {"1 MENU\nBEGIN\nEND\n", "test.rc:3: a menu has no items"},
      {"#ifdef X\n", "test.rc:1: #if without #endif"},
      {"1 BITMAP \"ids.h\"\n", "test.rc:1: ids.h is not a BMP file"},
      {"1 DIALOG 0,0,1,1\nBEGIN\n  WIDGET 1, 2\nEND\n", "test.rc:3: unknown control WIDGET"},
      {"1 RCDATA { 0x }\n", "test.rc:1: a hexadecimal number has no digits"},
  };
  for (const Case& c : cases) {
    CResourceScript script;
    const std::string error = Compile(script, c.script);
    EXPECT_EQ(error.substr(error.find("test.rc")), c.error) << c.script;
  }
}

TEST(ResourceBlob, LaysOutTypesNamesSizesAndPadding) {
  SResource numbered;
  numbered.typeId = 10;
  numbered.nameId = 7;
  numbered.data = {1, 2, 3};
  SResource named;
  named.typeIsId = false;
  named.typeName = u"REG";
  named.nameIsId = false;
  named.nameName = u"A";
  named.data = {9};
  const std::vector<uint8_t> blob = WriteResourceBlob({numbered, named});
  const std::vector<uint8_t> expected = Join({
      Bytes({'K', 'R', 'S', '1', 2, 0, 0, 0}),
      Words({0, 10, 0, 7, 0}), Bytes({3, 0, 0, 0}), Bytes({0, 0}), Bytes({1, 2, 3, 0}),
      Words({3, 'R', 'E', 'G', 1, 'A', 0}), Bytes({1, 0, 0, 0}), Bytes({0, 0}), Bytes({9, 0, 0, 0}),
  });
  EXPECT_EQ(blob, expected);
}
