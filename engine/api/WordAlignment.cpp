#include "engine/api/WordAlignment.h"

#include <cstring>
#include <string>

#include "engine/api/ApiTables.h"
#include "engine/base/TextScanner.h"

namespace {

// A block of n items from the engine heap, freed with the scope; null
// when refused. Only what is written into it is read.
template <typename T>
class TEngineBlock {
public:
  explicit TEngineBlock(uint32_t n) : m_items(static_cast<T*>(EngineAllocBytes(sizeof(T) * n))) {}
  ~TEngineBlock() { EngineFreeBytes(m_items); }
  TEngineBlock(const TEngineBlock&) = delete;
  TEngineBlock& operator=(const TEngineBlock&) = delete;
  T* Get() const { return m_items; }

private:
  T* m_items;
};

// The copies into a caller's list or buffer (ApiTables.h); a null
// capacity takes nothing and answers 0.
uint32_t CopyItems(const uint32_t* source, uint32_t n, uint32_t* buffer, uint32_t* capacity) {
  return capacity != nullptr ? CopyDwords(source, n, buffer, *capacity) : 0;
}

uint32_t CopyText(const CWideString& text, char16_t* buffer, uint32_t* capacity) {
  return capacity != nullptr ? CopyWideToBuffer(text, buffer, *capacity) : 0;
}

bool AppendEntry(CDwordTable& table, uint32_t first, uint32_t second) {
  return table.Append(first) && table.Append(second);
}

}  // namespace

bool LocateWords(const CWideString& text, const CStringPairListRef& words, CDwordTable& table) {
  table.Clear();
  if (!table.Reserve(2 * words.GetCount()))
    return false;
  int32_t start = 0;
  for (uint32_t i = 0; i < words.GetCount(); ++i) {
    const CWideString word = PoolToWideString(words.GetFirst(i));
    int32_t found = 0;
    if (text.Find(word, found, start)) {
      if (!AppendEntry(table, static_cast<uint32_t>(found),
                       static_cast<uint32_t>(word.GetLength())))
        return false;
      start = found + word.GetLength();
    } else if (!AppendEntry(table, 0, 0)) {
      return false;
    }
  }
  return true;
}

bool LocateWords(const CPoolString& text, const CStringPairListRef& words, CDwordTable& table) {
  table.Clear();
  if (!table.Reserve(2 * words.GetCount()))
    return false;
  uint32_t start = 0;
  for (uint32_t i = 0; i < words.GetCount(); ++i) {
    const CPoolString word = words.GetFirst(i);
    uint32_t offset = 0;
    // A search past the end finds nothing (the search would not start).
    if (start < text.GetLength() && text.FindPos(word, offset, kCompareExact, start)) {
      if (!AppendEntry(table, start + offset, word.GetLength()))
        return false;
      start += offset + word.GetLength();
    } else if (!AppendEntry(table, 0, 0)) {
      return false;
    }
  }
  return true;
}

bool CollectLinks(const CStringPairListRef& outputWords, CDwordTable& links) {
  links.Clear();
  if (!links.Reserve(2 * outputWords.GetCount()))
    return false;
  for (uint32_t i = 0; i < outputWords.GetCount(); ++i) {
    const CPoolString number = outputWords.GetSecond(i);
    if (number.IsEmpty())
      continue;
    if (!AppendEntry(links, static_cast<uint32_t>(ParseDecimal(number.GetText())), i))
      return false;
  }
  return true;
}

uint32_t DeliverWordPositions(const CWideString& text, const CStringPairListRef& inputWords,
                              uint32_t* positions, uint32_t* capacity) {
  CDwordTable table;
  if (!LocateWords(text, inputWords, table))
    return kAnswerOutOfMemory;
  if (capacity == nullptr)
    return kAnswerBufferTooSmall;
  if (CopyItems(table.GetData(), table.GetCount(), positions, capacity) == 0 &&
      table.GetCount() != 0)
    return kAnswerBufferTooSmall;
  return kAnswerDone;
}

CStringPairListRef SplitWords(const CPoolString& text, const CPoolString& spanOpen,
                              const CPoolString& spanClose, CWordPeriodTest& test) {
  CStringPairListRef list;
  CTokenIterator tokens(&text, kScannerSentence, &spanOpen, &spanClose);
  CPoolString token;
  CPoolString separator;
  uint32_t kind = 0;
  uint32_t number = 0;
  const auto add = [&](const CPoolString& word) {
    list.AppendPair(word, CPoolString::FromULong(number++, 3, 0, ' '));
  };
  while (tokens.Next(token, separator, kind)) {
    if (kind == kTokenAbbrev && !test.KnowsWithPeriod(token)) {
      CPoolString word;
      token.Mid(word, 0, token.GetLength() - 1);
      add(word);
      add(CPoolString("."));
    } else {
      add(token);
    }
  }
  return list;
}

bool CSentenceAlignment::Build(const CPoolString& source, const CStringPairListRef& sourceWords,
                               const CStringPairListRef& outputWords, const CPoolString& output) {
  m_output = output;
  return LocateWords(source, sourceWords, m_source) && LocateWords(output, outputWords, m_target) &&
         CollectLinks(outputWords, m_links);
}

uint32_t CSentenceAlignment::Deliver(char16_t* result, uint32_t* capacity,
                                     uint32_t* sourcePositions, uint32_t* sourceCapacity,
                                     uint32_t* targetPositions, uint32_t* targetCapacity,
                                     uint32_t* links, uint32_t* linkCapacity) const {
  if (m_output.IsEmpty()) {
    for (uint32_t* size : {capacity, sourceCapacity, targetCapacity, linkCapacity}) {
      if (size != nullptr)
        *size = 0;
    }
    return kAnswerDone;
  }
  if (CopyText(PoolToWideString(m_output), result, capacity) == 0 ||
      CopyItems(m_source.GetData(), m_source.GetCount(), sourcePositions, sourceCapacity) == 0 ||
      CopyItems(m_target.GetData(), m_target.GetCount(), targetPositions, targetCapacity) == 0)
    return kAnswerBufferTooSmall;
  if (CopyItems(m_links.GetData(), m_links.GetCount(), links, linkCapacity) == 0 &&
      (m_links.GetCount() != 0 || linkCapacity == nullptr))
    return kAnswerBufferTooSmall;
  return kAnswerDone;
}

uint32_t CSentenceAlignment::Translate(CAlignmentSession& session, const char16_t* text,
                                       char16_t* result, uint32_t* capacity,
                                       uint32_t* sourcePositions, uint32_t* sourceCapacity,
                                       uint32_t* targetPositions, uint32_t* targetCapacity,
                                       uint32_t* links, uint32_t* linkCapacity) {
  const CPoolString source = WideToPoolString(CWideString(text));
  const CStringPairListRef sourceWords = session.SplitWords(source);
  CStringPairListRef outputWords;
  const CPoolString output = session.TranslateWords(sourceWords, outputWords);
  CSentenceAlignment alignment;
  if (!alignment.Build(source, sourceWords, outputWords, output))
    return kAnswerOutOfMemory;
  return alignment.Deliver(result, capacity, sourcePositions, sourceCapacity, targetPositions,
                           targetCapacity, links, linkCapacity);
}

namespace {

// A table of a whole text: fixed room, entries appended by sentence.
class CTotalTable {
public:
  CTotalTable() : m_words(kAlignmentTotalWords) {}
  bool IsHad() const { return m_words.Get() != nullptr; }
  // Appends n words; false, appending nothing, when they do not fit.
  bool Append(const uint32_t* words, uint32_t n) {
    if (n > kAlignmentTotalWords - m_count)
      return false;
    if (n != 0)
      std::memcpy(m_words.Get() + m_count, words, sizeof(uint32_t) * n);
    m_count += n;
    return true;
  }
  const uint32_t* GetData() const { return m_words.Get(); }
  uint32_t GetCount() const { return m_count; }

private:
  TEngineBlock<uint32_t> m_words;
  uint32_t m_count = 0;
};

}  // namespace

uint32_t CTextAlignment::Translate(CAlignmentSlots& slots, bool hasDirection, const char16_t* text,
                                   char16_t* result, uint32_t* capacity, uint32_t* sourcePositions,
                                   uint32_t* sourceCapacity, uint32_t* targetPositions,
                                   uint32_t* targetCapacity, uint32_t* links,
                                   uint32_t* linkCapacity) {
  TEngineBlock<uint32_t> sentences(kAlignmentSentenceTableWords);
  TEngineBlock<char16_t> output(kAlignmentOutputChars + 1);
  TEngineBlock<char16_t> segment(kAlignmentSegmentChars + 1);
  TEngineBlock<char16_t> segmentResult(kAlignmentSegmentChars + 1);
  TEngineBlock<uint32_t> sentenceSource(kAlignmentSentenceWords);
  TEngineBlock<uint32_t> sentenceTarget(kAlignmentSentenceWords);
  TEngineBlock<uint32_t> sentenceLinks(kAlignmentSentenceWords);
  CTotalTable totalSource;
  CTotalTable totalTarget;
  CTotalTable totalLinks;
  if (sentences.Get() == nullptr || output.Get() == nullptr || segment.Get() == nullptr ||
      segmentResult.Get() == nullptr || sentenceSource.Get() == nullptr ||
      sentenceTarget.Get() == nullptr || sentenceLinks.Get() == nullptr || !totalSource.IsHad() ||
      !totalTarget.IsHad() || !totalLinks.IsHad())
    return kAnswerOutOfMemory;
  if (!hasDirection)
    return kAnswerNoDirection;

  if (result != nullptr && capacity != nullptr && *capacity != 0)
    result[0] = 0;
  uint32_t sentenceWords = kAlignmentSentenceTableWords;
  if (slots.SplitSentences(text, sentences.Get(), &sentenceWords) != kAnswerDone ||
      sentenceWords > kAlignmentSentenceTableWords)
    return kAnswerFailed;
  const uint32_t textLength =
      text != nullptr ? static_cast<uint32_t>(std::char_traits<char16_t>::length(text)) : 0;
  const uint32_t n = sentenceWords / 2;

  uint32_t outputLength = 0;
  uint32_t sourceWordsBefore = 0;
  uint32_t outputWordsBefore = 0;
  for (uint32_t i = 0; i < n; ++i) {
    if (i != 0) {
      if (kAlignmentOutputChars - outputLength < 2)
        return kAnswerFailed;
      output.Get()[outputLength++] = u' ';
      output.Get()[outputLength++] = u' ';
    }
    const uint32_t start = sentences.Get()[2 * i];
    const uint32_t length = sentences.Get()[2 * i + 1];
    if (start > textLength || length > textLength - start || length > kAlignmentSegmentChars)
      return kAnswerFailed;
    std::memcpy(segment.Get(), text + start, sizeof(char16_t) * length);
    segment.Get()[length] = 0;

    segmentResult.Get()[0] = 0;
    uint32_t resultChars = kAlignmentSegmentChars;
    uint32_t sourceWords = kAlignmentSentenceWords;
    uint32_t targetWords = kAlignmentSentenceWords;
    uint32_t linkWords = kAlignmentSentenceWords;
    if (slots.TranslateSentenceWithAlignment(
            segment.Get(), segmentResult.Get(), &resultChars, sentenceSource.Get(), &sourceWords,
            sentenceTarget.Get(), &targetWords, sentenceLinks.Get(), &linkWords, nullptr, nullptr,
            nullptr) != kAnswerDone)
      return kAnswerFailed;
    // A success reports what it wrote; anything more is no success.
    if (resultChars > kAlignmentSegmentChars || sourceWords > kAlignmentSentenceWords ||
        targetWords > kAlignmentSentenceWords || linkWords > kAlignmentSentenceWords)
      return kAnswerFailed;

    for (uint32_t w = 0; w + 1 < sourceWords; w += 2)
      sentenceSource.Get()[w] += start;
    for (uint32_t w = 0; w + 1 < targetWords; w += 2)
      sentenceTarget.Get()[w] += outputLength;
    for (uint32_t w = 0; w + 1 < linkWords; w += 2) {
      sentenceLinks.Get()[w] += sourceWordsBefore;
      sentenceLinks.Get()[w + 1] += outputWordsBefore;
    }
    sourceWordsBefore += sourceWords / 2;
    outputWordsBefore += targetWords / 2;

    if (resultChars != 0) {
      const uint32_t chars = resultChars - 1;
      if (chars > kAlignmentOutputChars - outputLength)
        return kAnswerFailed;
      std::memcpy(output.Get() + outputLength, segmentResult.Get(), sizeof(char16_t) * chars);
      outputLength += chars;
      if (!totalSource.Append(sentenceSource.Get(), sourceWords) ||
          !totalTarget.Append(sentenceTarget.Get(), targetWords) ||
          !totalLinks.Append(sentenceLinks.Get(), linkWords))
        return kAnswerFailed;
    }
  }

  output.Get()[outputLength] = 0;
  if (outputLength == 0)
    return kAnswerDone;
  if (CopyText(CWideString(output.Get()), result, capacity) == 0 ||
      CopyItems(totalSource.GetData(), totalSource.GetCount(), sourcePositions, sourceCapacity) ==
          0 ||
      CopyItems(totalTarget.GetData(), totalTarget.GetCount(), targetPositions, targetCapacity) ==
          0)
    return kAnswerBufferTooSmall;
  if (CopyItems(totalLinks.GetData(), totalLinks.GetCount(), links, linkCapacity) == 0 &&
      (totalLinks.GetCount() != 0 || linkCapacity == nullptr))
    return kAnswerBufferTooSmall;
  return kAnswerDone;
}
