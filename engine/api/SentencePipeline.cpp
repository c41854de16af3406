#include "engine/api/SentencePipeline.h"

#include <cstring>

#include "engine/api/SurfaceAdjustments.h"
#include "engine/api/WordItemConstraints.h"
#include "engine/base/CharTables.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/base/RuleValue.h"
#include "engine/model/BoundaryNode.h"
#include "engine/model/NodePath.h"
#include "engine/model/NumberNode.h"
#include "engine/model/PunctNode.h"
#include "engine/model/Reading.h"
#include "engine/model/RootNode.h"
#include "engine/model/WordNode.h"
#include "engine/morphology/SurfaceRules.h"

namespace {

enum ECharClass : uint8_t { kCharOther, kCharLetter, kCharDigit, kCharPunct, kCharHyphen };

constexpr bool IsPunctuationByte(unsigned c) {
  return (c >= 0x21 && c <= 0x2C) || c == 0x2E || c == 0x2F || (c >= 0x3A && c <= 0x40) ||
         (c >= 0x5B && c <= 0x5E) || c == 0x60 || (c >= 0x7B && c <= 0x7F) || c == 0x84 ||
         c == 0x85 || c == 0x93 || c == 0x94 || c == 0x96 || c == 0x97 || c == 0xA1 || c == 0xAB ||
         c == 0xBB || c == 0xBF;
}

constexpr ECharClass ClassOf(unsigned c) {
  if (c == 0x2D)
    return kCharHyphen;
  if (IsPunctuationByte(c))
    return kCharPunct;
  if (c >= 0x30 && c <= 0x39)
    return kCharDigit;
  if ((c >= 0x41 && c <= 0x5A) || c == 0x5F || (c >= 0x61 && c <= 0x7A) || c >= 0x80)
    return kCharLetter;
  return kCharOther;
}

static_assert(ClassOf(0x91) == kCharLetter && ClassOf(0x92) == kCharLetter);
static_assert(ClassOf(0x96) == kCharPunct && ClassOf(0xBF) == kCharPunct);

bool Is(const CPoolString& text, const char* expected) {
  return std::strcmp(text.GetText(), expected) == 0;
}

// A token that waits for the next one before it is placed.
bool IsHeldPunctuation(const CPoolString& token) {
  static const char* const kHeld[] = {".", ":", "!", "?", ";"};
  for (const char* held : kHeld) {
    if (Is(token, held))
      return true;
  }
  return false;
}

// The quote tokens of the scanner and the four typographic quotes.
bool IsQuoteText(const CPoolString& text) {
  static const char* const kQuotes[] = {"\"-", "-\"", "'-", "-'", "\x91", "\x92", "\x93", "\x94"};
  for (const char* quote : kQuotes) {
    if (Is(text, quote))
      return true;
  }
  return false;
}

uint8_t ByteAt(const CPoolString& text, uint32_t i) {
  return static_cast<uint8_t>(text.CharAt(i));
}

CPoolString TextOf(const CRuleValue& value) {
  return value.GetKind() == kValueString ? value.GetTextField() : CPoolString();
}

bool HoldsTrue(const CRuleValue& value) {
  return value.GetKind() == kValueInt && value.GetIntegerField() == kRuleTrue;
}

// Whether a text begins with a decimal number whose low eight bits are not
// zero: a sign skipped, blanks and control characters inside the digits
// skipped, reading up to the first other character.
bool StartsWithNumber(const CPoolString& text) {
  uint32_t i = 0;
  if (i < text.GetLength() && (text.CharAt(i) == '+' || text.CharAt(i) == '-'))
    ++i;
  uint32_t value = 0;
  for (; i < text.GetLength(); ++i) {
    const uint8_t c = ByteAt(text, i);
    if (c >= '0' && c <= '9')
      value = value * 10 + (c - '0');
    else if (c > 0x20)
      break;
  }
  return (value & 0xFF) != 0;
}

// Part k's offset inside a token of `length` characters: the share of the
// part lengths before it.
uint32_t PartOffset(const CPoolString* parts, uint32_t count, uint32_t k, uint32_t length) {
  uint64_t before = 0;
  uint64_t sum = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (i < k)
      before += parts[i].GetLength();
    sum += parts[i].GetLength();
  }
  return sum == 0 ? 0 : static_cast<uint32_t>(before * length / sum);
}

// The part list of a word made of parts on one side: '#', then letter,
// second text and "--" of every part but the last, then the last part's
// second text.
CPoolString PartList(const CNodeRef& node, int32_t side, uint32_t parts) {
  CPoolString list("#");
  for (uint32_t k = 1; k <= parts; ++k) {
    CNodePath path = CNodePath::OnSide(side);
    path.SetPairIndex(static_cast<int32_t>(k));
    const CLiteralEntryRef record = node.GetLexRecord(path);
    if (k < parts)
      list.AppendChar(static_cast<char>('A' + record.GetPartOfSpeech()));
    list.Append(record.GetSecondText());
    if (k < parts)
      list.Append("--");
  }
  return list;
}

uint32_t FirstReadingParts(const CWordRef& word) {
  if (word.IsEmpty() || word.GetWord()->GetReadingCount() == 0)
    return 0;
  const int32_t parts = word.GetWord()->GetReading(0).GetPartCount();
  return parts > 0 ? static_cast<uint32_t>(parts) : 0;
}

struct SCodeSlot {
  uint32_t code;
  int32_t side;
  uint32_t slot;
};

// The item codes and the attributes they are read from.
constexpr SCodeSlot kItemCodes[] = {
    {1, kSideSource, kSlotTense},  {2, kSideSource, kSlotNumber}, {3, kSideSource, kSlotPerson},
    {4, kSideSource, kSlotCase},   {5, kSideTarget, kSlotTense},  {6, kSideTarget, kSlotNumber},
    {7, kSideTarget, kSlotPerson}, {8, kSideTarget, kSlotCase},   {10, kSideTarget, kSlotPerfect},
    {11, kSideTarget, kSlotMood},  {12, kSideTarget, kSlotVoice},
};

}  // namespace

int32_t ClassifyToken(const CPoolString& token) {
  bool digit = false;
  bool punctuation = false;
  for (uint32_t i = 0; i < token.GetLength(); ++i) {
    switch (ClassOf(ByteAt(token, i))) {
      case kCharLetter:
        return kTokenWord;
      case kCharDigit:
        digit = true;
        break;
      case kCharPunct:
      case kCharHyphen:
        punctuation = true;
        break;
      case kCharOther:
        break;
    }
  }
  if (digit)
    return kTokenNumber;
  return punctuation ? kTokenPunctuation : kTokenWord;
}

bool IsClosingDoubleQuoteToken(const CPoolString& word) {
  return Is(word, "-\"");
}

bool IsClosingSingleQuoteToken(const CPoolString& word) {
  return Is(word, "-'");
}

bool TakeOutputWord(CPoolString& rest, CPoolString& word) {
  if (rest.IsEmpty())
    return false;
  uint32_t blank = 0;
  if (!rest.FindCharAt(' ', blank)) {
    word = rest;
    rest = CPoolString();
  } else {
    rest.Mid(word, 0, blank);
    rest.KeepMid(blank + 1, rest.GetLength());
  }
  return true;
}

CPipelineSentenceText::CPipelineSentenceText(int32_t sourceLanguage, int32_t targetLanguage,
                                             const CLexiconRef& sourceLexicon, CContextRef* context)
    : m_sourceLanguage(sourceLanguage),
      m_targetLanguage(targetLanguage),
      m_root(NewRootNode()),
      m_sourceLexicon(sourceLexicon),
      m_context(context) {}

void CPipelineSentenceText::Place(CNodeRef& last, const CNodeRef& node,
                                  const CPoolString& separator) {
  if (node.IsEmpty())
    return;
  last.InsertAfter(node);
  last = node;
  node.SetSynthAttr(CNodePath(), kSlotFormatData, CRuleValue::FromString(separator));
}

// --- Preparation ---

CGrowArray<CWordRef> CPipelineSentenceText::LookUpSentenceWord(CPoolString& token) {
  if (m_firstWord) {
    const int first = token.IsEmpty() ? 0 : ByteAt(token, 0);
    if (static_cast<uint8_t>(ToUpperChar(first)) == first)
      m_root.SetGlobal(kGlobalFirstWordCaps, CRuleValue::FromInt(kRuleTrue));
  }
  NormalizeUsted(m_sourceLanguage, token);
  CGrowArray<CWordRef> parts = m_sourceLexicon.LookupText(token, m_firstWord, &m_definitions);
  m_firstWord = false;
  if (parts.GetCount() == 0) {
    // No part at all: the token stands as an unknown word of its own text.
    CWordRef unknown;
    unknown.SetLiteral(token, kPosNoun, false, token, m_sourceLanguage, m_targetLanguage);
    const CNodePath path;
    unknown.SetSynthAttr(path, kSlotLiteralWordText, CRuleValue::FromString(token));
    unknown.SetSynthAttr(path, kSlotUnknownWord, CRuleValue::FromInt(kRuleTrue));
    parts.Append(unknown);
  }
  return parts;
}

void CPipelineSentenceText::AppendWordNode(const CWordRef& part, CNodeRef& last,
                                           const CPoolString& separator,
                                           const CPoolString& wholeToken) {
  const CNodePath path;
  const CPoolString firstText = part.GetLexRecord(path).GetFirstText();
  CNodeRef node;
  if (part.GetSynthAttr(path, kSlotUnknownWord).ToInt() != 0 && StartsWithNumber(firstText))
    node = NewNumberNode(firstText, m_sourceLexicon.GetLanguage());
  else
    node = NewWordNode(part);
  if (node.IsEmpty())
    return;
  if (!wholeToken.IsEmpty())
    node.SetSynthAttr(path, kSlotFromContraction, CRuleValue::FromString(wholeToken));
  Place(last, node, separator);
}

void CPipelineSentenceText::PlaceWordToken(uint32_t i, CPoolString token,
                                           const CPoolString& separator, CNodeRef& last,
                                           CContractTable& table) {
  for (uint32_t k = 0; k < token.GetLength(); ++k) {
    if (ByteAt(token, k) == 0x92)
      token.SetCharAt(k, '\'');
    else if (ByteAt(token, k) == 0x96)
      token.SetCharAt(k, '-');
  }
  const CGrowArray<CWordRef> parts = LookUpSentenceWord(token);
  const uint32_t found = parts.GetCount();
  if (found <= 1) {
    AppendWordNode(parts.At(0), last, separator, CPoolString());
    return;
  }
  const uint32_t count = found <= 3 ? found : 4;
  CPoolString texts[4];
  uint32_t offsets[4] = {};
  for (uint32_t k = 0; k < count; ++k) {
    AppendWordNode(parts.At(k), last, separator, token);
    texts[k] = parts.At(k).GetLexRecord(CNodePath()).GetFirstText();
  }
  for (uint32_t k = 1; k < count; ++k)
    offsets[k] = PartOffset(texts, count, k, token.GetLength());
  if (count == 2)
    table.SplitWord2(i, token, texts[0], texts[1], offsets[1]);
  else if (count == 3)
    table.SplitWord3(i, token, texts[0], texts[1], texts[2], offsets[1], offsets[2]);
  else
    table.SplitWord4(i, token, texts[0], texts[1], texts[2], texts[3], offsets[1], offsets[2],
                     offsets[3]);
}

void CPipelineSentenceText::PrepareSource(const CStringPairListRef& inputWords) {
  CContractTable table;
  table.InitFromWords(inputWords);
  m_allCapitals = true;

  CNodeRef start = NewBoundaryNode(true);
  m_root.AppendChild(start);
  CNodeRef last = start;
  CPoolString pending;
  CPoolString pendingSeparator;
  const uint32_t count = inputWords.GetCount();
  for (uint32_t i = 0; i < count; ++i) {
    const CPoolString token = inputWords.GetFirst(i);
    const CPoolString separator = inputWords.GetSecond(i);
    if (!pending.IsEmpty() && !IsClosingDoubleQuoteToken(token)) {
      Place(last, NewPunctNode(pending), pendingSeparator);
      pending = CPoolString();
    }
    switch (ClassifyToken(token)) {
      case kTokenWord:
        PlaceWordToken(i, token, separator, last, table);
        break;
      case kTokenNumber:
        Place(last, NewNumberNode(token, m_sourceLexicon.GetLanguage()), separator);
        break;
      default: {
        if (ByteAt(token, 0) == '?') {
          m_question = true;
          m_root.SetGlobal(kGlobalIsQuestion, CRuleValue::FromInt(kRuleTrue));
        }
        if (token.GetLength() == 1 && (ByteAt(token, 0) == 0xBF || ByteAt(token, 0) == 0xA1))
          break;
        if (IsHeldPunctuation(token)) {
          pending = token;
          pendingSeparator = separator;
          break;
        }
        Place(last, NewPunctNode(token), separator);
        break;
      }
    }
  }
  if (pending.GetLength() == 1) {
    m_root.SetGlobal(kGlobalEndPunctuation, CRuleValue::FromString(pending));
    m_endPunctuation = static_cast<char>(pending.CharAt(0));
  }
  m_root.AppendChild(NewBoundaryNode(false));
  BindWordItems(start, table, inputWords);
  // Without memory for the list the phrases stay word by word.
  if (m_definitions.GetCount() != 0)
    m_lookups = CLookupListRef(NewObject<CScannedLookupList>(m_definitions));
}

void CPipelineSentenceText::BindWordItems(const CNodeRef& start, CContractTable& table,
                                          const CStringPairListRef& inputWords) {
  const uint32_t entries = table.GetEntryCount();
  // The context keeps its antecedents and, for each entry, its item with
  // the output position forgotten; the rest of it goes.
  CContextRef context;
  if (m_context != nullptr) {
    context.SetAntecedents1(m_context->GetAntecedents1());
    context.SetAntecedents2(m_context->GetAntecedents2());
    for (uint32_t j = 0; j < entries; ++j) {
      CLexItemRef item = m_context->GetItem(j);
      item.SetSecondIndex(-1);
      context.SetItem(j, item);
    }
  }

  // The j-th node after the start node belongs to entry j.
  const CNodePath path;
  bool evidence = false;
  CNodeRef node = start;
  for (uint32_t j = 0; j < entries; ++j) {
    node.MoveToNextSibling();
    node.SetSynthAttr(path, kSlotSupplementId, CRuleValue::FromInt(static_cast<int32_t>(j + 1)));
    const CPoolString entryText = table.GetEntryText(j, inputWords);
    CLexItemRef item = context.GetItem(j);
    if (!Is(item.GetWordText(), entryText.GetText()) ||
        item.GetWordIndex() != static_cast<int32_t>(j)) {
      item = CLexItemRef();
      item.SetWordText(entryText);
      item.SetWordIndex(static_cast<int32_t>(j));
      item.SetSecondIndex(-1);
    }
    item.SetUnknownWord(!item.GetOptionA() && HoldsTrue(node.GetSynthAttr(path, kSlotUnknownWord)));
    if (m_context != nullptr)
      context.SetItem(j, item);
    if (node.GetType() == kNodeWord)
      ApplyWordItemConstraints(node, item, entryText, j, m_sourceLexicon);
    if (node.GetSynthAttr(path, kSlotAllCapsWord).ToInt() != 0)
      evidence = true;
    else if (node.GetSynthAttr(path, kSlotLiteralWordText).ToString().GetLength() >= 2)
      m_allCapitals = false;
  }
  if (!evidence)
    m_allCapitals = false;
  if (m_context != nullptr) {
    context.SetSourceContractions(table);
    *m_context = context;
  }
}

// --- Assembly ---

void CPipelineSentenceText::UpdateWordItem(const CNodeRef& node, uint32_t n, int32_t secondPosition,
                                           const CPoolString& outputWord) {
  if (m_context == nullptr || n == 0)
    return;
  const CNodePath source;
  const CNodePath target = CNodePath::OnSide(kSideTarget);
  CLexItemRef item = m_context->GetItem(n - 1);
  const CLiteralEntryRef sourceRecord = node.GetLexRecord(source);
  item.SetPartOfSpeech(sourceRecord.GetPartOfSpeech());
  const uint32_t parts = FirstReadingParts(node.GetWord());
  if (parts == 0 || !node.GetWord().QueryFirstReading()) {
    if (!node.GetText().IsEmpty())
      item.SetText3(node.GetLexRecord(target).GetFirstText());
    else
      item.SetText3(node.GetSynthAttr(target, kSlotWord).ToString());
    item.SetText2(sourceRecord.GetSecondText());
  } else {
    item.SetText3(PartList(node, kSideTarget, parts));
    item.SetText2(PartList(node, kSideSource, parts));
  }
  item.SetSecondIndex(secondPosition);
  item.SetText4(outputWord);
  for (const SCodeSlot& code : kItemCodes) {
    if (item.IsCodeMarked(code.code))
      continue;
    const uint32_t value =
        static_cast<uint32_t>(node.GetSynthAttr(CNodePath::OnSide(code.side), code.slot).ToInt());
    item.SetCode(code.code, value & kLexItemCodeValue, false);
  }
  m_context->SetItem(n - 1, item);
}

CPoolString CPipelineSentenceText::PlaceQuoteMarks(CTreeCursor& cursor, CNodeRef& node,
                                                   CPoolString& state) {
  const int32_t type = node.GetType();
  CPoolString value = state;
  if (type == kNodeWord || type == kNodeString || type == kNodeAux)
    value = node.GetSynthAttr(CNodePath(), kSlotQuoteMark).ToString();
  if (Is(value, "0"))
    value = CPoolString();
  if (Is(value, state.GetText()))
    return state;
  uint32_t bar = 0;
  if (!state.IsEmpty()) {
    CNodeRef closing;
    if (state.FindCharAt('|', bar)) {
      CPoolString text;
      state.Mid(text, bar + 1, state.GetLength());
      closing = NewPunctNode(text);
    }
    if (!closing.IsEmpty()) {
      node.InsertBefore(closing);
      node = closing;
      cursor.SetCurrent(closing);
    } else {
      state = CPoolString();
    }
  }
  if (!value.IsEmpty() && value.FindCharAt('|', bar)) {
    CPoolString text;
    value.Mid(text, 0, bar);
    const CNodeRef opening = NewPunctNode(text);
    if (!opening.IsEmpty()) {
      if (state.IsEmpty()) {
        node.InsertBefore(opening);
        node = opening;
        cursor.SetCurrent(opening);
      } else {
        node.InsertAfter(opening);
      }
    }
  }
  state = value;
  return state;
}

void CPipelineSentenceText::AssembleTarget(CStringPairListRef& outputWords) {
  const CPoolString endPunctuation = TextOf(m_root.GetGlobal(kGlobalEndPunctuation));
  const bool firstCapital = HoldsTrue(m_root.GetGlobal(kGlobalFirstWordCaps));
  const CNodePath path;

  CPoolString mark;
  AddSpanishInvertedMark(m_targetLanguage, endPunctuation, mark);
  CStringPairListRef words;
  uint32_t count = 0;
  if (!mark.IsEmpty()) {
    CTreeCursor first(m_root);
    first.Restart();
    while (first.NextInTree()) {
      const CPoolString text = first.GetCurrent().GetText();
      if (text.IsEmpty())
        continue;
      if (!IsQuoteText(text)) {
        words.AppendPair(mark, CPoolString());
        count = 1;
        mark = CPoolString();
      }
      break;
    }
  }

  CPoolString state;
  bool capitalPending = true;
  CPoolString previousWord;
  CPoolString previousSeparator;
  CTreeCursor cursor(m_root);
  cursor.Restart();
  while (cursor.NextInTree()) {
    CNodeRef node = cursor.GetCurrent();
    PlaceQuoteMarks(cursor, node, state);
    const int32_t type = node.GetType();
    const CPoolString text = node.GetText();
    const CPoolString separator =
        text.IsEmpty() ? CPoolString() : TextOf(node.GetSynthAttr(path, kSlotFormatData));
    CPoolString rest = text;
    rest.TrimLeft(' ');
    rest.TrimRight(' ');
    const uint32_t n =
        type == kNodeWord
            ? static_cast<uint32_t>(node.GetSynthAttr(path, kSlotSupplementId).ToInt())
            : 0;
    if (rest.IsEmpty() && n != 0)
      UpdateWordItem(node, n, -1, CPoolString());
    CPoolString word;
    bool produced = false;
    while (TakeOutputWord(rest, word)) {
      produced = true;
      const int32_t position = static_cast<int32_t>(count);
      if (type == kNodeWord && n != 0 && rest.IsEmpty()) {
        UpdateWordItem(node, n, position, word);
      } else if (m_context != nullptr) {
        CLexItemRef item;
        item.SetWordIndex(-1);
        item.SetSecondIndex(position);
        item.SetText4(word);
        if (type == kNodeWord) {
          item.SetWordIndex(static_cast<int32_t>(n) - 1);
          item.SetText3(node.GetLexRecord(CNodePath::OnSide(kSideTarget)).GetFirstText());
        } else if (type == kNodeAux) {
          const CNodeRef target = node.GetAuxTarget();
          const int32_t id =
              target.IsEmpty() ? 0 : target.GetSynthAttr(path, kSlotSupplementId).ToInt();
          item.SetWordIndex(id != 0 ? id - 1 : -1);
        }
        m_context->SetItem(m_context->GetItemCount(), item);
      }
      if (capitalPending && type != kNodePunct) {
        capitalPending = false;
        if (firstCapital) {
          if (word.GetLength() >= 2 && word.CharAt(0) == '`')
            word.SetCharAt(1, ToUpperChar(word.CharAt(1)));
          word.MakeFirstUpper();
        }
      }
      words.AppendPair(word, separator);
      ++count;
    }
    if (!produced)
      continue;
    if (!mark.IsEmpty()) {
      words.AppendPair(mark, separator);
      ++count;
      mark = CPoolString();
    }
    previousWord = word;
    previousSeparator = separator;
  }

  const bool closesQuote = IsClosingDoubleQuoteToken(previousWord) ||
                           IsClosingSingleQuoteToken(previousWord) || Is(previousWord, "\x94");
  if ((Is(endPunctuation, ".") || Is(endPunctuation, "?") || Is(endPunctuation, "!")) &&
      closesQuote && count > 0) {
    words.AppendPair(previousWord, previousSeparator);
    words.SetPair(count - 1, endPunctuation, CPoolString());
    ++count;
  } else if (!endPunctuation.IsEmpty()) {
    words.AppendPair(endPunctuation, CPoolString());
    ++count;
  }

  CContractTable table;
  table.AddWords(words);
  ApplySurfaceAdjustments(m_root, m_targetLanguage, table, words);
  for (uint32_t i = 0; i < table.GetWordCount(); ++i) {
    const int32_t entry = table.FindEntry(i, 0, 0);
    CPoolString out = table.GetTextForPosition(i, words);
    if (m_allCapitals)
      out.MakeUpper();
    outputWords.AppendPair(
        out, entry < 0 ? CPoolString() : words.GetSecond(static_cast<uint32_t>(entry)));
  }
  if (m_context != nullptr)
    m_context->SetTargetContractions(table);
}

CSentenceText* CSentencePipeline::MakeSentenceText(int32_t sourceLanguage, int32_t targetLanguage,
                                                   const CLexiconRef& sourceLexicon,
                                                   CContextRef* context) {
  return NewObject<CPipelineSentenceText>(sourceLanguage, targetLanguage, sourceLexicon, context);
}
