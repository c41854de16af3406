#include "platform/Locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/Error.h"

namespace {

// Sets the three locale variables for one test and puts them back.
class LocaleVariables {
public:
  LocaleVariables(const char* all, const char* messages, const char* lang) {
    for (int i = 0; i < 3; ++i) {
      const char* old = std::getenv(kNames[i]);
      m_had[i] = old != nullptr;
      if (old != nullptr)
        m_old[i] = old;
    }
    Set(0, all);
    Set(1, messages);
    Set(2, lang);
  }
  ~LocaleVariables() {
    for (int i = 0; i < 3; ++i)
      Set(i, m_had[i] ? m_old[i].c_str() : nullptr);
  }
  LocaleVariables(const LocaleVariables&) = delete;
  LocaleVariables& operator=(const LocaleVariables&) = delete;

private:
  static void Set(int i, const char* value) {
    if (value != nullptr)
      setenv(kNames[i], value, 1);
    else
      unsetenv(kNames[i]);
  }
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  bool m_had[3] = {};
  std::string m_old[3];
};

TEST(GetUserDefaultLangID, TakesTheLanguageOfTheFirstLocaleSet) {
  struct Case {
    const char* all;
    const char* messages;
    const char* lang;
    LANGID id;
  };
  for (auto [all, messages, lang, id] : {
           Case{nullptr, nullptr, nullptr, 9},
           {nullptr, nullptr, "es_ES.UTF-8", 10},
           {nullptr, nullptr, "fr_FR", 12},
           {nullptr, nullptr, "de", 7},
           {nullptr, nullptr, "it_IT@euro", 16},
           {nullptr, nullptr, "pt_BR.UTF-8", 22},
           {nullptr, nullptr, "en_GB.UTF-8", 9},
           {nullptr, nullptr, "ru_RU.UTF-8", 9},
           {nullptr, nullptr, "C", 9},
           {nullptr, nullptr, "esp", 9},
           {nullptr, "de_DE.UTF-8", "es_ES.UTF-8", 7},
           {"fr_FR.UTF-8", "de_DE.UTF-8", "es_ES.UTF-8", 12},
           {"", "", "es_ES.UTF-8", 10},
       }) {
    LocaleVariables locale(all, messages, lang);
    EXPECT_EQ(GetUserDefaultLangID(), id)
        << (all ? all : "-") << " " << (messages ? messages : "-") << " " << (lang ? lang : "-");
  }
}

}  // namespace

namespace {

TEST(LocaleInfo, AbbreviatedLanguageNamesComeFromTheTable) {
  const struct {
    LCID locale;
    const char16_t* name;
  } cases[] = {{1033, u"ENU"}, {1034, u"ESP"}, {1031, u"DEU"}, {1036, u"FRA"}, {1049, u"RUS"}, {1025, u"ARA"}};
  for (const auto& entry : cases) {
    WCHAR name[8] = {};
    EXPECT_EQ(GetLocaleInfoW(entry.locale, LOCALE_SABBREVLANGNAME, name, 8), 4) << entry.locale;
    EXPECT_EQ(std::u16string(name), entry.name);
  }
  EXPECT_EQ(GetLocaleInfoW(1049, LOCALE_SABBREVLANGNAME, nullptr, 0), 4) << "the room needed";
  WCHAR small[3] = {};
  EXPECT_EQ(GetLocaleInfoW(1049, LOCALE_SABBREVLANGNAME, small, 3), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  WCHAR name[8] = {};
  EXPECT_EQ(GetLocaleInfoW(9999, LOCALE_SABBREVLANGNAME, name, 8), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(GetLocaleInfoW(1033, 0x2, name, 8), 0) << "only the abbreviated name";
}

}  // namespace
