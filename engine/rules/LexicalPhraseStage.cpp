// The lexical phrase stage: runs of top-level word nodes that spell a
// multi-word dictionary entry become one word node carrying that entry.
//
// The candidates come from the sentence's look-up list; at each position
// of the top level, left to right, the phrases are tried longest first and
// the first one whose items all match replaces its nodes.
#include <cstring>
#include <new>

#include "engine/base/AgreementTables.h"
#include "engine/base/CharTables.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/GrowArray.h"
#include "engine/base/StringIntHash.h"
#include "engine/base/TextItem.h"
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

// A record's items read once: the stage tries every phrase at every
// position, and reading a record again restarts its scanner on the whole
// entry text. A record that keeps its items (GetScan) is read there;
// another is read into copies. Items past the first that could not be
// read are absent, so a try that reaches them ends the stage as reading
// them would.
class CReadRecord : public CLookupRecord, public CEngineObject {
public:
  explicit CReadRecord(CLookupRecord& record) : m_record(record), m_scan(record.GetScan()) {
    if (m_scan != nullptr) {
      m_complete = m_scan->IsComplete();
      return;
    }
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
    if (m_next >= GetItemCount())
      return false;
    ++m_next;
    return true;
  }
  CPoolString GetItem() const override { return ItemAt(m_next - 1); }
  bool IsItemMarked() const override { return IsMarkedAt(m_next - 1); }
  CWordRef GetWord() const override { return m_record.GetWord(); }
  CLookupRecord& GetRecord() const { return m_record; }
  bool IsComplete() const { return m_complete; }

  uint32_t GetItemCount() const {
    return m_scan != nullptr ? m_scan->GetItemCount() : m_items.GetCount();
  }
  const CPoolString& ItemAt(uint32_t j) const {
    return m_scan != nullptr ? m_scan->GetItem(j) : m_items.At(j);
  }
  bool IsMarkedAt(uint32_t j) const {
    return m_scan != nullptr ? m_scan->IsItemMarked(j) : m_marked.At(j) != 0;
  }

  // The word count, the items and their marks as one text: records with
  // the same key match at the same places, so only the first is tried.
  CPoolString Key() const {
    return m_scan != nullptr ? m_scan->GetKey()
                             : CPhraseScan::MakeKey(GetWordCount(), m_items, m_marked);
  }

private:
  CLookupRecord& m_record;
  const CPhraseScan* m_scan;
  CGrowArray<CPoolString> m_items;
  CGrowArray<uint8_t> m_marked;
  uint32_t m_next = 0;
  bool m_complete = false;
};

// The records that may start at a node, in list order: a record whose
// first item is unmarked and none of the node's texts never matches there
// (see MatchPhraseItem), so the records are grouped by that item and only
// the groups of the node's texts are walked. Records with a marked or
// empty first item are walked at every word or punctuation node, and
// records without items (trying one ends the stage) at every node.
class CPhraseStarts {
public:
  CPhraseStarts() = default;
  CPhraseStarts(const CPhraseStarts&) = delete;
  CPhraseStarts& operator=(const CPhraseStarts&) = delete;
  ~CPhraseStarts() { DeleteObject(m_table); }

  // False when memory fails.
  bool Build(const CGrowArray<CReadRecord*>& read) {
    const uint32_t count = read.GetCount();
    // Bucket cells stay below kNone16.
    m_table = NewObject<CStringIntHash>(count < 8000 ? count * 2 + 1 : 16001);
    if (m_table == nullptr || !m_next.SetSize(count))
      return false;
    for (uint32_t r = 0; r < count; ++r) {
      m_next.SetAt(r, kEnd);
      const CReadRecord& record = *read.At(r);
      if (record.GetItemCount() == 0) {
        Link(m_always, r);
        continue;
      }
      const CPoolString& item = record.ItemAt(0);
      if (record.IsMarkedAt(0) || item.IsEmpty()) {
        Link(m_anyWord, r);
        continue;
      }
      uint32_t group = m_table->Find(item);
      if (group == kNone16) {
        group = m_groups.GetCount();
        if (!m_table->Add(item, group)) {
          // A table that cannot take the item: the record is tried at
          // every word, as a marked one is.
          if (m_table->GetError() != 0)
            return false;
          Link(m_anyWord, r);
          continue;
        }
        if (!m_groups.Append(SList()))
          return false;
      }
      Link(m_groups.ElementAt(group), r);
    }
    return m_groups.GetError() == 0;
  }

  // Starts the walk over the records that may start at the node.
  void Begin(const CNodeRef& node) {
    m_headCount = 0;
    m_heads[m_headCount++] = m_always.head;
    if (!IsWordOrPunct(node))
      return;
    m_heads[m_headCount++] = m_anyWord.head;
    uint32_t seen[4];
    uint32_t seenCount = 0;
    auto addGroup = [&](const CPoolString& text) {
      if (text.IsEmpty())
        return;
      const uint32_t group = m_table->Find(text);
      if (group == kNone16 || group >= m_groups.GetCount())
        return;
      for (uint32_t i = 0; i < seenCount; ++i)
        if (seen[i] == group)
          return;
      seen[seenCount++] = group;
      m_heads[m_headCount++] = m_groups.At(group).head;
    };
    if (node.GetType() == kNodePunct)
      addGroup(node.GetText());
    addGroup(TextOf(node, kAttrLiteralWord));
    addGroup(TextOf(node, kAttrWord));
    addGroup(TextOf(node, kAttrFromContraction));
  }

  // The next record of the walk in list order, or kEnd.
  uint32_t Next() {
    uint32_t best = kEnd;
    uint32_t which = 0;
    for (uint32_t i = 0; i < m_headCount; ++i)
      if (m_heads[i] < best) {
        best = m_heads[i];
        which = i;
      }
    if (best != kEnd)
      m_heads[which] = m_next.At(best);
    return best;
  }

  static constexpr uint32_t kEnd = 0xFFFFFFFFu;

private:
  struct SList {
    uint32_t head = kEnd;
    uint32_t tail = kEnd;
  };
  void Link(SList& list, uint32_t r) {
    if (list.head == kEnd)
      list.head = r;
    else
      m_next.SetAt(list.tail, r);
    list.tail = r;
  }

  CStringIntHash* m_table = nullptr;
  CGrowArray<SList> m_groups;
  CGrowArray<uint32_t> m_next;
  SList m_always;
  SList m_anyWord;
  uint32_t m_heads[6] = {};
  uint32_t m_headCount = 0;
};

// The texts an unmarked item can match on a node (see MatchPhraseItem),
// read once per node while the tree stays as it is: an item that is none
// of them does not match there. Forget empties it, for the stage calls it
// whenever it changes the tree.
class CNodeTexts {
public:
  // False when the item certainly does not match the node.
  bool MayMatch(const CNodeRef& node, const CPoolString& item) {
    const SEntry* entry = Find(node);
    if (entry == nullptr)
      return true;
    if (!entry->usable)
      return false;
    return (entry->punct && Same(entry->punctText, item)) || Same(entry->literal, item) ||
           Same(entry->word, item) || Same(entry->contraction, item);
  }
  void Forget() {
    for (SEntry& entry : m_entries)
      entry.node = nullptr;
  }

private:
  struct SEntry {
    const void* node = nullptr;
    bool usable = false;
    bool punct = false;
    CPoolString punctText;
    CPoolString literal;
    CPoolString word;
    CPoolString contraction;
  };
  static constexpr uint32_t kSlots = 256;

  // The node's entry, read now when it is not there; null when the table
  // is full (the caller then asks the node itself).
  const SEntry* Find(const CNodeRef& node) {
    const void* key = node.GetNode();
    if (key == nullptr)
      return nullptr;
    uint32_t slot = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(key) >> 4) % kSlots;
    for (uint32_t tries = 0; tries < kSlots; ++tries, slot = (slot + 1) % kSlots) {
      SEntry& entry = m_entries[slot];
      if (entry.node == key)
        return &entry;
      if (entry.node != nullptr)
        continue;
      entry.node = key;
      entry.usable = IsWordOrPunct(node);
      entry.punct = entry.usable && node.GetType() == kNodePunct;
      entry.punctText = entry.punct ? node.GetText() : CPoolString();
      entry.literal = entry.usable ? TextOf(node, kAttrLiteralWord) : CPoolString();
      entry.word = entry.usable ? TextOf(node, kAttrWord) : CPoolString();
      entry.contraction = entry.usable ? TextOf(node, kAttrFromContraction) : CPoolString();
      return &entry;
    }
    return nullptr;
  }

  SEntry m_entries[kSlots];
};

// The shared scans of the records kept so far, by address (an open
// table twice the records' size).
class CSeenScans {
public:
  bool Reserve(uint32_t records) {
    m_mask = 15;
    while (m_mask < records * 2 && m_mask < 0x3FFFFFFFu)
      m_mask = m_mask * 2 + 1;
    return m_slots.SetSize(m_mask + 1);
  }
  bool Contains(const CPhraseScan* scan) const {
    if (scan == nullptr)
      return false;
    for (uint32_t slot = Hash(scan);; slot = (slot + 1) & m_mask) {
      const CPhraseScan* held = m_slots.At(slot);
      if (held == scan)
        return true;
      if (held == nullptr)
        return false;
    }
  }
  void Add(const CPhraseScan* scan) {
    if (scan == nullptr || Contains(scan))
      return;
    uint32_t slot = Hash(scan);
    while (m_slots.At(slot) != nullptr)
      slot = (slot + 1) & m_mask;
    m_slots.SetAt(slot, scan);
  }

private:
  uint32_t Hash(const CPhraseScan* scan) const {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(scan) >> 4) & m_mask;
  }

  CGrowArray<const CPhraseScan*> m_slots;
  uint32_t m_mask = 0;
};

// The keys of the records kept so far (an open table of hashes twice the
// records' size, the keys compared where the hashes agree).
class CSeenKeys {
public:
  bool Reserve(uint32_t records) {
    m_mask = 15;
    while (m_mask < records * 2 && m_mask < 0x3FFFFFFFu)
      m_mask = m_mask * 2 + 1;
    return m_hashes.SetSize(m_mask + 1) && m_keys.SetSize(m_mask + 1);
  }
  // Adds the key unless it is there; false when it was there already.
  bool Add(const CPoolString& key) {
    const uint32_t hash = Hash(key);
    uint32_t slot = hash & m_mask;
    for (;; slot = (slot + 1) & m_mask) {
      const CPoolString& held = m_keys.At(slot);
      if (held.IsEmpty())
        break;
      if (m_hashes.At(slot) == hash && Same(held, key))
        return false;
    }
    m_hashes.SetAt(slot, hash);
    m_keys.SetAt(slot, key);
    return true;
  }

private:
  static uint32_t Hash(const CPoolString& key) {
    const char* text = key.GetText();
    const uint32_t length = key.GetLength();
    uint32_t h = 2166136261u;
    for (uint32_t i = 0; i < length; ++i)
      h = (h ^ static_cast<uint8_t>(text[i])) * 16777619u;
    // Never 0, so that a used slot always has a hash.
    return h | 1u;
  }
  static bool Same(const CPoolString& a, const CPoolString& b) {
    const uint32_t length = a.GetLength();
    return length == b.GetLength() &&
           (a.GetText() == b.GetText() || std::memcmp(a.GetText(), b.GetText(), length) == 0);
  }

  CGrowArray<uint32_t> m_hashes;
  CGrowArray<CPoolString> m_keys;
  uint32_t m_mask = 0;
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
  // (Counted by length, then placed: one pass over the list each.)
  uint32_t placed[256] = {};
  for (uint32_t i = 0; i < list->GetCount(); ++i)
    if (const CLookupRecord* record = list->GetRecord(i); record != nullptr)
      ++placed[record->GetWordCount()];
  uint32_t total = 0;
  for (uint32_t length = 255; length >= 2; --length) {
    const uint32_t count = placed[length];
    placed[length] = total;
    total += count;
  }
  CGrowArray<CLookupRecord*> ordered;
  if (total != 0 && !ordered.SetSize(total))
    return;
  for (uint32_t i = 0; i < list->GetCount(); ++i)
    if (CLookupRecord* record = list->GetRecord(i);
        record != nullptr && record->GetWordCount() >= 2)
      ordered.SetAt(placed[record->GetWordCount()]++, record);

  // Each record's items, read once for all the positions; a record whose
  // items repeat an earlier one's is never the first to match. Records of
  // one shared scan have one key: after the first, they are passed over
  // before the key is looked at.
  // The copies are made in one block with room for every record.
  CGrowArray<CReadRecord*> read;
  CSeenKeys seen;
  CSeenScans seenScans;
  auto* copies = static_cast<CReadRecord*>(
      ordered.GetCount() == 0 ? nullptr
                              : EngineAllocBytes(ordered.GetCount() * sizeof(CReadRecord)));
  bool readAll = copies != nullptr && seenScans.Reserve(ordered.GetCount()) &&
                 seen.Reserve(ordered.GetCount()) && read.Reserve(ordered.GetCount());
  uint32_t made = 0;
  for (uint32_t r = 0; r < ordered.GetCount() && readAll; ++r) {
    if (seenScans.Contains(ordered.At(r)->GetScan()))
      continue;
    CReadRecord* copy = ::new (static_cast<void*>(copies + made)) CReadRecord(*ordered.At(r));
    readAll = copy->IsComplete();
    if (readAll) {
      // Keys are never empty: they start with the word count.
      if (!seen.Add(copy->Key())) {
        copy->~CReadRecord();
        continue;
      }
      readAll = read.AppendGrowing(copy);
      seenScans.Add(ordered.At(r)->GetScan());
    }
    if (!readAll) {
      copy->~CReadRecord();
      continue;
    }
    ++made;
  }
  auto release = [copies, made] {
    for (uint32_t r = 0; r < made; ++r)
      copies[r].~CReadRecord();
    EngineFreeBytes(copies);
  };
  CPhraseStarts starts;
  CNodeTexts texts;
  if (!readAll || read.GetCount() == 0 || !starts.Build(read)) {
    release();
    return;
  }

  CTreeCursor position(m_entryNode);
  position.Restart();
  while (position.IsAtNode()) {
    bool replaced = false;
    CTreeCursor start(position);
    start.Next();
    if (!start.IsAtNode()) {
      release();
      return;
    }
    starts.Begin(start.GetCurrent());
    for (uint32_t r = starts.Next(); r != CPhraseStarts::kEnd && !replaced; r = starts.Next()) {
      CReadRecord& record = *read.At(r);
      CTreeCursor probe(start);
      record.Restart();
      bool matched = true;
      for (uint32_t j = 0; j < record.GetWordCount() && matched; ++j) {
        if (!record.Next()) {
          release();
          return;
        }
        matched = (record.IsItemMarked() ||
                   texts.MayMatch(probe.GetCurrent(), record.GetItem())) &&
                  MatchPhraseItem(probe, record) &&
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
        texts.Forget();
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
