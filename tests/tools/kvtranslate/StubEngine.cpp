// A stand-in engine library for the host's tests: the five KV_ functions
// over a translation that anyone can predict. Lower-case ASCII letters
// become upper-case; the word "xyzzy" comes back marked unknown (U+2020
// before and after, "plugh" with U+0086); "euro" becomes U+0080; a text of
// more than 10,240 characters fails, as does one holding "LIMIT"; a text
// holding "INTERRUPT" interrupts the program (as Ctrl-C does) and, when
// the progress callback then asks to stop, ends there.
#include <csignal>
#include <cstdlib>
#include <string>

#include "engine/api/kestrelon.h"

namespace {

KV_ProgressCallback g_callback = nullptr;
std::u16string* g_result = nullptr;

void ReplaceWord(std::u16string& text, const std::u16string& word, const std::u16string& by) {
  for (size_t at = text.find(word); at != std::u16string::npos; at = text.find(word, at + by.size()))
    text.replace(at, word.size(), by);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int32_t KV_Init(KV_ProgressCallback callback) {
  g_callback = callback;
  return 1;
}

extern "C" __attribute__((visibility("default"))) int32_t KV_SetLangPair(int32_t direction) {
  return direction == 0 || direction == 1 ? 0 : 1;
}

extern "C" __attribute__((visibility("default"))) int32_t KV_Translate(
    const char16_t* text, int32_t length, char16_t** result, int32_t* resultLength) {
  if (length == 0)
    return 0;
  std::u16string source(text, static_cast<size_t>(length));
  *resultLength = 0;
  if (source.size() > 10240 || source.find(u"LIMIT") != std::u16string::npos)
    return 1;
  const size_t interrupt = source.find(u"INTERRUPT");
  if (interrupt != std::u16string::npos) {
    std::raise(SIGINT);
    if (g_callback != nullptr && g_callback(50) == -1)
      source.erase(interrupt);
  }
  ReplaceWord(source, u"xyzzy", u"\u2020xyzzy\u2020");
  ReplaceWord(source, u"plugh", u"\u0086plugh\u0086");
  ReplaceWord(source, u"euro", u"\u0080");
  for (char16_t& c : source) {
    if (c >= u'a' && c <= u'z')
      c = static_cast<char16_t>(c - u'a' + u'A');
  }
  delete g_result;
  g_result = new std::u16string(source);
  *result = g_result->data();
  *resultLength = static_cast<int32_t>(g_result->size() + 1);
  return 0;
}

extern "C" __attribute__((visibility("default"))) int32_t KV_Free(void) {
  const bool had = g_result != nullptr;
  delete g_result;
  g_result = nullptr;
  return had ? 1 : 0;
}

extern "C" __attribute__((visibility("default"))) int32_t KV_GetUnknownWords(int32_t*, int32_t) {
  return 0;
}
