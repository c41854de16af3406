#include "platform/Locale.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

constexpr LANGID kEnglish = 9;

struct LanguageName {
  const char* code;
  LANGID id;
};

constexpr LanguageName kLanguages[] = {
    {"en", 9}, {"es", 10}, {"fr", 12}, {"de", 7}, {"it", 16}, {"pt", 22},
};

const char* UserLocale() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] != '\0')
      return value;
  }
  return nullptr;
}

}  // namespace

LANGID GetUserDefaultLangID() {
  const char* locale = UserLocale();
  if (locale == nullptr)
    return kEnglish;
  size_t length = std::strcspn(locale, "_.@");
  for (const LanguageName& language : kLanguages)
    if (length == std::strlen(language.code) && std::strncmp(locale, language.code, length) == 0)
      return language.id;
  return kEnglish;
}
