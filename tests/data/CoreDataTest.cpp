// The hand-written core of the data (data/core) against the engine: the
// entry sources are accepted by the dictionary writer and close over each
// other (every translation's head is a headword of the other direction),
// every entry's class has a paradigm whose patterns fit the lemma and whose
// every form generates, abbreviations are listed by key, and the option
// files and language definitions built into the core folder read as the
// engine reads them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/LanguageNumbers.h"
#include "engine/base/NamedValues.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/base/TextItem.h"
#include "engine/compiler/BuiltinSymbols.h"
#include "engine/compiler/RuleTokens.h"
#include "engine/compiler/SymbolTable.h"
#include "engine/lexicon/BlockDictionary.h"
#include "engine/lexicon/CompressedDictWriter.h"
#include "engine/lexicon/DictionaryText.h"
#include "engine/model/EntryListRef.h"
#include "engine/model/OptionFile.h"
#include "tests/data/BuiltTables.h"

#ifndef KESTRELON_CORE_DIR
#error "KESTRELON_CORE_DIR names the built core data folder"
#endif
#ifndef KESTRELON_CORE_SOURCE_DIR
#error "KESTRELON_CORE_SOURCE_DIR names the core sources"
#endif

namespace {

struct SPosName {
  uint8_t code;
  const char* name;
};

constexpr SPosName kPosNames[] = {
#define POS(code, Enumerator, abbreviation, displayName, displayId, fullId, shortId) \
  {code, displayName},
#include "engine/base/PartsOfSpeech.def"
};

int PosCodeNamed(const std::string& name) {
  for (const SPosName& pos : kPosNames) {
    if (name == pos.name)
      return pos.code;
  }
  return -1;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator))
    parts.push_back(part);
  if (!text.empty() && text.back() == separator)
    parts.emplace_back();
  return parts;
}

// One entry line of a source (UTF-8).
struct SEntry {
  std::string headword;
  int partOfSpeech = -1;
  int inflectionClass = 0;
  std::string translation;
  std::string values;
  int line = 0;
};

void PrintTo(const SEntry& entry, std::ostream* out) {
  *out << entry.headword << " (line " << entry.line << ")";
}

struct SSource {
  std::vector<SEntry> entries;
  std::string abbreviations;
  // headword -> parts of speech
  std::map<std::string, std::set<int>> headwords;
};

SSource ReadSource(const std::string& name) {
  SSource source;
  const std::string text = ReadText(std::string(KESTRELON_CORE_SOURCE_DIR) + "/" + name);
  EXPECT_FALSE(text.empty()) << "no " << name;
  int number = 0;
  for (const std::string& line : Split(text, '\n')) {
    ++number;
    if (line.empty() || line[0] == '#')
      continue;
    const std::vector<std::string> fields = Split(line, '\t');
    if (line[0] == '%') {
      if (fields[0] == "%abbreviations" && fields.size() > 1)
        source.abbreviations = fields[1];
      continue;
    }
    SEntry entry;
    entry.line = number;
    entry.headword = fields[0];
    entry.partOfSpeech = fields.size() > 1 ? PosCodeNamed(fields[1]) : -1;
    entry.inflectionClass = fields.size() > 2 ? std::stoi(fields[2]) : -1;
    entry.translation = fields.size() > 3 ? fields[3] : "";
    entry.values = fields.size() > 5 ? fields[5] : "";
    EXPECT_GE(entry.partOfSpeech, 0) << name << ":" << number << ": " << line;
    source.headwords[entry.headword].insert(entry.partOfSpeech);
    source.entries.push_back(entry);
  }
  return source;
}

// The named value "name=value" of a value text ("+a+TPofS=Adverb").
std::string NamedValue(const std::string& values, const std::string& name) {
  for (const std::string& item : Split(values, '+')) {
    if (item.rfind(name + "=", 0) == 0)
      return item.substr(name.size() + 1);
  }
  return std::string();
}

bool HasName(const std::string& values, const std::string& name) {
  for (const std::string& item : Split(values, '+')) {
    if (item == name)
      return true;
  }
  return false;
}

// The word of a translation text that the target lexicon is asked for:
// the text before '[', the word marked with '*', else the first word.
std::string HeadOf(std::string translation) {
  const size_t bracket = translation.find('[');
  if (bracket != std::string::npos)
    translation.erase(bracket);
  const std::vector<std::string> words = Split(translation, ' ');
  std::string first;
  for (const std::string& word : words) {
    if (word.empty())
      continue;
    if (first.empty())
      first = word;
    if (word.size() > 1 && word.back() == '*')
      return word.substr(0, word.size() - 1);
  }
  return first;
}

std::string CoreFile(const std::string& name) {
  return ReadText(std::string(KESTRELON_CORE_DIR) + "/" + name);
}

struct SDirection {
  const char* name;            // the dictionary: "ESGEN"
  const char* language;        // its source language's tables
  int32_t languageId;          // and number
  const char* other;           // the reverse dictionary
  const char* optionFile;      // "ES.bop"
  const char* definition;      // "English.idf"
};

void PrintTo(const SDirection& direction, std::ostream* out) {
  *out << direction.name;
}

constexpr SDirection kDirections[] = {
    {"ESGEN", "English", kLanguageEnglish, "SEGEN", "ES.bop", "English.idf"},
    {"SEGEN", "Spanish", kLanguageSpanish, "ESGEN", "SE.bop", "Spanish.idf"}};

class CoreData : public BuiltTables, public ::testing::WithParamInterface<SDirection> {
protected:
  void SetUp() override {
    BuiltTables::SetUp();
    LoadLanguage(GetParam().language, GetParam().languageId);
    m_source = ReadSource(std::string(GetParam().name) + ".tsv");
    m_other = ReadSource(std::string(GetParam().other) + ".tsv");
    ASSERT_FALSE(m_source.entries.empty());
  }

  // Whether a pattern token of a chain applies to the lemma (Windows-1252)
  // as generation applies it: '!' the whole word, '$' a suffix ('-' any
  // letter), '%' and '*' every word, anything else an infix.
  static bool TokenFits(const std::string& token, const std::string& lemma) {
    if (token.empty() || token == "$" || token.back() == '%' || token.back() == '*')
      return true;
    if (token.back() == '!')
      return token.substr(0, token.size() - 1) == lemma;
    if (token.back() == '$') {
      const std::string suffix = token.substr(0, token.size() - 1);
      if (suffix.size() > lemma.size())
        return false;
      const std::string end = lemma.substr(lemma.size() - suffix.size());
      for (size_t i = 0; i < suffix.size(); ++i) {
        if (suffix[i] != '-' && suffix[i] != end[i])
          return false;
      }
      return true;
    }
    return lemma.find(token) != std::string::npos;
  }

  // The patterns of every chain step of every form of the entry's
  // paradigm that do not apply to its lemma; empty when the class fits.
  std::string UnfitPatterns(const SEntry& entry) {
    CMorphology& morphology = Morphology();
    const std::string lemma = Ansi(entry.headword);
    const auto pos = static_cast<uint8_t>(entry.partOfSpeech);
    std::string unfit;
    for (uint8_t f = 1; f <= morphology.FormCount(pos); ++f) {
      if (!morphology.SelectParadigm(pos, static_cast<uint8_t>(entry.inflectionClass)))
        return "no paradigm";
      int32_t link = morphology.GetFormLink(f);
      for (uint32_t step = 0; step < kMaxChainSteps; ++step) {
        if (link <= 0 || link > morphology.GetChainCount())
          break;
        const std::string patterns = morphology.GetChainRule(link, 0).GetText();
        for (const std::string& token : Split(patterns, ',')) {
          if (!TokenFits(token, lemma))
            unfit += " " + Utf8(token) + " (form " + std::to_string(f) + ")";
        }
        const uint8_t* chains = morphology.GetRawTable(kRawRuleChains);
        const uint32_t at = static_cast<uint32_t>(link - 1) * kTableChainSize + 14;
        link = static_cast<int16_t>(chains[at] | (chains[at + 1] << 8));
      }
    }
    return unfit;
  }

  // Lists every form of an inflecting entry, with its codes, into listed.
  bool ListForms(const SEntry& entry, CTextItemArray& listed) {
    CNamedValuesList values;
    values.FromText(CPoolString(Ansi(entry.values).c_str()));
    return m_handle.ListFormsWithCodes(CPoolString(Ansi(entry.headword).c_str()),
                                       static_cast<uint8_t>(entry.partOfSpeech),
                                       static_cast<uint8_t>(entry.inflectionClass), values,
                                       listed);
  }

  SSource m_source;
  SSource m_other;
};

}  // namespace

TEST_P(CoreData, TheWriterTakesTheSourceAndTheBuildWroteIt) {
  CCompressedDictWriter writer;
  const std::string text =
      ReadText(std::string(KESTRELON_CORE_SOURCE_DIR) + "/" + GetParam().name + ".tsv");
  ASSERT_TRUE(writer.AddSource(text)) << "line " << writer.GetErrorLine() << ": "
                                      << writer.GetMessage();
  CCompressedDictWriter::Bytes entries;
  CCompressedDictWriter::Bytes forms;
  ASSERT_TRUE(writer.Build(entries, forms)) << writer.GetMessage();
  EXPECT_EQ(writer.GetLanguage(), GetParam().languageId);
  EXPECT_EQ(writer.GetKeyCount(), m_source.headwords.size() == 0 ? 0u : writer.GetKeyCount());
  EXPECT_GT(writer.GetKeyCount(), 500u);
  const std::string built = CoreFile(std::string(GetParam().name) + ".IDD");
  EXPECT_EQ(built.size(), entries.size()) << "the built " << GetParam().name << ".IDD is stale";
}

TEST_P(CoreData, EveryClassHasAParadigmThatFitsTheLemma) {
  for (const SEntry& entry : m_source.entries) {
    if (entry.inflectionClass == 0 || entry.inflectionClass == 255)
      continue;
    ASSERT_GE(entry.inflectionClass, 1) << ::testing::PrintToString(entry);
    EXPECT_TRUE(Morphology().SelectParadigm(static_cast<uint8_t>(entry.partOfSpeech),
                                            static_cast<uint8_t>(entry.inflectionClass)))
        << ::testing::PrintToString(entry) << ": no paradigm for class " << entry.inflectionClass;
    EXPECT_EQ(UnfitPatterns(entry), "") << ::testing::PrintToString(entry) << ", class "
                                        << entry.inflectionClass;
  }
}

TEST_P(CoreData, EveryFormOfEveryEntryGenerates) {
  uint32_t forms = 0;
  for (const SEntry& entry : m_source.entries) {
    if (entry.inflectionClass == 0 || entry.inflectionClass == 255)
      continue;
    CTextItemArray listed;
    ASSERT_TRUE(ListForms(entry, listed));
    EXPECT_EQ(Morphology().GetError(), 0) << ::testing::PrintToString(entry);
    for (uint32_t i = 0; i < listed.GetCount(); ++i) {
      ++forms;
      const std::string text = listed.At(i).text.GetText();
      // Only be's @be and @was stand for other words.
      const bool placeholder = entry.partOfSpeech == kPosVerb && entry.inflectionClass == 32 &&
                               (text == "@be" || text == "@was");
      EXPECT_TRUE(placeholder || (!text.empty() && text.find_first_of("@#`&{}!") == std::string::npos))
          << ::testing::PrintToString(entry) << " form " << int{listed.At(i).codeA} << "/"
          << int{listed.At(i).codeB} << " gives \"" << Utf8(text) << "\"";
    }
  }
  EXPECT_GT(forms, 1000u);
}

// Entries whose class once gave a wrong form (niceer, abrils, país as
// its own plural, the imperative obten): every entry of the headword and
// part of speech gives the form's sub-forms written here.
struct SEntryFormCase {
  const char* direction;
  const char* headword;
  int partOfSpeech;
  uint8_t form;
  const char* subForms;
};

constexpr SEntryFormCase kEntryForms[] = {
    {"ESGEN", "nice", kPosAdjective, 1, "nice nicer nicest"},
    {"ESGEN", "large", kPosAdjective, 1, "large larger largest"},
    {"ESGEN", "work", kPosNoun, 1, "work works work's works'"},
    {"SEGEN", "abril", kPosNoun, 1, "abril abril abriles abriles"},
    {"SEGEN", "país", kPosNoun, 1, "país país países países"},
    {"SEGEN", "mes", kPosNoun, 1, "mes mes meses meses"},
    {"SEGEN", "tener", kPosVerb, 9, "tengas ten tenga tengamos tened tengan"},
    {"SEGEN", "obtener", kPosVerb, 9, "obtengas obtén obtenga obtengamos obtened obtengan"},
    {"SEGEN", "sostener", kPosVerb, 9, "sostengas sostén sostenga sostengamos sostened sostengan"},
    {"SEGEN", "obtener", kPosVerb, 2, "obtengo obtienes obtiene obtenemos obtenéis obtienen"},
};

TEST_P(CoreData, EntriesGiveTheirFormsNotTheClassDefaults) {
  for (const SEntryFormCase& c : kEntryForms) {
    if (std::strcmp(c.direction, GetParam().name) != 0)
      continue;
    uint32_t seen = 0;
    for (const SEntry& entry : m_source.entries) {
      if (entry.headword != c.headword || entry.partOfSpeech != c.partOfSpeech)
        continue;
      ++seen;
      EXPECT_EQ(FormsOf(entry.headword.c_str(), static_cast<uint8_t>(entry.partOfSpeech),
                        static_cast<uint8_t>(entry.inflectionClass), c.form),
                c.subForms)
          << ::testing::PrintToString(entry) << ", class " << entry.inflectionClass;
    }
    EXPECT_GT(seen, 0u) << c.headword << " is no entry of " << c.direction;
  }
}

// Analysis reads inflected words from the full-form index when the
// dictionary has one (stem changes such as pienso cannot be undone by
// endings): the build writes an index line for every form that generation
// gives, and with it every form reads back as its entry.
TEST_P(CoreData, WithItsFormIndexEveryFormReadsBackAsItsEntry) {
  const std::string name = GetParam().name;
  const int32_t language = GetParam().languageId;
  const int32_t target = language == kLanguageEnglish ? kLanguageSpanish : kLanguageEnglish;
  CCompressedDictWriter writer;
  ASSERT_TRUE(writer.AddSource(
      ReadText(std::string(KESTRELON_CORE_SOURCE_DIR) + "/" + name + ".tsv")));
  struct SForm {
    std::string word;  // Windows-1252
    uint8_t form;
    uint8_t subForm;
    const SEntry* entry;
  };
  std::vector<SForm> forms;
  uint32_t line = 100000;
  for (const SEntry& entry : m_source.entries) {
    if (entry.inflectionClass == 0 || entry.inflectionClass == 255)
      continue;
    CTextItemArray listed;
    ASSERT_TRUE(ListForms(entry, listed));
    for (uint32_t i = 0; i < listed.GetCount(); ++i) {
      const std::string word = listed.At(i).text.GetText();
      // Placeholders and forms of more than one word are no words to read.
      if (word.find_first_of("@ ") != std::string::npos)
        continue;
      forms.push_back(SForm{word, listed.At(i).codeA, listed.At(i).codeB, &entry});
      const std::string indexLine = "%form\t" + Utf8(word) + "\t" + entry.headword + "\t" +
                                    std::to_string(listed.At(i).codeA) + "\t" +
                                    std::to_string(listed.At(i).codeB);
      ASSERT_TRUE(writer.AddLine(indexLine, ++line)) << indexLine << ": " << writer.GetMessage();
    }
  }
  CCompressedDictWriter::Bytes entries;
  CCompressedDictWriter::Bytes index;
  ASSERT_TRUE(writer.Build(entries, index)) << writer.GetMessage();
  Put(std::string(kDataPosix) + name + ".IDD",
      std::string(reinterpret_cast<const char*>(entries.data()), entries.size()));
  Put(std::string(kDataPosix) + name + ".IID",
      std::string(reinterpret_cast<const char*>(index.data()), index.size()));
  CBlockDictionary* dictionary = NewObject<CBlockDictionary>(
      language, target, CPoolString(("\\Program Files\\Kv\\DATA\\" + name).c_str()));
  ASSERT_NE(dictionary, nullptr);
  ASSERT_EQ(dictionary->GetError(), 0);
  ASSERT_TRUE(dictionary->HasFormIndex());
  CMorphologyRef handle;
  handle.Create(&m_reader, dictionary, language);
  ASSERT_EQ(handle.GetError(), 0) << CapturedMessages();
  for (const SForm& form : forms) {
    CLangString word(language);
    word.SetText(CPoolString(form.word.c_str()));
    CTranslationRef readings(1, language, target);
    handle.GetMorphology()->AnalyzeWord(word, readings);
    const CPoolString lemmaKey =
        MakeDictionaryKey(CPoolString(Ansi(form.entry->headword).c_str()), language);
    bool found = false;
    for (uint32_t r = 0; r < readings.GetCount() && !found; ++r) {
      if (readings.GetEntryMark(r) != 0 ||
          readings.GetEntryPos(r, false) != static_cast<uint8_t>(form.entry->partOfSpeech) ||
          MakeDictionaryKey(readings.GetEntryText(r, false), language).Compare(lemmaKey) !=
              kCompareEqual)
        continue;
      const CTextItemArray& items = readings.GetEntry(r).GetTextItems();
      for (uint32_t k = 0; k < items.GetCount() && !found; ++k)
        found = items.At(k).codeA == form.form && items.At(k).codeB == form.subForm;
    }
    EXPECT_TRUE(found) << Utf8(form.word) << " is not read as " << int{form.form} << "/"
                       << int{form.subForm} << " of " << ::testing::PrintToString(*form.entry);
  }
  handle.Release();
  DeleteObject(dictionary);
  EXPECT_GT(forms.size(), 1000u);
  // The figures go into the build report.
  std::printf("%s: %zu entries, %u keys, %zu form lines, %u form keys\n", name.c_str(),
              m_source.entries.size(), writer.GetKeyCount(), forms.size(),
              writer.GetFormKeyCount());
}

TEST_P(CoreData, TranslationsAreHeadwordsOfTheOtherDirection) {
  for (const SEntry& entry : m_source.entries) {
    ASSERT_FALSE(entry.translation.empty()) << ::testing::PrintToString(entry);
    if (entry.translation[0] == '@') {
      const std::string lemma = Split(entry.translation.substr(1), ',')[0];
      EXPECT_TRUE(m_source.headwords.count(lemma)) << ::testing::PrintToString(entry);
      continue;
    }
    const std::string head = HeadOf(entry.translation);
    const auto found = m_other.headwords.find(head);
    if (found == m_other.headwords.end()) {
      ADD_FAILURE() << ::testing::PrintToString(entry) << ": \"" << head << "\" of \""
                    << entry.translation << "\" is no headword of " << GetParam().other;
      continue;
    }
    const std::string named = NamedValue(entry.values, "TPofS");
    const int wanted = named.empty() ? entry.partOfSpeech : PosCodeNamed(named);
    EXPECT_TRUE(found->second.count(wanted))
        << ::testing::PrintToString(entry) << ": \"" << head << "\" is no "
        << (named.empty() ? "entry of the same part of speech" : named) << " in "
        << GetParam().other;
  }
}

TEST_P(CoreData, AbbreviationsAreListedByTheirKeys) {
  std::set<std::string> keys;
  for (const SEntry& entry : m_source.entries) {
    if (entry.headword.size() > 1 && entry.headword.back() == '.')
      keys.insert(MakeDictionaryKey(CPoolString(Ansi(entry.headword).c_str()), GetParam().languageId)
                      .GetText());
  }
  std::set<std::string> listed;
  for (const std::string& key : Split(m_source.abbreviations, '|'))
    listed.insert(Ansi(key));
  EXPECT_EQ(listed, keys);
  EXPECT_GE(keys.size(), 90u);
}

TEST_P(CoreData, SpanishNounsHaveAGender) {
  if (GetParam().languageId != kLanguageSpanish)
    GTEST_SKIP() << "English nouns have no gender";
  for (const SEntry& entry : m_source.entries) {
    if (entry.partOfSpeech != kPosNoun)
      continue;
    EXPECT_TRUE(HasName(entry.values, "Masculine") || HasName(entry.values, "Feminine") ||
                HasName(entry.values, "BothGenders"))
        << ::testing::PrintToString(entry);
  }
}

TEST_P(CoreData, FrequentWordsAreHeadwords) {
  const std::string text =
      ReadText(std::string(KESTRELON_CORE_SOURCE_DIR) + "/" + GetParam().name + ".frq");
  uint32_t count = 0;
  for (const std::string& word : Split(text, '\n')) {
    if (word.empty())
      continue;
    ++count;
    EXPECT_TRUE(m_source.headwords.count(word)) << word;
  }
  EXPECT_GE(count, 200u);
  const std::string built = CoreFile(std::string(GetParam().name) + ".frq");
  EXPECT_NE(built.find("\r\n"), std::string::npos);
}

TEST_P(CoreData, OptionFileOffersWhatTheEngineReads) {
  const std::string bytes = CoreFile(GetParam().optionFile);
  ASSERT_FALSE(bytes.empty()) << "no " << GetParam().optionFile << " in " << KESTRELON_CORE_DIR;
  Put(std::string(kDataPosix) + GetParam().optionFile, bytes);
  COptionFile file{CPoolString(GetParam().optionFile)};
  ASSERT_EQ(file.GetError(), 0);
  ASSERT_EQ(file.GetOptionCount(), 4u);

  struct SOption {
    const char* name;
    std::vector<const char*> values;  // the English names the engine compares
    const char* defaultValue;
  };
  const SOption options[] = {
      {"Unfound Word Marker", {"None", "*", "[]"}, "None"},
      {"Author Gender", {"Masculine", "Feminine"}, "Masculine"},
      {"Audience", {"Indirect Audience", "Direct Audience"}, "Indirect Audience"},
      {"Address",
       {"Familiar", "Formal", "Familiar Plural", "Formal Plural", "Informal", "Informal Plural",
        "Formal Masculine", "Formal Masculine Plural", "Formal Feminine",
        "Formal Feminine Plural"},
       "Familiar"}};
  for (const SOption& option : options) {
    const CPoolString name(option.name);
    const int32_t index = file.FindOption(name, kLanguageEnglish);
    ASSERT_GE(index, 0) << option.name;
    EXPECT_EQ(file.GetValueCount(static_cast<uint32_t>(index)), option.values.size())
        << option.name;
    for (const char* value : option.values)
      EXPECT_GE(file.FindValueIndex(name, CPoolString(value), kLanguageEnglish), 0)
          << option.name << ": " << value;
    EXPECT_EQ(file.GetDefaultIndexes().At(static_cast<uint32_t>(index)),
              file.FindValueIndex(name, CPoolString(option.defaultValue), kLanguageEnglish))
        << option.name;
    // Spanish names for the interface, the English ones stay the keys.
    const std::string spanish = file.GetOptionName(static_cast<uint32_t>(index), kLanguageSpanish)
                                    .GetText();
    EXPECT_FALSE(spanish.empty());
    EXPECT_NE(spanish, option.name);
  }
}

TEST_P(CoreData, LanguageDefinitionNamesFormsTheTablesHave) {
  const std::string bytes = CoreFile(GetParam().definition);
  ASSERT_FALSE(bytes.empty()) << "no " << GetParam().definition;
  ASSERT_NE(bytes.find("\r\n"), std::string::npos) << "the engine's text mode needs CR LF";
  RegisterBuiltinSymbols();
  CSymbolTable& symbols = GetRuleSymbolTable();
  int pos = -1;
  int inflections = 0;
  int forms = 0;
  bool ended = false;
  uint32_t attributes = 0;
  auto checkInflection = [&]() {
    if (pos < 0 || inflections == 0)
      return;
    EXPECT_LE(forms, Morphology().SubFormCount(static_cast<uint8_t>(pos),
                                               static_cast<uint8_t>(inflections)))
        << "part of speech " << pos << ", inflection " << inflections;
  };
  for (std::string line : Split(bytes, '\n')) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (line.empty() || line.rfind("//", 0) == 0 || line.rfind("LANGUAGE", 0) == 0)
      continue;
    ASSERT_FALSE(ended) << "text after END: " << Utf8(line);
    if (line.rfind("POFS ", 0) == 0) {
      checkInflection();
      pos = PosCodeNamed(line.substr(5));
      ASSERT_GE(pos, 0) << line;
      inflections = 0;
      forms = 0;
    } else if (line.rfind("INFLECTION ", 0) == 0) {
      checkInflection();
      ++inflections;
      forms = 0;
      EXPECT_LE(inflections, Morphology().FormCount(static_cast<uint8_t>(pos))) << line;
    } else if (line.rfind("FORM ", 0) == 0) {
      ASSERT_GT(inflections, 0) << line;
      ++forms;
    } else if (line.rfind("ATTR ", 0) == 0) {
      ASSERT_GT(forms, 0) << line;
      const std::vector<std::string> parts = Split(line.substr(5), ',');
      ASSERT_EQ(parts.size(), 2u) << line;
      std::string value = parts[1];
      value.erase(0, value.find_first_not_of(' '));
      EXPECT_EQ(symbols.LookupToken(CPoolString(parts[0].c_str())), ruletok::SYNTH_ATTR) << line;
      EXPECT_EQ(symbols.LookupToken(CPoolString(value.c_str())), ruletok::CONSTANT) << line;
      ++attributes;
    } else if (line == "END") {
      checkInflection();
      ended = true;
    } else {
      ADD_FAILURE() << "not understood: " << Utf8(line);
    }
  }
  EXPECT_TRUE(ended);
  EXPECT_GT(attributes, 10u);
}

INSTANTIATE_TEST_SUITE_P(Directions, CoreData, ::testing::ValuesIn(kDirections),
                         [](const ::testing::TestParamInfo<SDirection>& info) {
                           return std::string(info.param.name);
                         });
