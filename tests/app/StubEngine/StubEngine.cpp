// A stand-in for the engine library: the five KV_ names, one sentence after
// another, each taking one second of the platform's clock (the virtual one
// in tests). A sentence ends after '.', '!' or '?'; the blanks after it
// belong to the next one and are copied as they are. A translated sentence
// is the source in upper case, with every word that begins with "flurb"
// between two unknown-word marks (U+2020). The platform's Sleep is the host
// program's own.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Clock.h"

namespace {
int32_t (*g_callback)(int32_t) = nullptr;
int32_t g_initAnswer = 1;
void (*g_sentenceHook)(int32_t) = nullptr;
char16_t* g_result = nullptr;
int32_t g_direction = 0;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\r' || c == u'\n'; }
bool EndsSentence(char16_t c) { return c == u'.' || c == u'!' || c == u'?'; }
char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }
bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

void TranslateSentence(const char16_t* text, size_t length, std::vector<char16_t>& out) {
  size_t i = 0;
  while (i < length) {
    if (!IsLetter(text[i])) {
      out.push_back(text[i++]);
      continue;
    }
    size_t end = i;
    while (end < length && IsLetter(text[end]))
      ++end;
    bool unknown = end - i >= 5 && (text[i] == u'f' || text[i] == u'F') && Upper(text[i + 1]) == u'L' &&
                   Upper(text[i + 2]) == u'U' && Upper(text[i + 3]) == u'R' && Upper(text[i + 4]) == u'B';
    if (unknown)
      out.push_back(0x2020);
    for (; i < end; ++i)
      out.push_back(Upper(text[i]));
    if (unknown)
      out.push_back(0x2020);
  }
}
}  // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t KV_Init(int32_t (*callback)(int32_t)) {
  g_callback = callback;
  return g_initAnswer;
}

__attribute__((visibility("default"))) int32_t KV_SetLangPair(int32_t direction) {
  g_direction = direction;
  return direction == 0 || direction == 1 ? 0 : 1;
}

__attribute__((visibility("default"))) int32_t KV_Translate(const char16_t* text, int32_t length,
                                                            char16_t** result, int32_t* resultLength) {
  if (text == nullptr || length < 0 || result == nullptr || resultLength == nullptr)
    return 1;
  size_t n = 0;
  while (n < static_cast<size_t>(length) && text[n] != 0)
    ++n;
  // The sentences: [start, end) with the blanks before each but the first
  // kept apart.
  struct SSentence {
    size_t blanks, start, end;
  };
  std::vector<SSentence> sentences;
  size_t at = 0;
  while (at < n) {
    size_t blanks = at;
    size_t start = at;
    if (!sentences.empty())
      while (start < n && IsBlank(text[start]))
        ++start;
    size_t end = start;
    while (end < n && !EndsSentence(text[end]))
      ++end;
    if (end < n)
      ++end;
    sentences.push_back({blanks, start, end});
    at = end;
  }
  std::vector<char16_t> out;
  size_t count = sentences.size();
  for (size_t i = 0; i < count; ++i) {
    const SSentence& s = sentences[i];
    for (size_t k = s.blanks; k < s.start; ++k)
      out.push_back(text[k]);
    Sleep(1000);
    if (g_sentenceHook != nullptr)
      g_sentenceHook(static_cast<int32_t>(i));
    std::vector<char16_t> translated;
    TranslateSentence(text + s.start, s.end - s.start, translated);
    bool last = false;
    if (g_callback != nullptr)
      last = g_callback(static_cast<int32_t>(static_cast<float>(i) * 100.0f / static_cast<float>(count))) == -1;
    out.insert(out.end(), translated.begin(), translated.end());
    if (last)
      break;
  }
  out.push_back(0);
  std::free(g_result);
  g_result = static_cast<char16_t*>(std::malloc(out.size() * sizeof(char16_t)));
  if (g_result == nullptr)
    return 1;
  std::memcpy(g_result, out.data(), out.size() * sizeof(char16_t));
  *result = g_result;
  *resultLength = static_cast<int32_t>(out.size());
  return 0;
}

__attribute__((visibility("default"))) int32_t KV_Free(void) {
  if (g_result == nullptr)
    return 0;
  std::free(g_result);
  g_result = nullptr;
  return 1;
}

#ifndef STUB_ENGINE_WITHOUT_UNKNOWN_WORDS
__attribute__((visibility("default"))) int32_t KV_GetUnknownWords(int32_t* positions, int32_t capacity) {
  (void)positions;
  (void)capacity;
  return 0;
}
#endif

// Test controls.
__attribute__((visibility("default"))) void StubEngineSetInitAnswer(int32_t answer) { g_initAnswer = answer; }
__attribute__((visibility("default"))) void StubEngineSetSentenceHook(void (*hook)(int32_t)) {
  g_sentenceHook = hook;
}
__attribute__((visibility("default"))) int32_t StubEngineDirection(void) { return g_direction; }
}
