// A device tree for the record-dictionary tests: the engine's file system
// on a temporary folder, entry lists made in the test, and record
// dictionaries written from writer source text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/LanguageNumbers.h"
#include "engine/lexicon/CompressedDictWriter.h"
#include "engine/lexicon/RecordDictWriter.h"
#include "engine/lexicon/RecordDictionary.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/EntryListRef.h"
#include "tests/engine/lexicon/DictFileTestTree.h"

inline CDictEntryRef MakeEntry(const std::string& headword, const std::string& translation,
                               uint8_t partOfSpeech = 1) {
  CDictEntryRef entry;
  entry.CreateWith(CPoolString(headword.c_str()), partOfSpeech, 0, CFeatureSet(0), CAttrBitSet(),
                   CPoolString(translation.c_str()), CPoolString(), CPoolString());
  return entry;
}

// A list of (headword, translation) entries.
inline CTranslationRef MakeList(std::initializer_list<std::pair<std::string, std::string>> entries,
                                int32_t language = kLanguageEnglish) {
  CTranslationRef list(1, language, kLanguageSpanish);
  for (const auto& [headword, translation] : entries)
    list.AddEntry(MakeEntry(headword, translation));
  return list;
}

// The translations of a list's entries, in order.
inline std::vector<std::string> TranslationsOf(const CLexEntryRef& entries) {
  std::vector<std::string> texts;
  for (uint32_t i = 0; i < entries.GetCount(); ++i)
    texts.push_back(entries.GetEntry(i).GetBaseText().GetText());
  return texts;
}

class RecordDictTestTree : public DictFileTestTree {
protected:
  static CPoolString DataPath(const std::string& name) {
    return CPoolString((std::string(kDataFolder) + name).c_str());
  }

  // Writes "<data folder><name>.CDS" from writer source.
  void WriteRecordDictionary(const std::string& name, const std::string& source,
                             bool journal = false) {
    CCompressedDictWriter writer;
    ASSERT_TRUE(writer.AddSource(source)) << writer.GetErrorLine() << ": " << writer.GetMessage();
    std::string message;
    ASSERT_TRUE(
        CRecordDictWriter::Write(writer, DataPath(name), kLanguageSpanish, journal, message))
        << message;
  }

  CRecordDictionary* OpenRecord(const std::string& name,
                                int32_t mode = CRecordDictionary::kOpenOrDataFolder,
                                int32_t language = kLanguageEnglish) {
    return NewObject<CRecordDictionary>(language, kLanguageSpanish, DataPath(name), mode,
                                        CPoolString("Customization"));
  }
};
