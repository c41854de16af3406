#include "engine/rules/FileRuleStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "engine/rules/RuleErrors.h"
#include "platform/Heap.h"
#include "tests/engine/rules/RuleStoreFixture.h"

namespace {

using FileRuleStoreTest = RuleStoreTest;

// A set ESGEN holding the ruleset "main" with the rules "r1" (kind 10,
// text "x") and "r2" (kind 12, text "y").
void AddTwoRules(CFileRuleStore& store) {
  ASSERT_EQ(store.AddRulesetName("main", ""), 0);
  ASSERT_EQ(store.AddRule("main", "r1", "x", 10), 0);
  ASSERT_EQ(store.AddRule("main", "r2", "y", 12), 0);
}

}  // namespace

TEST_F(FileRuleStoreTest, ASetIsCreatedByItsFirstRulesetNameAndOpensAgain) {
  Bytes image;
  {
    CFileRuleStore store("ESGEN", 1000, 1001);
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(store.TakeError(), krf::kFileAbsent);
    EXPECT_STREQ(store.GetSetName().GetText(), "\\Program Files\\Kv\\DATA\\ESGEN");

    ASSERT_EQ(store.AddRulesetName("main", ""), 0);
    EXPECT_TRUE(store.IsOpen());
    EXPECT_TRUE(store.IsModifiable());
    ASSERT_EQ(store.AddRule("main", "r1", "x", 10), 0);
    ASSERT_EQ(store.CompileRule("r1", false), 0);
    image = BytesOf(store.GetImage("r1"));
    EXPECT_EQ(image, CCompilerDouble::ImageFor("x", 10, false));
  }
  // The set lives in the superfile of the direction word.
  EXPECT_TRUE(Exists(std::string(kDataPosix) + "engspa.RUL"));

  CFileRuleStore store("ESGEN", 1000, 1001);
  EXPECT_TRUE(store.IsOpen());
  EXPECT_EQ(store.GetError(), 0);
  EXPECT_EQ(store.GetGeneration(), 0u);
  EXPECT_EQ(BytesOf(store.GetImage("r1")), image);
  EXPECT_EQ(store.GetImageCode("r1"), kImageCodePlain);
  EXPECT_EQ(Text(store.GetRuleSource("r1")), "x");
  EXPECT_EQ(store.GetRuleKind("r1"), 10);
  EXPECT_EQ(Text(store.FirstRulesetName()), "main");
}

TEST_F(FileRuleStoreTest, TheOtherDirectionUsesItsOwnSuperfile) {
  CreateSet("SEGEN", 1001, 1000);
  EXPECT_TRUE(Exists(std::string(kDataPosix) + "spaeng.RUL"));
  EXPECT_FALSE(Exists(std::string(kDataPosix) + "engspa.RUL"));
  EXPECT_TRUE(CFileRuleStore("SEGEN", 1001, 1000).IsOpen());
  EXPECT_FALSE(CFileRuleStore("ESGEN", 1000, 1001).IsOpen());
}

TEST_F(FileRuleStoreTest, StoresRecordsInTheirFilesByteForByte) {
  {
    CFileRuleStore store("ESGEN", 1000, 1001);
    ASSERT_EQ(store.AddRulesetName("main", ""), 0);
    ASSERT_EQ(store.AddRulesetName("other", "note"), 0);
    ASSERT_EQ(store.AddRule("main", "r1", "x", 10), 0);
    ASSERT_EQ(store.CompileRule("r1", true), 0);
    ASSERT_EQ(store.AddListEntry("_key#1", "L1", 6), 0);
  }
  EXPECT_EQ(StoredBytes("engspa", "ESGEN", ".RGD", ".RGI", "main"), (Bytes{0x00}));
  EXPECT_EQ(StoredBytes("engspa", "ESGEN", ".RGD", ".RGI", "other"),
            (Bytes{'n', 'o', 't', 'e', 0x00}));
  EXPECT_EQ(StoredBytes("engspa", "ESGEN", ".RSD", ".RSI", "r1"),
            (Bytes{0x0A, 0x00, 'm', 'a', 'i', 'n', 0x00, 'x', 0x00}));
  const Bytes image = CCompilerDouble::ImageFor("x", 10, true);
  EXPECT_EQ(StoredBytes("engspa", "ESGEN", ".RBD", ".RBI", "r1"),
            Concat({{0x0A, 0x00, 0x66, 0x00, 'm', 'a', 'i', 'n', 0x00},
                    {static_cast<uint8_t>(image.size()), 0x00},
                    image}));
  EXPECT_EQ(StoredBytes("engspa", "ESGEN", ".RKD", ".RKI", "L1"),
            (Bytes{0x01, 0x00, 0x06, 0x00, '_', 'k', 'e', 'y', '#', '1', 0x00}));
}

TEST_F(FileRuleStoreTest, TheNamesFileCarriesTheHeaderFields) {
  CreateSet("ESGEN", 1000, 1001);
  const std::string folder = kDataFolder;
  CHeaderFieldList fields;
  fields.Append(CHeaderField(kHeaderVersion, "version", "", 0));
  fields.Append(CHeaderField(kHeaderModifiable, "modifiable", "preset", 0));
  CRawRecord record;
  CIsamRecordFile file(CPoolString((folder + "engspa.RUL").c_str()),
                       CPoolString((folder + "ESGEN.RGD").c_str()),
                       CPoolString((folder + "ESGEN.RGI").c_str()), &record, fields);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(Text(file.GetHeaderField(kHeaderVersion)), kRuleFileVersion);
  EXPECT_EQ(Text(file.GetHeaderField(kHeaderModifiable)), "");
}

TEST_F(FileRuleStoreTest, NamesFilesStandingAloneLeaveTheStoreClosed) {
  const std::string folder = kDataFolder;
  CRawRecord record;
  {
    CIsamRecordFile file(&record, EmptyHeaderFieldList());
    ASSERT_TRUE(file.Create("", (folder + "ESGEN.RGD").c_str(), (folder + "ESGEN.RGI").c_str(), 0));
  }
  CFileRuleStore store("ESGEN", 1000, 1001);
  EXPECT_EQ(store.GetError(), 0);
  EXPECT_FALSE(store.IsOpen());
  // Nothing answers as if the missing files were empty.
  EXPECT_FALSE(store.HasRule("r1"));
  EXPECT_EQ(store.TakeError(), kerr::kRuleStoreNotOpen);
  EXPECT_FALSE(store.AllRulesCompiled());
}

TEST_F(FileRuleStoreTest, RulesetNamesComeInKeyOrderAndPaddedKeysAreOne) {
  CFileRuleStore store("ESGEN", 1000, 1001);
  for (const char* name : {"main", "abc", "zeta", "abc "})
    ASSERT_EQ(store.AddRulesetName(name, name), 0) << name;
  std::string order;
  for (CPoolString name = store.FirstRulesetName(); !name.IsEmpty();
       name = store.NextRulesetName(name))
    order += Text(name) + ",";
  EXPECT_EQ(order, "abc,main,zeta,");
  EXPECT_EQ(store.GetError(), 0);
  EXPECT_EQ(Text(store.GetRulesetText("abc")), "abc ");
  EXPECT_EQ(Text(store.NextRulesetName("b")), "main");
  EXPECT_EQ(Text(store.NextRulesetName("zeta")), "");
  EXPECT_EQ(store.GetError(), 0);
}

TEST_F(FileRuleStoreTest, ARuleKeyIsItsFirstFortyCharacters) {
  CFileRuleStore store("ESGEN", 1000, 1001);
  ASSERT_EQ(store.AddRulesetName("main", ""), 0);
  const std::string forty(40, 'k');
  ASSERT_EQ(store.AddRule("main", (forty + "abcde").c_str(), "x", 10), 0);
  EXPECT_TRUE(store.HasRule(forty.c_str()));
  EXPECT_TRUE(store.HasRule((forty + "zz").c_str()));
  EXPECT_EQ(Text(store.GetRuleSource((forty + "other").c_str())), "x");
  // Texts that differ only past the 40th character are the same rule.
  ASSERT_EQ(store.AddRule("main", (forty + "fghij").c_str(), "y", 10), 0);
  EXPECT_EQ(Text(store.GetRuleSource(forty.c_str())), "y");
  EXPECT_EQ(Text(store.FindFirstRule("main")), forty);
  EXPECT_EQ(Text(store.FindNextRule("main", forty.c_str())), "");
}

TEST_F(FileRuleStoreTest, MissingNamesAndRulesAnswerNone) {
  CFileRuleStore store("ESGEN", 1000, 1001);
  AddTwoRules(store);
  EXPECT_FALSE(store.HasRulesetName("absent"));
  EXPECT_EQ(store.GetError(), 0);
  EXPECT_FALSE(store.HasRule("absent"));
  EXPECT_EQ(store.GetError(), 0);
  EXPECT_EQ(Text(store.GetRulesetText("absent")), "");
  EXPECT_EQ(store.TakeError(), krf::kKeyAbsent);
  EXPECT_EQ(store.TakeError(), 0);
  EXPECT_EQ(store.GetRuleKind("absent"), kerr::kNoRuleKind);
  EXPECT_EQ(store.GetImageCode("absent"), kImageCodeNone);
  EXPECT_EQ(store.GetError(), 0);
  EXPECT_TRUE(store.GetImage("r1").IsEmpty());
  // The found key "r1" is not the text "r1 ".
  EXPECT_EQ(Text(store.GetRuleSource("r1 ")), "");
  EXPECT_EQ(store.TakeError(), krf::kKeyAbsent);
  EXPECT_EQ(store.AddMember(nullptr), -1);
}

TEST_F(FileRuleStoreTest, FindsTheRulesOfARulesetInKeyOrder) {
  CFileRuleStore store("ESGEN", 1000, 1001);
  ASSERT_EQ(store.AddRulesetName("main", ""), 0);
  ASSERT_EQ(store.AddRulesetName("np", ""), 0);
  ASSERT_EQ(store.AddRule("np", "a", "x", 10), 0);
  ASSERT_EQ(store.AddRule("main", "b", "x", 10), 0);
  ASSERT_EQ(store.AddRule("np", "c", "x", 10), 0);
  ASSERT_EQ(store.AddRule("main", "d", "x", 10), 0);

  auto walk = [&](const char* name) {
    std::string keys;
    for (CPoolString key = store.FindFirstRule(name); !key.IsEmpty();
         key = store.FindNextRule(name, key))
      keys += Text(key);
    return keys;
  };
  EXPECT_EQ(walk("main"), "bd");
  EXPECT_EQ(walk("np"), "ac");
  EXPECT_EQ(walk(""), "abcd");
  EXPECT_EQ(walk("none"), "");
  EXPECT_EQ(store.GetError(), 0);
  // A key that is not there continues the scan behind where it would be.
  EXPECT_EQ(Text(store.FindNextRule("main", "bb")), "d");
  EXPECT_EQ(Text(store.FindNextRule("main", "dd")), "");
  EXPECT_EQ(store.GetError(), 0);
}

TEST_F(FileRuleStoreTest, SetRuleSourceNeedsTheExactKeyAndDropsTheImage) {
  CFileRuleStore store("ESGEN", 1000, 1001);
  AddTwoRules(store);
  ASSERT_EQ(store.CompileRule("r1", false), 0);

  EXPECT_EQ(store.SetRuleSource("absent", "z"), krf::kKeyAbsent);
  EXPECT_EQ(store.GetError(), krf::kKeyAbsent);
  EXPECT_EQ(store.SetRuleSource("r1 ", "z"), kerr::kRuleKeyDiffers);
  EXPECT_EQ(Text(store.GetRuleSource("r1")), "x");

  EXPECT_EQ(store.SetRuleSource("r1", "z"), 0);
  EXPECT_EQ(Text(store.GetRuleSource("r1")), "z");
  EXPECT_EQ(store.GetImageCode("r1"), kImageCodeNone);
  EXPECT_EQ(store.UnlockRule("r1"), 0);

  EXPECT_EQ(store.SetRuleKind("r2", 14), 0);
  EXPECT_EQ(store.GetRuleKind("r2"), 14);
  EXPECT_EQ(Text(store.GetRuleSource("r2")), "y");
  EXPECT_EQ(store.SetRuleSourceAndKind("ignored", "r2", "w", 16), 0);
  EXPECT_EQ(store.GetRuleKind("r2"), 16);
  EXPECT_EQ(Text(store.GetRuleSource("r2")), "w");
  EXPECT_EQ(store.UnlockRule("r2"), 0);
}

TEST_F(FileRuleStoreTest, AddingARuleUnderAKeyWithAnImageRemovesTheImage) {
  CFileRuleStore store("ESGEN", 1000, 1001);
  AddTwoRules(store);
  ASSERT_EQ(store.CompileRule("r1", false), 0);
  EXPECT_EQ(store.AddRule("main", "r1", "new", 10), 0);
  EXPECT_EQ(store.GetImageCode("r1"), kImageCodeNone);
  EXPECT_EQ(Text(store.GetRuleSource("r1")), "new");

  EXPECT_EQ(store.AddRuleLocked("main", "r3", "t", 10), 0);
  EXPECT_EQ(store.UnlockRule("r3"), 0);
  EXPECT_EQ(store.UnlockRule("r3"), krf::kNotLocked);
}

TEST_F(FileRuleStoreTest, RuleRulesetNameOfARuleWithoutTextIsEmpty) {
  CFileRuleStore store("ESGEN", 1000, 1001);
  ASSERT_EQ(store.AddRulesetName("main", ""), 0);
  ASSERT_EQ(store.AddRule("main", "r1", "x", 10), 0);
  ASSERT_EQ(store.AddRule("main", "r2", "", 10), 0);
  EXPECT_EQ(Text(store.GetRuleRulesetName("r1")), "main");
  EXPECT_EQ(Text(store.GetRuleRulesetName("r2")), "");
}

TEST_F(FileRuleStoreTest, CompilesWithTheKindAndKeepsTheOldImageOnAnError) {
  CFileRuleStore store("ESGEN", 1000, 1001);
  AddTwoRules(store);
  ASSERT_EQ(store.CompileRule("r2", true), 0);
  EXPECT_EQ(store.GetImageCode("r2"), kImageCodeListing);
  EXPECT_EQ(BytesOf(store.GetImage("r2")), CCompilerDouble::ImageFor("y", 12, true));
  EXPECT_EQ(Text(store.GetCompileMessage()), "");
  EXPECT_EQ(store.GetCompileLine(), 0);

  ASSERT_EQ(store.LockRule("r2"), 0);
  EXPECT_EQ(store.CompileRuleText("r2", "an error", false), kerr::kCompileRefused);
  EXPECT_EQ(Text(store.GetCompileMessage()), "Unexpected token");
  EXPECT_EQ(store.GetCompileLine(), 2);
  EXPECT_EQ(store.GetImageCode("r2"), kImageCodeListing);

  // The text given is compiled with the kind of the rule read last.
  EXPECT_EQ(store.CompileRuleText("r2", "v", false), 0);
  EXPECT_EQ(BytesOf(store.GetImage("r2")), CCompilerDouble::ImageFor("v", 12, false));
  EXPECT_EQ(Text(store.GetRuleSource("r2")), "y");
  EXPECT_EQ(store.UnlockRule("r2"), 0);

  // A rule that is not there: its code, and the error word is clear.
  EXPECT_EQ(store.CompileRule("absent", false), krf::kKeyAbsent);
  EXPECT_EQ(store.GetError(), 0);
}

TEST_F(FileRuleStoreTest, WithoutACompilerEveryCompileFails) {
  CFileRuleStore store("ESGEN", 1000, 1001);
  AddTwoRules(store);
  SetProcedureCompiler(nullptr);
  EXPECT_EQ(store.CompileRule("r1", false), kerr::kCompileRefused);
  EXPECT_EQ(Text(store.GetCompileMessage()), kCompileFailedMessage);
  EXPECT_EQ(store.GetImageCode("r1"), kImageCodeNone);
}

TEST_F(FileRuleStoreTest, AnImageTooLargeForItsFieldIsRefusedNotCut) {
  CFileRuleStore store("ESGEN", 1000, 1001);
  AddTwoRules(store);
  ASSERT_EQ(store.AddRule("main", "big", "huge", 10), 0);
  compiler.hugeSize = 65535;
  ASSERT_EQ(store.CompileRule("big", false), 0);
  EXPECT_EQ(store.GetImage("big").GetLength(), 65535u);

  compiler.hugeSize = 65536;
  EXPECT_EQ(store.CompileRule("big", true), krf::kRecordNotBuilt);
  EXPECT_EQ(store.GetImageCode("big"), kImageCodePlain);
  EXPECT_EQ(store.GetImage("big").GetLength(), 65535u);
}

TEST_F(FileRuleStoreTest, AllRulesCompiledOnceEveryRuleHasAnImage) {
  CFileRuleStore store("ESGEN", 1000, 1001);
  ASSERT_EQ(store.AddRulesetName("main", ""), 0);
  EXPECT_TRUE(store.AllRulesCompiled());
  AddTwoRules(store);
  ASSERT_EQ(store.CompileRule("r2", false), 0);
  EXPECT_FALSE(store.AllRulesCompiled());
  ASSERT_EQ(store.CompileRule("r1", false), 0);
  EXPECT_TRUE(store.AllRulesCompiled());
  EXPECT_EQ(store.GetError(), 0);
}

TEST_F(FileRuleStoreTest, DeleteRulesetDeletesItsRulesImagesEntriesAndName) {
  CFileRuleStore store("ESGEN", 1000, 1001);
  ASSERT_EQ(store.AddRulesetName("main", ""), 0);
  ASSERT_EQ(store.AddRulesetName("np", ""), 0);
  // Rules of "np" lie before, between and behind those of "main".
  for (const char* key : {"a", "c", "e"}) {
    ASSERT_EQ(store.AddRule("np", key, "x", 10), 0);
    ASSERT_EQ(store.CompileRule(key, false), 0);
    ASSERT_EQ(store.AddListEntry(key, "L", 1), 0);
  }
  ASSERT_EQ(store.AddRule("main", "b", "x", 10), 0);
  ASSERT_EQ(store.AddRule("main", "d", "x", 10), 0);
  ASSERT_EQ(store.AddListEntry("b", "L", 2), 0);

  EXPECT_EQ(store.DeleteRuleset("np"), 0);
  for (const char* key : {"a", "c", "e"}) {
    EXPECT_FALSE(store.HasRule(key)) << key;
    EXPECT_EQ(store.GetImageCode(key), kImageCodeNone) << key;
  }
  EXPECT_TRUE(store.HasRule("b"));
  EXPECT_TRUE(store.HasRule("d"));
  EXPECT_FALSE(store.HasRulesetName("np"));
  const CKeyedRuleList list = store.GetKeyedRules("L");
  ASSERT_EQ(list.GetCount(), 1u);
  EXPECT_EQ(Text(list.At(0).ruleKey), "b");

  EXPECT_EQ(store.DeleteRuleset("np"), krf::kKeyAbsent);
}

TEST_F(FileRuleStoreTest, EachWriteOrDeleteCountsOneGeneration) {
  CFileRuleStore store("ESGEN", 1000, 1001);
  struct Step {
    const char* what;
    std::function<void()> run;
    uint32_t adds;
  };
  const Step steps[] = {
      {"new set and name", [&] { EXPECT_EQ(store.AddRulesetName("main", ""), 0); }, 1},
      {"new rule", [&] { EXPECT_EQ(store.AddRule("main", "r1", "x", 10), 0); }, 1},
      {"compile", [&] { EXPECT_EQ(store.CompileRule("r1", false), 0); }, 1},
      {"rule over an image", [&] { EXPECT_EQ(store.AddRule("main", "r1", "x", 10), 0); }, 2},
      {"look-ups",
       [&] {
         store.GetRuleSource("r1");
         store.GetImage("r1");
         store.FirstRulesetName();
         store.HasRule("r1");
         store.GetKeyedRules("L");
         store.AllRulesCompiled();
         store.MakeFreshKey();
       },
       0},
      {"failed compile", [&] { EXPECT_EQ(store.CompileRuleText("r1", "error", false), -1); }, 0},
      {"list entry", [&] { EXPECT_EQ(store.AddListEntry("r1", "L", 3), 0); }, 1},
      {"image of nothing", [&] { EXPECT_EQ(store.DeleteImage("r1"), krf::kKeyAbsent); }, 0},
      {"compile", [&] { EXPECT_EQ(store.CompileRule("r1", false), 0); }, 1},
      {"source over an image", [&] { EXPECT_EQ(store.SetRuleSource("r1", "y"), 0); }, 2},
      {"kind", [&] { EXPECT_EQ(store.SetRuleKind("r1", 12), 0); }, 1},
      {"entry removed", [&] { EXPECT_EQ(store.RemoveListEntry("r1", "L"), 0); }, 1},
      {"rule of no lists", [&] { EXPECT_EQ(store.DeleteRule("r1"), 0); }, 1},
      {"name", [&] { EXPECT_EQ(store.DeleteRuleset("main"), 0); }, 1},
  };
  for (const Step& step : steps) {
    const uint32_t before = store.GetGeneration();
    step.run();
    EXPECT_EQ(store.GetGeneration() - before, step.adds) << step.what;
  }
}

TEST_F(FileRuleStoreTest, ASetMarkedReadOnlyRefusesEveryChange) {
  {
    CFileRuleStore store("ESGEN", 1000, 1001);
    AddTwoRules(store);
    ASSERT_EQ(store.CompileRule("r1", false), 0);
    ASSERT_EQ(store.AddListEntry("r1", "L", 3), 0);
  }
  SetModifiable("engspa", "ESGEN", "0");
  CFileRuleStore store("ESGEN", 1000, 1001);
  ASSERT_TRUE(store.IsOpen());
  EXPECT_FALSE(store.IsModifiable());

  const std::pair<const char*, std::function<int32_t()>> edits[] = {
      {"AddRulesetName", [&] { return store.AddRulesetName("new", ""); }},
      {"DeleteRuleset", [&] { return store.DeleteRuleset("main"); }},
      {"SetRuleSource", [&] { return store.SetRuleSource("r1", "z"); }},
      {"SetRuleKind", [&] { return store.SetRuleKind("r1", 12); }},
      {"SetRuleSourceAndKind", [&] { return store.SetRuleSourceAndKind("", "r1", "z", 12); }},
      {"AddRule", [&] { return store.AddRule("main", "r9", "z", 10); }},
      {"AddRuleLocked", [&] { return store.AddRuleLocked("main", "r9", "z", 10); }},
      {"DeleteRule", [&] { return store.DeleteRule("r1"); }},
      {"CompileRule", [&] { return store.CompileRule("r2", false); }},
      {"CompileRuleText", [&] { return store.CompileRuleText("r2", "z", false); }},
      {"DeleteImage", [&] { return store.DeleteImage("r1"); }},
      {"AddListEntry", [&] { return store.AddListEntry("r2", "L", 1); }},
      {"RemoveListEntry", [&] { return store.RemoveListEntry("r1", "L"); }},
      {"RemoveRuleFromLists", [&] { return store.RemoveRuleFromLists("r1"); }},
  };
  for (const auto& [what, edit] : edits) {
    EXPECT_EQ(edit(), kerr::kRuleSetReadOnly) << what;
    EXPECT_EQ(store.TakeError(), kerr::kRuleSetReadOnly) << what;
  }
  EXPECT_EQ(store.GetGeneration(), 0u);
  EXPECT_EQ(Text(store.GetRuleSource("r1")), "x");
  EXPECT_EQ(store.GetRuleKind("r1"), 10);
  EXPECT_FALSE(store.HasRule("r9"));
  EXPECT_FALSE(store.HasRulesetName("new"));
  EXPECT_EQ(store.GetImageCode("r1"), kImageCodePlain);
  EXPECT_EQ(store.GetImageCode("r2"), kImageCodeNone);
  EXPECT_EQ(store.GetKeyedRules("L").GetCount(), 1u);
}

TEST_F(FileRuleStoreTest, OutOfMemoryForTheFilesLeavesTheStoreClosed) {
  CreateSet("ESGEN", 1000, 1001);
  for (long skip = 0; skip < 40; ++skip) {
    CAllocationFailureScope refuse(skip, 1);
    CFileRuleStore store("ESGEN", 1000, 1001);
    if (GetRefusedAllocations() == 0)
      break;
    // Whatever was refused, the store never claims to be open without
    // every file.
    if (store.IsOpen())
      EXPECT_EQ(store.GetError(), 0) << skip;
    else
      EXPECT_NE(store.GetError(), 0) << skip;
  }
}

TEST_F(FileRuleStoreTest, ASetWithoutItsMembersGetsThemFromItsNextRulesetName) {
  const std::string folder = kDataFolder;
  {
    CRawRecord record;
    CIsamRecordFile names(&record, EmptyHeaderFieldList());
    ASSERT_TRUE(names.Create((folder + "engspa.RUL").c_str(), (folder + "ESGEN.RGD").c_str(),
                             (folder + "ESGEN.RGI").c_str(), 0));
  }
  {
    CFileRuleStore store("ESGEN", 1000, 1001);
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(store.TakeError(), krf::kFileAbsent);
    ASSERT_EQ(store.AddRulesetName("main", ""), 0);
    EXPECT_TRUE(store.IsOpen());
    ASSERT_EQ(store.AddRule("main", "r1", "x", 10), 0);
  }
  CFileRuleStore store("ESGEN", 1000, 1001);
  EXPECT_TRUE(store.IsOpen());
  EXPECT_EQ(Text(store.GetRuleSource("r1")), "x");
}
