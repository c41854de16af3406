// Registry scripts: what registering writes and unregistering takes back.

#include "platform/com/RegistryScript.h"

#include <gtest/gtest.h>

#include "tests/platform/com/RegistryFixture.h"

namespace {

using RegistryScriptTest = CRegistryFixture;

constexpr char16_t kScript[] = uR"(
HKCR
{
  NoRemove CLSID
  {
    ForceRemove {11111111-2222-3333-4444-555555555555} = s 'It''s a class'
    {
      InprocServer32 = s '%MODULE%'
      {
        val ThreadingModel = s 'Both'
      }
      'Name with blanks'
      val Size = d '0x10'
    }
  }
  Shared = s 'script'
  {
    val Percent = s '100%%'
  }
  Delete Obsolete
}
HKEY_LOCAL_MACHINE
{
  NoRemove Software
  {
    Kestrelon
    {
      val Count = d '42'
    }
  }
}
)";

TEST_F(RegistryScriptTest, RegisterWritesEveryKeyAndValue) {
  SetText(HKEY_CLASSES_ROOT, u"Obsolete\\Old", nullptr, u"gone");
  SetText(HKEY_CLASSES_ROOT, u"CLSID\\{11111111-2222-3333-4444-555555555555}\\Stale", nullptr, u"x");
  CRegistryScript script;
  ASSERT_TRUE(script.Parse(kScript, u"\\Windows\\server.dll"));
  EXPECT_EQ(script.KeyCount(), 8u);
  ASSERT_EQ(script.Register(), S_OK);

  const std::u16string clsid = u"CLSID\\{11111111-2222-3333-4444-555555555555}";
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, clsid), u"It's a class");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, clsid + u"\\InprocServer32"), u"\\Windows\\server.dll");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, clsid + u"\\InprocServer32", u"ThreadingModel"), u"Both");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, clsid + u"\\Stale"), u"<no key>") << "ForceRemove cleared it";
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"Shared", u"Percent"), u"100%");
  EXPECT_EQ(Text(HKEY_CLASSES_ROOT, u"Obsolete"), u"<no key>");
  const std::set<std::string> lines = Dump();
  EXPECT_TRUE(lines.count("HKCR\\CLSID\\{11111111-2222-3333-4444-555555555555}|Size|4|16"));
  EXPECT_TRUE(lines.count("HKCR\\CLSID\\{11111111-2222-3333-4444-555555555555}\\Name with blanks"));
  EXPECT_TRUE(lines.count("HKLM\\Software\\Kestrelon|Count|4|42"));
}

TEST_F(RegistryScriptTest, UnregisterLeavesTheRegistryAsBeforeButForNoRemoveKeys) {
  // Someone else's values beside the script's.
  SetText(HKEY_CLASSES_ROOT, u"Shared", u"Foreign", u"kept");
  SetText(HKEY_CLASSES_ROOT, u"CLSID\\{99999999-2222-3333-4444-555555555555}", nullptr, u"other");
  const std::set<std::string> before = Dump();

  CRegistryScript script;
  ASSERT_TRUE(script.Parse(kScript, u"\\Windows\\server.dll"));
  ASSERT_EQ(script.Register(), S_OK);
  EXPECT_NE(Dump(), before);
  ASSERT_EQ(script.Unregister(), S_OK);

  std::set<std::string> expected = before;
  expected.insert("HKLM\\Software");  // a NoRemove key the script made
  EXPECT_EQ(Dump(), expected);
  EXPECT_EQ(script.Unregister(), S_OK) << "a second time finds nothing to do";
}

TEST_F(RegistryScriptTest, AScriptThatDoesNotParseRegistersNothing) {
  const struct {
    const char16_t* script;
  } cases[] = {
      {u"HKCR { A = s 'open"},                 // a quote left open
      {u"HKCR { A { B }"},                     // a block left open
      {u"HKXX { A }"},                         // no such root
      {u"HKCR { val A = s 'x' }"},             // a value straight under a root
      {u"HKCR { A = q 'x' }"},                 // no such value type
      {u"HKCR { A { val N = d '4294967296' } }"},  // past 32 bits
      {u"HKCR { A { val N = d '12z' } }"},
      {u"HKCR { A = s '%OTHER%' }"},           // an unknown replacement
      {u"HKCR { 'A\\B' }"},                    // a path for a name
      {u"HKCR { Delete A = s 'x' }"},
      {u"HKCR { NoRemove }"},
      {u"HKCR { A } }"},
      {u"{ A }"},
  };
  for (const auto& c : cases) {
    CRegistryScript script;
    EXPECT_FALSE(script.Parse(c.script, u"")) << std::string(c.script, c.script + std::char_traits<char16_t>::length(c.script));
    EXPECT_EQ(script.Register(), E_FAIL);
    EXPECT_EQ(script.Unregister(), E_FAIL);
  }
  EXPECT_EQ(Dump(), (std::set<std::string>{"HKCR", "HKCU", "HKLM", "HKU"}));
}

TEST_F(RegistryScriptTest, DeepNestingIsRefused) {
  std::u16string text = u"HKCR ";
  for (int i = 0; i < 40; ++i)
    text += u"{ K ";
  for (int i = 0; i < 40; ++i)
    text += u"} ";
  CRegistryScript script;
  EXPECT_FALSE(script.Parse(text, u""));
}

TEST_F(RegistryScriptTest, ResourceBytesMayBeUtf8OrUtf16) {
  const std::string utf8 = "HKCU { Caf\xC3\xA9 = s 'ok' }";
  CRegistryScript script;
  ASSERT_TRUE(script.ParseBytes(reinterpret_cast<const BYTE*>(utf8.data()), utf8.size(), u""));
  ASSERT_EQ(script.Register(), S_OK);
  EXPECT_EQ(Text(HKEY_CURRENT_USER, u"Caf\u00e9"), u"ok");

  const BYTE utf16[] = {0xFF, 0xFE, 'H', 0, 'K', 0, 'C', 0, 'U', 0, '{', 0, 'B', 0, '}', 0};
  ASSERT_TRUE(script.ParseBytes(utf16, sizeof(utf16), u""));
  ASSERT_EQ(script.Register(), S_OK);
  EXPECT_TRUE(Dump().count("HKCU\\B"));
  EXPECT_FALSE(script.ParseBytes(utf16, sizeof(utf16) - 1, u"")) << "half a unit";
}

}  // namespace
