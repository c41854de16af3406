#include "engine/api/SentenceSplitter.h"

#include <array>

#include "engine/api/ApiEngine.h"

namespace {

constexpr std::array<ESentenceCharClass, 256> BuildClasses() {
  std::array<ESentenceCharClass, 256> classes{};
  for (int b = 0; b < 256; ++b) {
    ESentenceCharClass c = ESentenceCharClass::kPunctuation;
    if (b == 0)
      c = ESentenceCharClass::kEnd;
    else if (b == '\t')
      c = ESentenceCharClass::kTab;
    else if (b < 0x20)
      c = ESentenceCharClass::kControl;
    else if (b == ' ')
      c = ESentenceCharClass::kBlank;
    else if (b == '-')
      c = ESentenceCharClass::kHyphen;
    else if (b >= '0' && b <= '9')
      c = ESentenceCharClass::kDigit;
    else if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '\'' || b == '_')
      c = ESentenceCharClass::kLetter;
    else if (b >= 0x80 && b != 0xA8 && b != 0xAD && b != 0xAE && b != 0xAF)
      c = ESentenceCharClass::kLetter;
    classes[static_cast<size_t>(b)] = c;
  }
  return classes;
}

constexpr std::array<ESentenceCharClass, 256> kClasses = BuildClasses();
static_assert(kClasses[0x7F] == ESentenceCharClass::kPunctuation);
static_assert(kClasses[0xAD] == ESentenceCharClass::kPunctuation);
static_assert(kClasses[0xE9] == ESentenceCharClass::kLetter);

bool IsSentenceEnd(char c) { return c == '.' || c == '!' || c == '?' || c == ':'; }

enum class EState { kBetweenWords, kInWord, kAfterEnd };

}  // namespace

ESentenceCharClass SentenceCharClass(uint8_t byte) { return kClasses[byte]; }

void CSentenceSplitter::Reset() {
  m_text = CPoolString();
  m_position = 0;
  m_textUsedUp = false;
}

// Each character read is followed by an end delivery in the reading scheme
// that the states describe; the only state that acts on it is the one after
// a sentence-end mark, which cuts there. So the cut is made right after the
// mark is taken, and the end deliveries need no reading of their own. A
// character that the word state gives back (punctuation after a word) is
// taken again by the state between words.
int32_t CSentenceSplitter::NextSentence(CApiEngine& engine, int32_t session,
                                        const CPoolString& piece, CPoolString& sentence,
                                        bool isLastPiece) {
  // The rest is kept as the tail of the current text from the position
  // on; it is copied out only when a further piece joins it.
  if (!piece.IsEmpty()) {
    if (m_position > 0) {
      CPoolString rest;
      m_text.Mid(rest, m_position, m_text.GetLength() - m_position);
      m_text = rest;
      m_position = 0;
    }
    m_text.Append(piece);
  }
  m_textUsedUp = false;

  const char* text = m_text.GetText();
  const uint32_t length = m_text.GetLength();
  const uint32_t start = m_position;  // first character of the sentence
  CPoolString word;
  EState state = EState::kBetweenWords;
  while (m_position < length) {
    const char c = text[m_position++];
    const ESentenceCharClass kind = kClasses[static_cast<uint8_t>(c)];
    bool cut = false;
    bool again = true;
    while (again) {
      again = false;
      if (state == EState::kBetweenWords) {
        switch (kind) {
          case ESentenceCharClass::kLetter:
          case ESentenceCharClass::kDigit:
            word.AppendChar(c);
            state = EState::kInWord;
            break;
          case ESentenceCharClass::kPunctuation:
            if (IsSentenceEnd(c))
              state = EState::kAfterEnd;
            break;
          case ESentenceCharClass::kTab:
            cut = true;
            break;
          default:
            break;
        }
      } else {
        switch (kind) {
          case ESentenceCharClass::kLetter:
          case ESentenceCharClass::kDigit:
          case ESentenceCharClass::kHyphen:
            word.AppendChar(c);
            break;
          case ESentenceCharClass::kPunctuation:
            if (c == '.') {
              word.AppendChar(c);
              if (engine.LookupSentence(session, PoolToWideString(word)) == 0)
                state = EState::kAfterEnd;
            } else {
              word = CPoolString();
              state = EState::kBetweenWords;
              again = true;
            }
            break;
          case ESentenceCharClass::kControl:
          case ESentenceCharClass::kBlank:
            word = CPoolString();
            state = EState::kBetweenWords;
            break;
          case ESentenceCharClass::kTab:
            cut = true;
            break;
          default:
            break;
        }
      }
    }
    if (state == EState::kAfterEnd)
      cut = true;
    if (cut) {
      CPoolString part;
      m_text.Mid(part, start, m_position - start);
      sentence.Append(part);
      return 1;
    }
  }
  m_textUsedUp = true;
  if (isLastPiece) {
    CPoolString part;
    m_text.Mid(part, start, m_position - start);
    sentence.Append(part);
    m_text = CPoolString();
    m_position = 0;
  } else {
    sentence = CPoolString();
    m_position = start;
  }
  return 0;
}
