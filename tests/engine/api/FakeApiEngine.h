// A small engine for the API layer's tests: two directions (English to
// Spanish and back) over a table of dictionaries, two options named in
// English and Spanish, a set of words known with their period, and a
// sentence translation that wraps the sentence in angle brackets (a
// sentence holding "FAIL" fails with status 7, "DROP" translates to
// nothing, "GROW" to a text ten times as long).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/api/ApiEngine.h"

class CFakeApiEngine : public CApiEngine {
public:
  struct SSession {
    bool inUse = true;
    int32_t direction = 0;
    int32_t status = 0;
    int32_t ui = 9;
    std::vector<int32_t> options{0, 0};
    CDictionaryStateArray states;
  };

  std::vector<std::pair<int32_t, int32_t>> directions{{9, 10}, {10, 9}};
  std::vector<std::vector<std::string>> dictionaries{{"GEN", "USER"}, {"GEN", "MED"}};
  std::set<std::string> knownWithPeriod{"Mr.", "e.", "e.g.", "U.", "U.S."};
  std::vector<SSession> sessions;
  int32_t sessionLimit = 100;
  int32_t lookups = 0;
  int32_t translations = 0;

  int32_t OpenSession() override {
    for (size_t i = 0; i < sessions.size(); ++i) {
      if (!sessions[i].inUse) {
        sessions[i] = SSession();
        return static_cast<int32_t>(i);
      }
    }
    if (static_cast<int32_t>(sessions.size()) >= sessionLimit)
      return -1;
    sessions.emplace_back();
    return static_cast<int32_t>(sessions.size() - 1);
  }
  void CloseSession(int32_t s) override {
    if (Valid(s))
      sessions[static_cast<size_t>(s)].inUse = false;
  }
  int32_t GetSessionStatus(int32_t s) override {
    if (!Valid(s))
      return -1;
    int32_t status = At(s).status;
    At(s).status = 0;
    return status;
  }
  int32_t OpenSessionCount() const {
    int32_t n = 0;
    for (const SSession& s : sessions)
      n += s.inUse ? 1 : 0;
    return n;
  }

  int32_t GetDirectionCount() override { return static_cast<int32_t>(directions.size()); }
  int32_t GetDirectionSource(int32_t d) override {
    return d >= 0 && d < GetDirectionCount() ? directions[static_cast<size_t>(d)].first : -1;
  }
  int32_t GetDirectionTarget(int32_t d) override {
    return d >= 0 && d < GetDirectionCount() ? directions[static_cast<size_t>(d)].second : -1;
  }
  int32_t FindDirection(int32_t source, int32_t target) override {
    for (size_t d = 0; d < directions.size(); ++d) {
      if (directions[d].first == source && directions[d].second == target)
        return static_cast<int32_t>(d);
    }
    return -1;
  }
  void SelectDirection(int32_t s, int32_t d) override {
    if (!Valid(s))
      return;
    if (d < 0 || d >= GetDirectionCount()) {
      At(s).status = 12;
      return;
    }
    At(s).direction = d;
    At(s).options = {0, 0};
    At(s).states.Clear();
    for (size_t k = 0; k < Dictionaries(s).size(); ++k)
      At(s).states.Append({static_cast<uint32_t>(k), 1});
  }
  void SetSessionUiLanguage(int32_t s, int32_t language) override {
    if (!Valid(s))
      return;
    if ((language & 0x3FF) != 9 && (language & 0x3FF) != 10) {
      At(s).status = 10;
      return;
    }
    At(s).ui = language;
  }
  CWideString GetLanguageDisplayName(int32_t language, int32_t ui) override {
    const bool spanish = (ui & 0x3FF) == 10;
    if (language == 9)
      return CWideString(spanish ? "Ingl\xE9s" : "English");
    return CWideString(spanish ? "Espa\xF1ol" : "Spanish");
  }

  int32_t GetPartOfSpeechCount() override { return 21; }
  CPoolString GetPartOfSpeechName(int32_t s, int32_t code) override {
    if (!Valid(s))
      return CPoolString();
    std::string name = ((At(s).ui & 0x3FF) == 10 ? "pos-es-" : "pos-en-") + std::to_string(code);
    return CPoolString(name.c_str());
  }

  int32_t GetDictionaryCount(int32_t s) override {
    return Valid(s) ? static_cast<int32_t>(Dictionaries(s).size()) : 0;
  }
  CPoolString GetDictionaryName(int32_t s, int32_t n) override {
    if (!Valid(s) || n < 0 || n >= GetDictionaryCount(s))
      return CPoolString();
    return CPoolString(Dictionaries(s)[static_cast<size_t>(n)].c_str());
  }
  CDictionaryStateArray GetDictionaryStates(int32_t s) override {
    return Valid(s) ? At(s).states : CDictionaryStateArray();
  }
  void SetDictionaryStates(int32_t s, const CDictionaryStateArray& states) override {
    if (Valid(s))
      At(s).states = states;
  }

  int32_t GetOptionCount(int32_t s) override { return Valid(s) ? 2 : 0; }
  CWideString GetOptionName(int32_t s, int32_t option) override {
    if (!Valid(s) || option < 0 || option > 1)
      return CWideString();
    static const char* const kNames[2][2] = {{"Address", "Audience"}, {"Trato", "P\xFA" "blico"}};
    return CWideString(kNames[(At(s).ui & 0x3FF) == 10 ? 1 : 0][option]);
  }
  int32_t GetOptionValueCount(int32_t s, int32_t option) override {
    if (!Valid(s))
      return -1;
    if (option < 0 || option > 1) {
      At(s).status = 1;
      return 0;
    }
    return option == 0 ? 3 : 2;
  }
  CWideString GetOptionValueName(int32_t s, int32_t option, int32_t value) override {
    if (!Valid(s))
      return CWideString();
    if (option < 0 || option > 1 || value < 0 || value >= GetOptionValueCount(s, option)) {
      At(s).status = 1;
      return CWideString();
    }
    std::string name = ((At(s).ui & 0x3FF) == 10 ? "valor " : "value ") + std::to_string(value);
    return CWideString(name.c_str());
  }
  int32_t GetOptionValue(int32_t s, int32_t option) override {
    if (!Valid(s) || option < 0 || option > 1) {
      if (Valid(s))
        At(s).status = 1;
      return -1;
    }
    return At(s).options[static_cast<size_t>(option)];
  }
  void SetOptionValue(int32_t s, int32_t option, int32_t value) override {
    if (!Valid(s))
      return;
    if (option < 0 || option > 1 || value < 0 || value >= GetOptionValueCount(s, option)) {
      At(s).status = 1;
      return;
    }
    At(s).options[static_cast<size_t>(option)] = value;
  }

  int32_t LookupSentence(int32_t s, const CWideString& text) override {
    ++lookups;
    if (!Valid(s))
      return 0;
    return knownWithPeriod.count(WideToPoolString(text).GetText()) != 0 ? 1 : 0;
  }
  CWideString TranslateSentence(int32_t s, const CWideString& text) override {
    ++translations;
    if (!Valid(s))
      return CWideString();
    std::string sentence = WideToPoolString(text).GetText();
    // As the engine's word scanner: blanks, tabs and line breaks at
    // either end are no words.
    sentence.erase(0, sentence.find_first_not_of(" \t\r\n"));
    sentence.erase(sentence.find_last_not_of(" \t\r\n") + 1);
    if (sentence.empty())
      return CWideString();
    if (sentence.find("FAIL") != std::string::npos) {
      At(s).status = 7;
      return CWideString();
    }
    if (sentence.find("DROP") != std::string::npos)
      return CWideString();
    if (sentence.find("GROW") != std::string::npos) {
      std::string grown;
      for (int i = 0; i < 10; ++i)
        grown += sentence;
      sentence = grown;
    }
    return CWideString(("<" + sentence + ">").c_str());
  }

private:
  bool Valid(int32_t s) const { return s >= 0 && s < static_cast<int32_t>(sessions.size()); }
  SSession& At(int32_t s) { return sessions[static_cast<size_t>(s)]; }
  const std::vector<std::string>& Dictionaries(int32_t s) {
    return dictionaries[static_cast<size_t>(At(s).direction)];
  }
};
