// The lexical phrase stage: runs of top-level word nodes that spell a
// multi-word dictionary entry become one word node carrying that entry.
//
// The candidates come from the sentence's look-up list; at each position
// of the top level, left to right, the phrases are tried longest first and
// the first one whose items all match replaces its nodes.
#include "engine/base/AgreementTables.h"
#include "engine/base/CharTables.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/GrowArray.h"
#include "engine/base/StringSet.h"
#include "engine/model/WordNode.h"
#include "engine/rules/RuleMachine.h"

namespace {

constexpr uint32_t kAttrWord = 0;
constexpr uint32_t kAttrCapitalized = 10;
constexpr uint32_t kAttrAllCaps = 11;
constexpr uint32_t kAttrSupplementId = 45;
constexpr uint32_t kAttrPreventLexical = 51;
constexpr uint32_t kAttrLiteralWord = 61;
constexpr uint32_t kAttrFromContraction = 65;
constexpr uint32_t kAttrIsFromPhrase = 66;
constexpr int32_t kTrue = 1008;

CPoolString TextOf(const CNodeRef& node, uint32_t code) {
  return node.GetSynthAttr(CNodePath(), code).ToString();
}

bool Same(const CPoolString& a, const CPoolString& b) {
  return a.Compare(b, kCompareExact) == kCompareEqual;
}

bool HasWordText(const CNodeRef& node, const CPoolString& text) {
  return node.HasAttr(CNodePath(), CAttrArg(kTextTest, 0, CRuleValue::FromString(text)));
}

bool IsWordOrPunct(const CNodeRef& node) {
  const int32_t type = node.GetType();
  return !node.IsEmpty() && (type == kNodeWord || type == kNodePunct);
}

void AppendNumber(CPoolString& text, uint32_t number) {
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  while (n > 0)
    text.AppendChar(digits[--n]);
}

// A record's items read once: the stage tries every phrase at every
// position, and reading a record again restarts its scanner on the whole
// entry text. Items past the first that could not be read are absent, so
// a try that reaches them ends the stage as reading them would.
class CReadRecord : public CLookupRecord, public CEngineObject {
public:
  explicit CReadRecord(CLookupRecord& record) : m_record(record) {
    record.Restart();
    for (uint32_t j = 0; j < record.GetWordCount() && record.Next(); ++j) {
      m_items.Append(record.GetItem());
      m_marked.Append(record.IsItemMarked() ? 1 : 0);
    }
    m_complete = m_items.GetError() == 0 && m_marked.GetError() == 0;
  }
  uint8_t GetWordCount() const override { return m_record.GetWordCount(); }
  void Restart() override { m_next = 0; }
  bool Next() override {
    if (m_next >= m_items.GetCount())
      return false;
    ++m_next;
    return true;
  }
  CPoolString GetItem() const override { return m_items.At(m_next - 1); }
  bool IsItemMarked() const override { return m_marked.At(m_next - 1) != 0; }
  CWordRef GetWord() const override { return m_record.GetWord(); }
  CLookupRecord& GetRecord() const { return m_record; }
  bool IsComplete() const { return m_complete; }

  // The word count, the items and their marks as one text: records with
  // the same key match at the same places, so only the first is tried.
  CPoolString Key() const {
    CPoolString key;
    AppendNumber(key, GetWordCount());
    for (uint32_t j = 0; j < m_items.GetCount(); ++j) {
      key.AppendChar(m_marked.At(j) != 0 ? '+' : '-');
      AppendNumber(key, m_items.At(j).GetLength());
      key.AppendChar(':');
      key.Append(m_items.At(j));
    }
    return key;
  }

private:
  CLookupRecord& m_record;
  CGrowArray<CPoolString> m_items;
  CGrowArray<uint8_t> m_marked;
  uint32_t m_next = 0;
  bool m_complete = false;
};

}  // namespace

bool CRuleMachine::MatchPhraseItem(CTreeCursor& cursor, const CLookupRecord& record) {
  const CNodeRef x = cursor.GetCurrent();
  const CPoolString item = record.GetItem();
  if (!IsWordOrPunct(x))
    return false;
  const char first = item.IsEmpty() ? '\0' : item.GetText()[0];
  if (record.IsItemMarked()) {
    if (HasWordText(x, item))
      return true;
    if (item.IsEmpty() || ToLowerChar(first) == first)
      return false;
    CPoolString lowered(item);
    lowered.SetCharAt(0, static_cast<char>(ToLowerChar(first)));
    return HasWordText(x, lowered);
  }
  if (x.GetType() == kNodePunct && Same(x.GetText(), item))
    return true;
  if (Same(TextOf(x, kAttrLiteralWord), item))
    return true;
  if (Same(TextOf(x, kAttrWord), item) && !item.IsEmpty() && ToUpperChar(first) != first)
    return true;
  if (!Same(TextOf(x, kAttrFromContraction), item))
    return false;
  // The nodes split from one contraction make one item.
  do {
    cursor.Next();
    if (!cursor.IsAtNode())
      return false;
  } while (Same(TextOf(cursor.GetCurrent(), kAttrFromContraction), item));
  cursor.Previous();
  return true;
}

void CRuleMachine::MarkPhraseItem(const CNodeRef& node, const CLookupRecord& record) {
  if (IsWordOrPunct(node))
    node.SetAttr(CNodePath(), CAttrArg(kTextTest, 0, CRuleValue::FromString(record.GetItem())));
}

void CRuleMachine::RunLexicalRules(CLookupList* list) {
  if (m_entryFrame == nullptr || list == nullptr || list->GetCount() == 0)
    return;
  // Longest phrases first, in list order within one length; single words
  // are no phrases.
  CGrowArray<CLookupRecord*> ordered;
  uint8_t longest = 0;
  for (uint32_t i = 0; i < list->GetCount(); ++i)
    if (CLookupRecord* record = list->GetRecord(i); record != nullptr)
      longest = record->GetWordCount() > longest ? record->GetWordCount() : longest;
  for (uint32_t length = longest; length >= 2; --length)
    for (uint32_t i = 0; i < list->GetCount(); ++i)
      if (CLookupRecord* record = list->GetRecord(i);
          record != nullptr && record->GetWordCount() == length && !ordered.Append(record))
        return;

  // Each record's items, read once for all the positions; a record whose
  // items repeat an earlier one's is never the first to match.
  CGrowArray<CReadRecord*> read;
  CStringSet seen(0);
  bool readAll = true;
  for (uint32_t r = 0; r < ordered.GetCount() && readAll; ++r) {
    CReadRecord* copy = NewObject<CReadRecord>(*ordered.At(r));
    readAll = copy != nullptr && copy->IsComplete();
    if (readAll) {
      const CPoolString key = copy->Key();
      if (seen.Contains(key)) {
        DeleteObject(copy);
        continue;
      }
      readAll = seen.Add(key) && read.Append(copy);
    }
    if (!readAll)
      DeleteObject(copy);
  }
  auto release = [&read] {
    for (uint32_t r = 0; r < read.GetCount(); ++r)
      DeleteObject(read.At(r));
  };
  if (!readAll) {
    release();
    return;
  }

  CTreeCursor position(m_entryNode);
  position.Restart();
  while (position.IsAtNode()) {
    bool replaced = false;
    for (uint32_t r = 0; r < read.GetCount() && !replaced; ++r) {
      CReadRecord& record = *read.At(r);
      CTreeCursor probe(position);
      probe.Next();
      if (!probe.IsAtNode()) {
        release();
        return;
      }
      record.Restart();
      bool matched = true;
      for (uint32_t j = 0; j < record.GetWordCount() && matched; ++j) {
        if (!record.Next()) {
          release();
          return;
        }
        matched = MatchPhraseItem(probe, record) &&
                  probe.GetCurrent().GetSynthAttr(CNodePath(), kAttrPreventLexical).ToInt() !=
                      kTrue;
        if (matched) {
          probe.Next();
          matched = probe.IsAtNode();
        }
      }
      if (matched) {
        if (!ReplacePhrase(position, record.GetRecord())) {
          release();
          return;
        }
        replaced = true;
      }
    }
    position.Next();
  }
  release();
}

bool CRuleMachine::ReplacePhrase(const CTreeCursor& position, CLookupRecord& record) {
  const CNodeRef anchor = position.GetCurrent();
  CNodeRef node = anchor.GetNextSibling();
  record.Restart();
  const CWordRef phraseWord = record.GetWord();
  const uint8_t pos = phraseWord.GetLexRecord(CNodePath()).GetPartOfSpeech();
  const CAttrArg posArg(kPosTest, pos, CRuleValue::FromInt(0));
  CPoolString text;
  CNodeRef head;
  bool headMarked = false;
  for (uint32_t j = 0; j < record.GetWordCount(); ++j) {
    if (!record.Next())
      return false;
    MarkPhraseItem(node, record);
    const CPoolString item = record.GetItem();
    if (Same(TextOf(node, kAttrFromContraction), item)) {
      CNodeRef next = node.GetNextSibling();
      while (!next.IsEmpty() && Same(TextOf(next, kAttrFromContraction), item)) {
        const CNodeRef gone = next;
        next = next.GetNextSibling();
        gone.Remove();
      }
    }
    const CNodeRef following = node.GetNextSibling();
    if (node.HasAttr(CNodePath(), posArg) && (record.IsItemMarked() || !headMarked)) {
      head = node;
      headMarked = headMarked || record.IsItemMarked();
      node.SetAttr(CNodePath(), posArg);
    }
    if (!text.IsEmpty())
      text.Append(CPoolString(" "));
    text.Append(TextOf(node, kAttrLiteralWord));
    node.Remove();
    node = following;
  }

  CWordRef word = phraseWord;
  const CNodePath here;
  if (!head.IsEmpty()) {
    const CLiteralEntryRef lex = head.GetLexRecord(here);
    word.SetFeatureSets(here, lex.GetFeatureSetC(), lex.GetFeatureSetA(), lex.GetFeatureSetB());
    for (uint32_t code : {kAttrCapitalized, kAttrAllCaps, kAttrSupplementId})
      word.SetSynthAttr(here, code, head.GetSynthAttr(here, code));
  } else {
    const CFeatureSet forms = DefaultFormSet(m_sourceLexicon.GetLanguage(), pos);
    word.SetFeatureSets(here, forms, forms, forms);
  }
  word.SetSynthAttr(here, kAttrIsFromPhrase, CRuleValue::FromInt(kTrue));
  word.SetSynthAttr(here, kAttrLiteralWord, CRuleValue::FromString(text));
  anchor.InsertAfter(NewWordNode(word));
  return true;
}
