#include "platform/Locale.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/Error.h"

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

namespace {

struct SAbbreviatedName {
  LCID locale;
  char16_t name[4];
};

// The languages of the device's interface and help pages.
constexpr SAbbreviatedName kAbbreviatedNames[] = {
    {1025, u"ARA"}, {1026, u"BGR"}, {1029, u"CSY"}, {1030, u"DAN"}, {1031, u"DEU"}, {1032, u"ELL"},
    {1033, u"ENU"}, {1034, u"ESP"}, {1035, u"FIN"}, {1036, u"FRA"}, {1037, u"HEB"}, {1038, u"HUN"},
    {1040, u"ITA"}, {1041, u"JPN"}, {1042, u"KOR"}, {1043, u"NLD"}, {1044, u"NOR"}, {1045, u"PLK"},
    {1046, u"PTB"}, {1049, u"RUS"}, {1050, u"HRV"}, {1051, u"SKY"}, {1053, u"SVE"}, {1055, u"TRK"},
    {1058, u"UKR"}, {1060, u"SLV"}, {1065, u"FAR"}, {2052, u"CHS"}, {2057, u"ENG"}, {2058, u"ESM"},
    {2070, u"PTG"}, {3082, u"ESN"}, {3098, u"SRB"},
};

}  // namespace

int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int size) {
  if (type != LOCALE_SABBREVLANGNAME || size < 0 || (size > 0 && data == nullptr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  for (const SAbbreviatedName& entry : kAbbreviatedNames) {
    if (entry.locale != locale)
      continue;
    constexpr int kUnits = 4;
    if (size == 0)
      return kUnits;
    if (size < kUnits) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    for (int i = 0; i < kUnits; ++i)
      data[i] = entry.name[i];
    return kUnits;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}
