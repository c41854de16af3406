// Costs of a user-dictionary look-up: CRecordDictionary::Lookup of a word in
// the store, of a word answered by the frequent-word cache, and of an
// absent word, in a record dictionary of 1,000 keys written by the
// record-dictionary writer; and CRecordDictionary::StoreEntry of a key
// that exists, with and without the journal.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/base/EngineAlloc.h"
#include "engine/base/FileSystem.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/lexicon/CompressedDictWriter.h"
#include "engine/lexicon/RecordDictWriter.h"
#include "engine/lexicon/RecordDictionary.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/EntryListRef.h"
#include "platform/FileSystemRoot.h"

namespace {

constexpr int kKeys = 1000;
constexpr int kFrequent = 200;

std::string WordOf(int i) {
  static const char* const kStems[] = {"anti", "bio", "con", "de", "ex", "fore", "geo", "hyper"};
  std::string word = kStems[i % 8];
  for (int n = i / 8 + 1; n > 0; n /= 26)
    word.push_back(static_cast<char>('a' + n % 26));
  return word;
}

// The device tree of the run: a temporary folder, removed at exit.
class CBenchTree {
public:
  CBenchTree() {
    m_folder = std::filesystem::temp_directory_path() /
               ("krbench" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(m_folder);
    SetFileSystemRoot(m_folder.c_str());
    FileSystemStart("\\");
  }
  ~CBenchTree() {
    FileSystemShutdown();
    SetFileSystemRoot(nullptr);
    std::filesystem::remove_all(m_folder);
  }
  const std::filesystem::path& Folder() const { return m_folder; }

private:
  std::filesystem::path m_folder;
};

CBenchTree& Tree() {
  static CBenchTree tree;
  return tree;
}

class CRecordFixture {
public:
  CRecordFixture(const char* name, bool journal) {
    const std::filesystem::path& folder = Tree().Folder();
    const CPoolString path = CPoolString("\\") + name;
    std::string source;
    for (int i = 0; i < kKeys; ++i)
      source += WordOf(i) + "\tNoun\t1\tt" + WordOf(i) + "\t0\t+gender=m\tnote\n";
    CCompressedDictWriter writer;
    std::string message;
    if (!writer.AddSource(source) ||
        !CRecordDictWriter::Write(writer, path, kLanguageSpanish, journal, message))
      std::abort();
    std::ofstream frequent(folder / (std::string(name) + ".frq"));
    for (int i = 0; i < kFrequent; ++i)
      frequent << WordOf(i) << "\n";
    frequent.close();
    m_dictionary =
        NewObject<CRecordDictionary>(kLanguageEnglish, kLanguageSpanish, path, 0, CPoolString());
    if (m_dictionary == nullptr || m_dictionary->GetError() != 0 ||
        m_dictionary->GetFrequentCount() != kFrequent)
      std::abort();
    std::mt19937 random(7);
    for (int i = 0; i < 500; ++i) {
      m_stored.push_back(
          CPoolString(WordOf(kFrequent + static_cast<int>(random() % (kKeys - kFrequent))).c_str())
              .Upper());
      m_cached.push_back(
          CPoolString(WordOf(static_cast<int>(random() % kFrequent)).c_str()).Upper());
      m_absent.push_back(
          CPoolString((WordOf(static_cast<int>(random() % kKeys)) + "9").c_str()).Upper());
    }
  }
  ~CRecordFixture() { DeleteObject(m_dictionary); }

  CRecordDictionary* m_dictionary = nullptr;
  std::vector<CPoolString> m_stored;
  std::vector<CPoolString> m_cached;
  std::vector<CPoolString> m_absent;
};

// One dictionary for every look-up run: writing it is the slow part.
CRecordFixture& LookupFixture() {
  static CRecordFixture fixture("ENUSER", false);
  return fixture;
}

void Lookups(benchmark::State& state, const std::vector<CPoolString> CRecordFixture::*words) {
  CRecordFixture& fixture = LookupFixture();
  CTranslationRef entries(1, kLanguageEnglish, kLanguageSpanish);
  size_t i = 0;
  const std::vector<CPoolString>& list = fixture.*words;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fixture.m_dictionary->Lookup(list[i], entries));
    i = (i + 1) % list.size();
  }
}

void BM_RecordLookupStored(benchmark::State& state) {
  Lookups(state, &CRecordFixture::m_stored);
}
void BM_RecordLookupCached(benchmark::State& state) {
  Lookups(state, &CRecordFixture::m_cached);
}
void BM_RecordLookupAbsent(benchmark::State& state) {
  Lookups(state, &CRecordFixture::m_absent);
}

void BM_RecordStoreReplacing(benchmark::State& state) {
  static CRecordFixture plain("ENPLAIN", false);
  static CRecordFixture journaled("ENJOUR", true);
  CRecordFixture& fixture = state.range(0) != 0 ? journaled : plain;
  size_t i = 0;
  for (auto _ : state) {
    CTranslationRef entries(1, kLanguageEnglish, kLanguageSpanish);
    CDictEntryRef entry;
    const CPoolString word = fixture.m_stored[i].Lower();
    entry.CreateWith(word, 1, 0, CFeatureSet(0), CAttrBitSet(), "changed", CPoolString(),
                     CPoolString());
    entries.AddEntry(entry);
    if (!fixture.m_dictionary->StoreEntry(entries))
      std::abort();
    i = (i + 1) % fixture.m_stored.size();
  }
}

}  // namespace

BENCHMARK(BM_RecordLookupStored);
BENCHMARK(BM_RecordLookupCached);
BENCHMARK(BM_RecordLookupAbsent);
BENCHMARK(BM_RecordStoreReplacing)->Arg(0)->Arg(1);
