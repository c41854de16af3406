#include "engine/rules/RuleProcedure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/rules/OpcodeTable.h"
#include "engine/rules/RuleErrors.h"
#include "platform/Heap.h"
#include "tests/engine/rules/RuleBytes.h"

namespace {

std::string Text(const CPoolString& text) {
  return text.GetText();
}

void SetCode(CRuleProcedure& procedure, const Bytes& code) {
  for (uint8_t byte : code)
    ASSERT_TRUE(procedure.AppendCode(byte));
}

// The kind-17 procedure: "qqq", start 0, an empty pool, one Return.
const Bytes kSingleReturnImage = {0x11, 0x71, 0x71, 0x71, 0x00, 0x00, 0x00, 0x04,
                                  0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0xC1};

// A verb-frame procedure without rules: GroupNode Statement, JumpIfTrue 10,
// Return, at 10 InitFrame and Return.
const Bytes kVerbFrameCode = {0x16, 0x00, 0x00, 0x00, 0x6B, 0x00,
                              0xBE, 0x0A, 0x00, 0xC1, 0x6A, 0xC1};

// A pattern procedure with one rule of one HasAttr test.
const Bytes kPatternCode = {0xD9, 0x00, 0x00, 0x11, 0x01, 0x01, 0x00, 0x00, 0x90, 0x00, 0x00, 0x00,
                            0x03, 0x00, 0xBF, 0x1A, 0x00, 0xD3, 0x00, 0x00, 0xBF, 0x22, 0x00, 0xBD,
                            0x1D, 0x00, 0xBD, 0x22, 0x00, 0xC0, 0x01, 0x01, 0x00, 0xC3, 0xC1};

// "np" of kind 12 with the pattern code, one node path (Primary, Target)
// and two values (INT 1051, STR "np").
const Bytes kPatternImage = Concat({
    {0x0C, 0x6E, 0x70, 0x00},  // kind 12, "np", 0
    {0x00, 0x00},              // start 0
    {0x19, 0x00},              // P = 25
    {0x01, 0x00, 0x06, 0x00, 0x10, 0x81, 0x01, 0x82, 0x01, 0x86},
    {0x02, 0x00, 0x05, 0x00, 0x01, 0x1B, 0x04, 0x00, 0x00, 0x04, 0x00, 0x02, 0x6E, 0x70, 0x00},
    {0x23, 0x00},  // C = 35
    kPatternCode,
});

Bytes ImageOf(uint8_t kind, const char* name, const Bytes& code) {
  Bytes image = {kind};
  for (const char* c = name; *c != '\0'; ++c)
    image.push_back(static_cast<uint8_t>(*c));
  image.insert(image.end(), {0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00});
  image.push_back(static_cast<uint8_t>(code.size() & 0xFF));
  image.push_back(static_cast<uint8_t>(code.size() >> 8));
  image.insert(image.end(), code.begin(), code.end());
  return image;
}

}  // namespace

TEST(CRuleProcedure, NewProcedureIsEmpty) {
  CRuleProcedure procedure;
  EXPECT_EQ(procedure.GetError(), 0);
  EXPECT_EQ(procedure.GetKind(), 0);
  EXPECT_EQ(procedure.GetStartOffset(), 0);
  EXPECT_TRUE(procedure.GetName().IsEmpty());
  EXPECT_EQ(procedure.GetCode(), nullptr);
  EXPECT_EQ(procedure.GetCodeLength(), 0u);
  EXPECT_EQ(procedure.GetCodeCapacity(), 0u);
  EXPECT_EQ(procedure.GetReferenceCount(), 0u);
}

TEST(CRuleProcedure, SavesTheGoldenImages) {
  CRuleProcedure single;
  single.SetKind(kKindSingleInstruction);
  single.SetName(CPoolString("qqq"));
  SetCode(single, {kOpReturn});
  EXPECT_EQ(BytesOf(single.SaveImage()), kSingleReturnImage);

  CRuleProcedure unnamed;
  unnamed.SetKind(kKindProcedure);
  SetCode(unnamed, {kOpReturn});
  const Bytes image = BytesOf(unnamed.SaveImage());
  EXPECT_EQ(image,
            (Bytes{0x0A, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0xC1}));

  CRuleProcedure pattern;
  pattern.SetKind(kKindDepthTraverse);
  pattern.SetName(CPoolString("np"));
  CNodePath primaryTarget;
  primaryTarget.SetSelector(kSelectPrimary);
  primaryTarget.SetSide(kSideTarget);
  ASSERT_EQ(pattern.GetPool().AddPath(primaryTarget), 1u);
  ASSERT_EQ(pattern.GetPool().AddValue(CRuleValue::FromInt(1051)), 1u);
  ASSERT_EQ(pattern.GetPool().AddValue(CRuleValue::FromString(CPoolString("np"))), 2u);
  SetCode(pattern, kPatternCode);
  EXPECT_EQ(BytesOf(pattern.SaveImage()), kPatternImage);
}

TEST(CRuleProcedure, SaveLoadSaveIsByteStable) {
  const std::vector<Bytes> images = {
      kSingleReturnImage,
      ImageOf(kKindVerbFrame, "vframe", kVerbFrameCode),
      ImageOf(kKindBottomUp, "", kPatternCode),
      kPatternImage,
  };
  for (const Bytes& image : images) {
    CRuleProcedure procedure;
    ASSERT_TRUE(procedure.LoadImage(Block(image))) << image.size();
    EXPECT_EQ(procedure.GetKind(), image[0]);
    EXPECT_EQ(BytesOf(procedure.SaveImage()), image);

    CRuleProcedure again;
    ASSERT_TRUE(again.LoadImage(procedure.SaveImage()));
    EXPECT_EQ(BytesOf(again.SaveImage()), image);
  }
}

TEST(CRuleProcedure, LoadRebuildsEveryField) {
  CRuleProcedure procedure;
  ASSERT_TRUE(procedure.LoadImage(Block(kPatternImage)));
  EXPECT_EQ(procedure.GetKind(), kKindDepthTraverse);
  EXPECT_EQ(Text(procedure.GetName()), "np");
  EXPECT_EQ(procedure.GetStartOffset(), 0);
  EXPECT_EQ(procedure.GetPool().GetPathCount(), 1u);
  EXPECT_EQ(procedure.GetPool().GetValueCount(), 2u);
  EXPECT_EQ(Text(procedure.GetPool().GetPath(1).ToText()), "Primary.Target");
  ASSERT_EQ(procedure.GetCodeLength(), 35u);
  EXPECT_EQ(Bytes(procedure.GetCode(), procedure.GetCode() + 35), kPatternCode);
}

TEST(CRuleProcedure, DamagedImagesGiveErrorOneAndNoCode) {
  Bytes longCode(32001, kOpReturn);
  struct Case {
    const char* what;
    Bytes image;
  };
  const std::vector<Case> cases = {
      {"empty", {}},
      {"one byte over", Concat({kSingleReturnImage, {0xC1}})},
      {"one byte short", Bytes(kSingleReturnImage.begin(), kSingleReturnImage.end() - 1)},
      {"code length 0",
       {0x11, 0x71, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {"code length above the image",
       {0x11, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0xC1}},
      {"name without its 0", {0x11, 0x71, 0x71}},
      {"cut inside the start offset", {0x11, 0x00, 0x00}},
      {"cut inside P", {0x11, 0x00, 0x00, 0x00, 0x04}},
      {"pool past the image", {0x11, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00}},
      {"no code length", {0x11, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {"pool entry past its block",
       {0x11, 0x00, 0x00, 0x00, 0x06, 0x00, 0x01, 0x00, 0x09, 0x00, 0x10, 0x86, 0x01, 0x00, 0xC1}},
      {"pool path without its start marker",
       {0x11, 0x00, 0x00, 0x00, 0x08, 0x00, 0x01, 0x00, 0x02, 0x00, 0x11, 0x86, 0x00, 0x00, 0x01,
        0x00, 0xC1}},
      {"pool counts in a P of two bytes",
       {0x11, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0xC1}},
      {"start offset outside the code",
       {0x11, 0x00, 0x01, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0xC1}},
      {"code above 32000 bytes", ImageOf(kKindProcedure, "", longCode)},
  };
  for (const Case& c : cases) {
    CRuleProcedure procedure;
    EXPECT_FALSE(procedure.LoadImage(Block(c.image))) << c.what;
    EXPECT_EQ(procedure.GetError(), kerr::kDamagedImage) << c.what;
    EXPECT_EQ(procedure.GetCodeLength(), 0u) << c.what;
    EXPECT_TRUE(procedure.SaveImage().IsEmpty()) << c.what;
  }
}

TEST(CRuleProcedure, EveryCutOfAnImageIsDamaged) {
  for (size_t length = 0; length < kPatternImage.size(); ++length) {
    CRuleProcedure procedure;
    const Bytes cut(kPatternImage.begin(), kPatternImage.begin() + length);
    EXPECT_FALSE(procedure.LoadImage(Block(cut))) << length;
    EXPECT_EQ(procedure.GetError(), kerr::kDamagedImage) << length;
  }
}

TEST(CRuleProcedure, ChangedBytesLoadSoundlyOrAreDamaged) {
  // Every value of every byte outside the code: the load either fails with
  // error 1 or gives a procedure whose image loads again to the same bytes.
  const size_t codeStart = kPatternImage.size() - kPatternCode.size();
  for (size_t at = 0; at < codeStart; ++at) {
    for (unsigned value = 0; value < 256; ++value) {
      Bytes changed = kPatternImage;
      changed[at] = static_cast<uint8_t>(value);
      CRuleProcedure procedure;
      if (!procedure.LoadImage(Block(changed))) {
        EXPECT_EQ(procedure.GetError(), kerr::kDamagedImage) << at << " " << value;
        continue;
      }
      const CBlockDyn saved = procedure.SaveImage();
      CRuleProcedure again;
      ASSERT_TRUE(again.LoadImage(saved)) << at << " " << value;
      EXPECT_EQ(BytesOf(again.SaveImage()), BytesOf(saved)) << at << " " << value;
    }
  }
}

TEST(CRuleProcedure, DamagedImageKeepsWhatWasReadBeforeTheDamage) {
  CRuleProcedure procedure;
  EXPECT_FALSE(procedure.LoadImage(Block(Concat({kPatternImage, {0x00}}))));
  EXPECT_EQ(procedure.GetError(), kerr::kDamagedImage);
  EXPECT_EQ(procedure.GetKind(), kKindDepthTraverse);
  EXPECT_EQ(Text(procedure.GetName()), "np");
  EXPECT_EQ(procedure.GetPool().GetValueCount(), 2u);
  EXPECT_EQ(procedure.GetCodeLength(), 0u);
}

TEST(CRuleProcedure, LoadingAgainReplacesTheOldProcedure) {
  CRuleProcedure procedure;
  ASSERT_TRUE(procedure.LoadImage(Block(kPatternImage)));
  ASSERT_TRUE(procedure.LoadImage(Block(kSingleReturnImage)));
  EXPECT_EQ(BytesOf(procedure.SaveImage()), kSingleReturnImage);
  EXPECT_FALSE(procedure.LoadImage(CBlockDyn()));
  ASSERT_TRUE(procedure.LoadImage(Block(kSingleReturnImage)));
  EXPECT_EQ(procedure.GetError(), 0);
}

TEST(CRuleProcedure, SaveRefusesWhatNoLoadWouldAccept) {
  CRuleProcedure failed;
  SetCode(failed, {kOpReturn});
  failed.SetError(kerr::kIndexRange);
  EXPECT_TRUE(failed.SaveImage().IsEmpty());

  CRuleProcedure noCode;
  EXPECT_TRUE(noCode.SaveImage().IsEmpty());

  // A pool with an error would be stored without its constants.
  CRuleProcedure badPool;
  SetCode(badPool, {kOpPushConstant, 0x01, 0x00, kOpReturn});
  badPool.GetPool().AddValue(CRuleValue::FromInt(4));
  badPool.GetPool().GetValue(5);
  EXPECT_TRUE(badPool.SaveImage().IsEmpty());
}

TEST(CRuleProcedure, ImagesOf65536BytesOrMoreAreRefused) {
  // kind, empty name, start, P, pool {0, 1 STR entry}, C, one code byte:
  // 17 bytes besides the text.
  for (uint32_t textLength : {65518u, 65519u}) {
    CRuleProcedure procedure;
    SetCode(procedure, {kOpReturn});
    ASSERT_EQ(procedure.GetPool().AddValue(CRuleValue::FromString(CPoolString('x', textLength))),
              1u);
    const CBlockDyn image = procedure.SaveImage();
    if (textLength == 65518u) {
      EXPECT_EQ(image.GetLength(), 65535u);
      CRuleProcedure loaded;
      EXPECT_TRUE(loaded.LoadImage(image));
    } else {
      EXPECT_TRUE(image.IsEmpty());
    }
  }
}

TEST(CRuleProcedure, CodeAbove32000BytesIsDropped) {
  CRuleProcedure procedure;
  for (uint32_t i = 0; i < kMaxCodeLength; ++i)
    ASSERT_TRUE(procedure.AppendCode(kOpReturn));
  EXPECT_EQ(procedure.GetCodeLength(), kMaxCodeLength);
  EXPECT_FALSE(procedure.AppendCode(kOpReturn));
  EXPECT_EQ(procedure.GetError(), kerr::kCodeTooLarge);
  EXPECT_EQ(procedure.GetCodeLength(), 0u);
  EXPECT_EQ(procedure.GetCodeCapacity(), 0u);
  EXPECT_TRUE(procedure.SaveImage().IsEmpty());
}

TEST(CRuleProcedure, CodeGrowsWithSlackAndFailsCleanly) {
  CRuleProcedure procedure;
  ASSERT_TRUE(procedure.AppendCode(kOpReturn));
  EXPECT_EQ(procedure.GetCodeCapacity(), 129u);
  {
    CAllocationFailureScope refuse;
    procedure.ReserveCode(200);
  }
  EXPECT_EQ(procedure.GetError(), kerr::kOutOfMemory);
  EXPECT_EQ(procedure.GetCodeLength(), 0u);
  EXPECT_EQ(procedure.GetCode(), nullptr);

  CRuleProcedure loading;
  CAllocationFailureScope refuse;
  EXPECT_FALSE(loading.LoadImage(Block(kSingleReturnImage)));
  EXPECT_EQ(loading.GetError(), kerr::kOutOfMemory);
}

TEST(CRuleProcedure, ReadsOperandsInPlace) {
  CRuleProcedure procedure;
  SetCode(procedure, {0x02, 0x03, 0x04, 0xFE, 0xFF, 0x07});
  uint32_t position = 0;
  CNodeIndexPath path;
  procedure.ReadPathOperand(position, path, 0);
  EXPECT_EQ(position, 0u);
  ASSERT_EQ(path.GetCount(), 1u);
  EXPECT_EQ(path.GetIndex(0), 1);

  const uint32_t count = procedure.ReadByteOperand(position);
  procedure.ReadPathOperand(position, path, count);
  EXPECT_EQ(position, 3u);
  EXPECT_EQ(Text(IndexPathText(path)), "3.4");
  EXPECT_EQ(procedure.ReadWordOperand(position), -2);
  EXPECT_EQ(procedure.ReadWordOperand(position), 7);  // the byte past the end reads 0
  EXPECT_EQ(position, 7u);
}

TEST(CRuleProcedure, FormatsInstructionsByTheirRows) {
  CRuleProcedure procedure;
  CNodePath secondChildTarget;
  secondChildTarget.Steps().AppendStep(kStepChild, 0, 2);
  secondChildTarget.SetSide(kSideTarget);
  ASSERT_EQ(procedure.GetPool().AddPath(secondChildTarget), 1u);
  ASSERT_EQ(procedure.GetPool().AddValue(CRuleValue::FromInt(1051)), 1u);
  ASSERT_EQ(procedure.GetPool().AddValue(CRuleValue::FromString(CPoolString("np"))), 2u);
  ASSERT_EQ(procedure.GetPool().AddValue(CRuleValue::FromInt(2)), 3u);
  struct Case {
    Bytes code;
    const char* text;
  };
  const std::vector<Case> cases = {
      {{kOpReturn}, "Return"},
      {{kOpGroupNode, 0x00, 0x00, 0x00, 0x6B, 0x00}, "1.Source.GroupNode(Statement)"},
      {{kOpPushConstant, 0x01, 0x00}, "PushConstant(1051(SX_Direct))"},
      {{kOpPushConstant, 0x03, 0x00}, "PushConstant(2)"},
      {{kOpCall, 0x02, 0x00}, "Call(np)"},
      {{kOpPushSynthAttr, 0x02, 0x01, 0x03, 0x01, 0x00, 0x00, 0x00},
       "1.3.CurNode.2.Target.PushSynthAttr(Word)"},
      {{kOpCallIntrinsic, 0x2C, 0x01}, "CallIntrinsic(InflectWord)"},
      {{kOpPushRuleAllowed, 0xFF, 0xFF}, "PushRuleAllowed(-1)"},
      {{kOpSetGlobal, 0x05, 0x00}, "SetGlobal(global variable)"},
      {{kOpAddGroup, 0x64, 0x00}, "AddGroup(NounPhrase)"},
      {{kOpGlobalEqual, 0x05, 0x00, 0x01, 0x00}, "GlobalEqual(global variable,1051(SX_Direct))"},
      {{kOpSetNodeRack, 0x01, 0x01, 0x00}, "SetNodeRack"},
      {{kOpAgreesWith, 0x01, 0x01, 0x01, 0x02, 0x00, 0x00, 0x00, 0x00}, "AgreesWith"},
      {{kOpPushStringAttr, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, "PushStringAttr"},
      {{kOpHasNode, 0x01, 0x02}, "HasAttr"},
      {{0x00}, "Unknown"},
  };
  for (const Case& c : cases) {
    CRuleProcedure one;
    one.GetPool() = procedure.GetPool();
    SetCode(one, c.code);
    EXPECT_EQ(Text(one.FormatInstruction(0)), c.text) << int{c.code[0]};
  }
}

TEST(CRuleProcedure, FormattingNeitherReadsPastTheCodeNorTouchesThePool) {
  CRuleProcedure procedure;
  SetCode(procedure, {kOpPushConstant, 0x09});  // a constant that is not there, cut short
  EXPECT_EQ(Text(procedure.FormatInstruction(0)), "PushConstant()");
  EXPECT_EQ(procedure.GetPool().GetError(), 0);
  EXPECT_TRUE(procedure.FormatInstruction(2).IsEmpty());
}

TEST(CRuleProcedureRef, SharesTheProcedureAndTheLastReleaseDeletesIt) {
  CRuleProcedureRef first = CRuleProcedureRef::Create();
  ASSERT_FALSE(first.IsEmpty());
  EXPECT_EQ(first->GetReferenceCount(), 1u);
  {
    CRuleProcedureRef second(first);
    CRuleProcedureRef third;
    third = second;
    EXPECT_EQ(first->GetReferenceCount(), 3u);
    EXPECT_EQ(third.Get(), first.Get());
    third = third;
    EXPECT_EQ(first->GetReferenceCount(), 3u);
  }
  EXPECT_EQ(first->GetReferenceCount(), 1u);
  first.Release();
  EXPECT_TRUE(first.IsEmpty());  // deleted: the leak checker sees nothing left
}

TEST(CRuleProcedureRef, CreateWithoutMemoryIsEmptyWithOutOfMemory) {
  CAllocationFailureScope refuse;
  CRuleProcedureRef ref = CRuleProcedureRef::Create();
  EXPECT_TRUE(ref.IsEmpty());
  EXPECT_EQ(ref.GetError(), kerr::kOutOfMemory);
}
