// The built inflection tables of the data folder (data/CMakeLists.txt
// writes them into KESTRELON_DATA_DIR), put into a device tree's data
// folder and loaded through the engine's own reader; and the helpers
// that compare every form of a lemma with forms written in a test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/morphology/Morphology.h"
#include "tests/engine/morphology/MorphologyFixture.h"

#ifndef KESTRELON_DATA_DIR
#error "KESTRELON_DATA_DIR names the built data folder"
#endif

// The bytes of a file of the built data folder; empty when it is missing.
inline std::string BuiltFile(const std::string& name) {
  std::ifstream in(std::string(KESTRELON_DATA_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Windows-1252 text (Latin-1 letters only) as UTF-8, for readable
// messages.
inline std::string Utf8(const std::string& ansi) {
  std::string out;
  for (char c : ansi) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
    } else {
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return out;
}

// The tree with the built tables of one language loaded into m_handle.
class BuiltTables : public MorphologyTree {
protected:
  void LoadLanguage(const char* name, int32_t language) {
    const std::string base(name);
    const std::string tables = BuiltFile(base + ".VER");
    ASSERT_FALSE(tables.empty()) << "no " << base << ".VER in " << KESTRELON_DATA_DIR;
    PutTables((base + ".VER").c_str(), tables);
    PutTables((base + ".MOD").c_str(), BuiltFile(base + ".MOD"));
    m_handle = Load(language);
    ASSERT_EQ(m_handle.GetError(), 0) << CapturedMessages();
  }
  CMorphology& Morphology() { return *m_handle.GetMorphology(); }

  // The sub-forms 1 .. SubFormCount of one form, in UTF-8, separated by
  // blanks: "-" for a form that is not found, '_' for a blank inside one.
  std::string FormsOf(const char* lemma, uint8_t partOfSpeech, uint8_t inflectionClass,
                      uint8_t form) {
    std::string result;
    const uint8_t subForms = Morphology().SubFormCount(partOfSpeech, form);
    for (uint8_t s = 1; s <= subForms; ++s) {
      SGenerated generated =
          Generate(Morphology(), Ansi(lemma).c_str(), partOfSpeech, inflectionClass, form, s);
      std::string text = generated.found ? Utf8(generated.word) : "-";
      for (char& c : text) {
        if (c == ' ')
          c = '_';
      }
      if (!result.empty())
        result += ' ';
      result += text;
    }
    return result;
  }

  // Compares every form of the lemma with the expected texts, one per form
  // from form 1, separated by '|'; forms past the last one given must not
  // be found.
  void ExpectForms(const char* lemma, uint8_t partOfSpeech, uint8_t inflectionClass,
                   const std::string& expected) {
    const uint8_t forms = Morphology().FormCount(partOfSpeech);
    ASSERT_GT(forms, 0) << lemma;
    size_t at = 0;
    for (uint8_t f = 1; f <= forms; ++f) {
      std::string want;
      if (at != std::string::npos && at <= expected.size()) {
        size_t bar = expected.find('|', at);
        want = expected.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
        at = bar == std::string::npos ? std::string::npos : bar + 1;
        while (!want.empty() && want.front() == ' ')
          want.erase(0, 1);
        while (!want.empty() && want.back() == ' ')
          want.pop_back();
      }
      if (want.empty()) {
        const uint8_t subForms = Morphology().SubFormCount(partOfSpeech, f);
        for (uint8_t s = 1; s <= subForms; ++s)
          want += s == 1 ? "-" : " -";
      }
      EXPECT_EQ(FormsOf(lemma, partOfSpeech, inflectionClass, f), want)
          << lemma << " (class " << int{inflectionClass} << "), form " << int{f};
    }
  }

  CMorphologyRef m_handle;
};
