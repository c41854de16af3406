// A string tagged with a language number, whose FoldAccents folds accented
// letters the way that language's dictionaries spell them.
#pragma once

#include <cstdint>

#include "engine/base/LanguageNumbers.h"
#include "engine/base/PoolString.h"

class CLangString {
public:
  explicit CLangString(int32_t language = kLanguageNone) : m_language(language) {}
  CLangString(const CLangString& other) = default;
  CLangString& operator=(const CLangString& other) = default;
  virtual ~CLangString() = default;

  const char* GetText() const { return m_text.GetText(); }
  const CPoolString& GetString() const { return m_text; }
  void SetText(const CPoolString& text) { m_text = text; }
  void ClearText() { m_text.Clear(); }
  // The text becomes the one character c; the language is untouched.
  void SetCharText(char c);
  int32_t GetLanguage() const { return m_language; }
  void SetLanguage(int32_t language) { m_language = language; }

  // a's text followed by b's text, in a's language.
  static CLangString Concat(const CLangString& a, const CLangString& b);
  // result = the substring (as CPoolString::Mid) in this language.
  void Mid(CLangString& result, uint32_t pos, uint32_t count) const;

  // German spells umlauts and sharp s out (Ü "UE", ß "ss" ...); every
  // other language, and every other German character, keeps the base letter.
  virtual void FoldAccents();

private:
  CPoolString m_text;
  int32_t m_language;
};
