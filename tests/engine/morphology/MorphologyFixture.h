// Test tables of the morphology tests: small paradigm sources of Spanish
// and English, a device tree whose data folder holds the written tables,
// and a capture of the engine's messages.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/base/BlockDyn.h"
#include "engine/base/Diagnostics.h"
#include "engine/base/EngineAlloc.h"
#include "engine/model/EntryRef.h"
#include "engine/morphology/Morphology.h"
#include "engine/morphology/TableFile.h"
#include "engine/morphology/TableWriter.h"
#include "tests/engine/base/FileTestTree.h"
#include "tests/engine/morphology/RegularVerbForms.h"

// The Spanish test tables around the regular verbs.
inline constexpr char kSpanishHead[] = R"(// Spanish test tables
language Spanish
names Verb Participles|Present|Preterite|Imperfect|Future|Conditional|Subjunctive|Past subjunctive|Imperative|Infinitive
names Noun Forms
paradigm Unknown 1

paradigm Verb 1
features 1:31 2:63
)";

inline constexpr char kSpanishOtherParadigms[] = R"(
// pensar: the stem vowel becomes ie where it is stressed.
paradigm Verb 4
form 2
step e,ar$ ; ie,o ; ie,as ; ie,a ; ; ; ie,an
step ar$ ; ; ; ; amos ; áis
form 7
step e,ar$ ; ie,e ; ie,es ; ie,e ; ; ; ie,en
step ar$ ; ; ; ; emos ; éis

paradigm Verb 5
form 1
step ! ; siendo ; sido ; ! ; ! ; !
form 2
step ! ; soy ; eres ; es ; somos ; sois ; son
form 3
step ! ; fui ; fuiste ; fue ; fuimos ; fuisteis ; fueron
form 4
step ! ; era ; eras ; era ; éramos ; erais ; eran
form 7
step ! ; sea ; seas ; sea ; seamos ; seáis ; sean

paradigm Verb 6
form 1
step ! ; yendo ; ido ; ! ; ! ; !
form 2
step ! ; voy ; vas ; va ; vamos ; vais ; van
form 3
step ! ; fui ; fuiste ; fue ; fuimos ; fuisteis ; fueron
form 4
step ! ; iba ; ibas ; iba ; íbamos ; ibais ; iban

paradigm Noun 1
form 1
step $ ; ; ; s
paradigm Noun 2
form 1
step z$ ; ; ; ces
paradigm Noun 3
form 1
step $ ; ; ; `es

paradigm Adjective 1
form 1
step o$ ; ; a ; os ; as
)";

// Regular -ar, -er and -ir verbs (classes 1-3), pensar (4), ser (5), ir
// (6); nouns casa (1), luz (2), joven (3); the adjective blanco (1).
inline constexpr auto kSpanishSourceText =
    JoinTexts(kSpanishHead, kArVerbForms, "\nparadigm Verb 2\n", kErVerbForms,
              "\nparadigm Verb 3\n", kIrVerbForms, kSpanishOtherParadigms);
inline constexpr const char* kSpanishSource = kSpanishSourceText.data();

// stop (verb 1), go (41), be (32); house, child, city (nouns 1-3); big
// (adjective 2).
inline constexpr char kEnglishSource[] = R"(language English
names Verb Forms
paradigm Unknown 1
paradigm Verb 1
form 1
step $ ; ; s ; &ed ; &ed ; &ing
paradigm Verb 41
form 1
step ! ; ; ; went ; gone
step $ ; ; es ; ; ; ing
paradigm Verb 32
form 1
step ! ; ; @be ; @was ; been ; being
paradigm Noun 1
form 1
step $ ; ; s ; 's ; s'
paradigm Noun 2
form 1
step $ ; ; ren ; 's ; ren's
paradigm Noun 3
form 1
step y$ ; ; ies ; y's ; ies'
paradigm Adjective 2
form 1
step $ ; ; &er ; &est
)";

// The table file of a source; fails the test when the writer refuses.
inline std::string WriteTables(const char* source) {
  CTableWriter writer;
  CBlockDyn image;
  bool read = writer.ReadSource(source, static_cast<uint32_t>(std::strlen(source)));
  EXPECT_TRUE(read) << CTableWriter::Explain(writer.GetError()) << " at line "
                    << writer.GetErrorLine();
  if (!read || !writer.BuildImage(image)) {
    ADD_FAILURE() << "the writer refused the source";
    return std::string();
  }
  return std::string(image.GetData(), image.GetLength());
}

// Every message of the engine, each followed by '\n'.
inline std::string& CapturedMessages() {
  static std::string messages;
  return messages;
}

inline void CaptureMessage(const char* text) {
  CapturedMessages() += text;
  CapturedMessages() += '\n';
}

// The device tree with the file system started and messages captured.
class MorphologyTree : public FileTestTree {
protected:
  void SetUp() override {
    FileTestTree::SetUp();
    StartFileSystem();
    CapturedMessages().clear();
    m_previousHandler = SetMessageHandler(CaptureMessage);
  }
  void TearDown() override {
    SetMessageHandler(m_previousHandler);
    FileTestTree::TearDown();
  }

  // Puts the bytes into the data folder as the language's table file.
  void PutTables(const char* fileName, const std::string& bytes) {
    Put(std::string(kDataPosix) + fileName, bytes);
  }

  // A handle filled for the language from the data folder.
  CMorphologyRef Load(int32_t language) {
    CMorphologyRef handle;
    handle.Create(&m_reader, nullptr, language);
    return handle;
  }

  CTableFile m_reader;
  MessageHandler m_previousHandler = nullptr;
};

// The tree with the tables of one source loaded for one language; set-up
// fails the test when they do not load.
class LoadedTables : public MorphologyTree {
protected:
  // Writes the source's tables as the data folder's file and loads the
  // language from it into m_handle.
  void LoadTables(const char* fileName, const char* source, int32_t language) {
    PutTables(fileName, WriteTables(source));
    m_handle = Load(language);
    ASSERT_EQ(m_handle.GetError(), 0) << CapturedMessages();
  }
  CMorphology& Morphology() { return *m_handle.GetMorphology(); }

  CMorphologyRef m_handle;
};

// A reading of (part of speech, class) with optional attribute bits.
inline CPlainEntryRef MakeReading(uint8_t partOfSpeech, uint8_t inflectionClass,
                                  uint32_t attributes = 0) {
  CPlainEntryRef reading;
  reading.EditPosByte() = partOfSpeech;
  reading.EditFlagByte() = inflectionClass;
  reading.EditAttrBits() = CAttrBitSet(attributes);
  return reading;
}

// The form of a lemma, and whether one was found.
struct SGenerated {
  std::string word;
  bool found;
};

inline SGenerated Generate(CMorphology& morphology, const char* lemma, uint8_t partOfSpeech,
                           uint8_t inflectionClass, uint8_t form, uint8_t subForm,
                           uint32_t attributes = 0) {
  CPoolString word(lemma);
  CPoolString prefix("junk");
  bool found = true;
  morphology.GenerateForm(word, MakeReading(partOfSpeech, inflectionClass, attributes), form,
                          subForm, found, prefix);
  EXPECT_TRUE(prefix.IsEmpty());
  return SGenerated{word.GetText(), found};
}

// The Windows-1252 bytes of a UTF-8 text (Latin-1 characters only).
inline std::string Ansi(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0xC0 && i + 1 < utf8.size()) {
      out +=
          static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}
