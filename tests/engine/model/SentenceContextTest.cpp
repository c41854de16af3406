#include "engine/model/SentenceContext.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Errors.h"
#include "engine/model/GroupNode.h"
#include "engine/model/RootNode.h"
#include "engine/model/WordNode.h"
#include "platform/Heap.h"

namespace {

std::string Str(const CPoolString& text) {
  return text.GetText();
}

std::string WordOf(const CNodeRef& node) {
  return Str(node.GetSynthAttr(CNodePath(), 0).ToString());
}

const CAgreementKey kFeminine(kThirdPerson, kNumSingular, kGenFeminine, 0);
const CAgreementKey kMasculine(kThirdPerson, kNumSingular, kGenMasculine, 0);
const CAgreementKey kThirdSingular(kThirdPerson, kNumSingular, 0, 0);

// One sentence: a tree with one noun phrase, recorded as an antecedent
// under the key in the context, as the rule machine does; the tree is
// released when the sentence is done.
void TranslateSentence(CContextRef& context, const char* phraseText, const CAgreementKey& key) {
  CNodeRef root = NewRootNode();
  CWordRef literal;
  literal.SetLiteral(CPoolString(phraseText), 1, false, CPoolString(phraseText), 1001, 1000);
  CNodeRef word = NewWordNode(literal);
  word.SetSynthAttr(CNodePath(), 0, CRuleValue::FromString(CPoolString(phraseText)));
  CNodeRef phrase = NewGroupNode(100, word);
  root.AppendChild(phrase);
  phrase.AppendChild(word);
  CAntecedentTableRef antecedents = context.GetAntecedents1();
  antecedents.Set(key, phrase);
  context.SetAntecedents1(antecedents);
}

CLexItemRef Item(const char* text) {
  CLexItemRef item;
  item.SetWordText(CPoolString(text));
  return item;
}

}  // namespace

TEST(CContextRef, AntecedentsAndTheirStampsCarryAcrossSentences) {
  const uint32_t before = CTreeNode::LiveNodeCount();
  {
    CContextRef previous;
    TranslateSentence(previous, "la casa", kFeminine);
    // The first sentence's tree is gone but for the phrase the context holds.
    EXPECT_EQ(CTreeNode::LiveNodeCount(), before + 2);

    CContextRef next(previous);
    TranslateSentence(next, "el coche", kMasculine);
    uint32_t stamp = 0;
    CNodeRef latest = next.GetAntecedents1().Find(kThirdSingular, &stamp);
    EXPECT_EQ(stamp, 2u);
    EXPECT_EQ(WordOf(latest.GetPrimaryRef()), "el coche");
    CNodeRef older = next.GetAntecedents1().Find(kFeminine, &stamp);
    EXPECT_EQ(stamp, 1u);
    EXPECT_EQ(WordOf(older.GetPrimaryRef()), "la casa");
    EXPECT_TRUE(older.GetParent().IsEmpty());

    // The earlier context kept its own table.
    EXPECT_TRUE(previous.GetAntecedents1().Find(kThirdSingular, &stamp).IsSameNode(older));
    EXPECT_EQ(stamp, 1u);
  }
  EXPECT_EQ(CTreeNode::LiveNodeCount(), before);
}

TEST(CContextRef, ContextClonedOnDetachKeepsItsAntecedentsAndItems) {
  CContextRef context;
  TranslateSentence(context, "la casa", kFeminine);
  context.SetItem(1, Item("casa"));
  EXPECT_EQ(context.GetItemCount(), 2u);
  EXPECT_TRUE(context.GetItem(0).IsNull());
  EXPECT_EQ(Str(context.GetItem(1).GetWordText()), "casa");
  EXPECT_TRUE(context.GetItem(2).IsNull());

  CContextRef copy(context);
  copy.SetItem(0, Item("la"));
  EXPECT_NE(copy.GetContext(), context.GetContext());
  EXPECT_TRUE(context.GetItem(0).IsNull());
  EXPECT_EQ(Str(copy.GetItem(1).GetWordText()), "casa");
  EXPECT_EQ(copy.GetContext()->GetAntecedents1().GetTable(),
            context.GetContext()->GetAntecedents1().GetTable());
  EXPECT_TRUE(copy.GetAntecedents1().HasAntecedent(kFeminine));
}

TEST(CContextRef, EmptyHandleAnswersNeutralValues) {
  CContextRef context;
  EXPECT_TRUE(context.GetAntecedents1().IsNull());
  EXPECT_TRUE(context.GetAntecedents2().IsNull());
  EXPECT_TRUE(context.GetItem(0).IsNull());
  EXPECT_EQ(context.GetItemCount(), 0u);
  EXPECT_EQ(context.GetSourceContractions().GetEntryCount(), 0u);
  EXPECT_EQ(Str(context.ToText()), "");
}

TEST(CContextRef, TextFormHoldsTablesContractionsAndItems) {
  CContextRef context;
  TranslateSentence(context, "la casa", kFeminine);
  context.SetItem(0, Item("la"));
  context.SetItem(1, Item("casa"));
  CContextRef read;
  EXPECT_TRUE(read.FromText(context.ToText()));
  ASSERT_FALSE(read.IsNull());
  EXPECT_EQ(read.GetItemCount(), 2u);
  EXPECT_EQ(Str(read.GetItem(1).GetWordText()), "casa");
  EXPECT_EQ(Str(read.GetAntecedents1().Find(kFeminine).GetText()), "la casa");
  EXPECT_TRUE(read.GetAntecedents2().IsNull());
  EXPECT_EQ(Str(read.ToText()), Str(context.ToText()));

  // Without contraction tables the number of items follows the tables.
  CPoolString old;
  old.AppendField(CPoolString());
  old.AppendField(CPoolString());
  old.AppendField(CPoolString("1"));
  old.AppendField(Item("solo").ToText());
  EXPECT_TRUE(read.FromText(old));
  EXPECT_EQ(read.GetItemCount(), 1u);
  EXPECT_EQ(Str(read.GetItem(0).GetWordText()), "solo");

  EXPECT_TRUE(read.FromText(CPoolString()));
  EXPECT_TRUE(read.IsNull());
}

TEST(CContextRef, ItemCountReadFromTextIsBoundedByTheItemsThere) {
  CPoolString text;
  text.AppendField(CPoolString());
  text.AppendField(CPoolString());
  text.AppendField(CPoolString("2000000000"));
  text.AppendField(Item("uno").ToText());
  CContextRef read;
  EXPECT_TRUE(read.FromText(text));
  EXPECT_EQ(read.GetItemCount(), 1u);
  EXPECT_LE(read.GetContext()->GetItemCapacity(), kListLimit + 4);
}

TEST(CContextRecord, ReserveGivesFourSpareSlotsAndDropsItemsWhenMemoryFails) {
  CContextRecord context;
  context.Reserve(3);
  EXPECT_EQ(context.GetItemCapacity(), 7u);
  context.SetItem(2, Item("x"));
  context.Reserve(5);
  EXPECT_EQ(context.GetItemCapacity(), 7u);
  context.SetItem(0xFFFFFFFFu, Item("far"));
  EXPECT_EQ(context.GetItemCount(), 3u);
  EXPECT_EQ(context.GetItemCapacity(), 7u);
  {
    CAllocationFailureScope refuse;
    context.Reserve(10);
  }
  EXPECT_EQ(context.GetError(), kerr::kOutOfMemory);
  EXPECT_EQ(context.GetItemCount(), 0u);
  EXPECT_TRUE(context.GetItem(2).IsNull());
}
