#include "engine/api/SentencePipeline.h"

#include <cstring>

#include "engine/base/CharTables.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/RuleValue.h"
#include "engine/model/BoundaryNode.h"
#include "engine/model/NodePath.h"
#include "engine/model/NumberNode.h"
#include "engine/model/PunctNode.h"
#include "engine/model/Reading.h"
#include "engine/model/RootNode.h"
#include "engine/model/TreeCursor.h"
#include "engine/model/WordNode.h"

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

// A token that waits for the next one before it is placed.
bool IsHeldPunctuation(const CPoolString& token) {
  static const char* const kHeld[] = {".", ":", "!", "?", ";"};
  for (const char* held : kHeld) {
    if (std::strcmp(token.GetText(), held) == 0)
      return true;
  }
  return false;
}

// The closing double quote of the tokenizer.
bool IsClosingQuote(const CPoolString& token) {
  return std::strcmp(token.GetText(), "-\"") == 0;
}

uint8_t ByteAt(const CPoolString& text, uint32_t i) {
  return static_cast<uint8_t>(text.CharAt(i));
}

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

CNodeRef CPipelineSentenceText::MakeWordNode(CPoolString token) {
  for (uint32_t i = 0; i < token.GetLength(); ++i) {
    if (ByteAt(token, i) == 0x92)
      token.SetCharAt(i, '\'');
    else if (ByteAt(token, i) == 0x96)
      token.SetCharAt(i, '-');
  }
  if (m_firstWord) {
    const int first = token.IsEmpty() ? 0 : ByteAt(token, 0);
    if (static_cast<uint8_t>(ToUpperChar(first)) == first)
      m_root.SetGlobal(kGlobalFirstWordCaps, CRuleValue::FromInt(kRuleTrue));
  }
  const CWordRef word = m_sourceLexicon.LookupWord(token, m_firstWord);
  m_firstWord = false;
  return NewWordNode(word);
}

void CPipelineSentenceText::PrepareSource(const CStringPairListRef& inputWords) {
  CNodeRef start = NewBoundaryNode(true);
  m_root.AppendChild(start);
  CNodeRef last = start;
  CPoolString pending;
  CPoolString pendingSeparator;
  const uint32_t count = inputWords.GetCount();
  for (uint32_t i = 0; i < count; ++i) {
    const CPoolString token = inputWords.GetFirst(i);
    const CPoolString separator = inputWords.GetSecond(i);
    if (!pending.IsEmpty() && !IsClosingQuote(token)) {
      Place(last, NewPunctNode(pending), pendingSeparator);
      pending = CPoolString();
    }
    switch (ClassifyToken(token)) {
      case kTokenWord:
        Place(last, MakeWordNode(token), separator);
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

  // The j-th node after the start node belongs to input pair j.
  CNodeRef node = start;
  for (uint32_t j = 0; j < count && !node.IsEmpty(); ++j) {
    node.MoveToNextSibling();
    node.SetSynthAttr(CNodePath(), kSlotSupplementId,
                      CRuleValue::FromInt(static_cast<int32_t>(j + 1)));
  }
}

void CPipelineSentenceText::AssembleTarget(CStringPairListRef& outputWords) {
  const CRuleValue end = m_root.GetGlobal(kGlobalEndPunctuation);
  const CPoolString endPunctuation =
      end.GetKind() == kValueString ? end.GetTextField() : CPoolString();
  const CRuleValue caps = m_root.GetGlobal(kGlobalFirstWordCaps);
  const bool firstCapital = caps.GetKind() == kValueInt && caps.GetIntegerField() == kRuleTrue;

  bool capitalPending = true;
  CTreeCursor cursor(m_root);
  cursor.Restart();
  while (cursor.NextInTree()) {
    const CNodeRef node = cursor.GetCurrent();
    CPoolString rest = node.GetText();
    if (rest.IsEmpty())
      continue;
    const CRuleValue format = node.GetSynthAttr(CNodePath(), kSlotFormatData);
    const CPoolString separator =
        format.GetKind() == kValueString ? format.GetTextField() : CPoolString();
    rest.TrimLeft(' ');
    rest.TrimRight(' ');
    while (!rest.IsEmpty()) {
      CPoolString word;
      uint32_t blank = 0;
      if (!rest.FindCharAt(' ', blank)) {
        word = rest;
        rest = CPoolString();
      } else {
        rest.Mid(word, 0, blank);
        rest.KeepMid(blank + 1, rest.GetLength());
      }
      if (capitalPending && node.GetType() != kNodePunct) {
        capitalPending = false;
        if (firstCapital && !word.IsEmpty()) {
          if (word.GetLength() >= 2 && word.CharAt(0) == '`')
            word.SetCharAt(1, ToUpperChar(word.CharAt(1)));
          word.SetCharAt(0, ToUpperChar(word.CharAt(0)));
        }
      }
      outputWords.AppendPair(word, separator);
    }
  }
  if (!endPunctuation.IsEmpty())
    outputWords.AppendPair(endPunctuation, CPoolString());
}

CSentenceText* CSentencePipeline::MakeSentenceText(int32_t sourceLanguage, int32_t targetLanguage,
                                                   const CLexiconRef& sourceLexicon,
                                                   CContextRef* context) {
  return NewObject<CPipelineSentenceText>(sourceLanguage, targetLanguage, sourceLexicon, context);
}
