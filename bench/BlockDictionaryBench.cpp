// Costs of a main-dictionary look-up: CBlockDictionary::Lookup of a stored
// and of an absent word in a dictionary of 30,000 keys written by the
// dictionary writer (fan-out 64, three entries under every tenth key).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/base/EngineAlloc.h"
#include "engine/base/FileSystem.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/lexicon/BlockDictionary.h"
#include "engine/lexicon/CompressedDictWriter.h"
#include "engine/model/EntryListRef.h"
#include "platform/FileSystemRoot.h"

namespace {

constexpr int kKeys = 30000;

std::string WordOf(int i) {
  // Spread over the alphabet, with shared prefixes as real words have.
  static const char* const kStems[] = {"anti",  "bio", "con", "de",   "ex",  "fore", "geo", "hyper",
                                       "inter", "mis", "non", "over", "pre", "re",   "sub", "un"};
  std::string word = kStems[i % 16];
  for (int n = i / 16 + 1; n > 0; n /= 26)
    word.push_back(static_cast<char>('a' + n % 26));
  return word;
}

class CDictionaryFixture {
public:
  CDictionaryFixture() {
    m_folder = std::filesystem::temp_directory_path() /
               ("kbench" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(m_folder);
    CCompressedDictWriter writer;
    std::string source = "%fanout\t64\n";
    for (int i = 0; i < kKeys; ++i) {
      const std::string word = WordOf(i);
      source += word + "\tNoun\t1\tt" + word + "\t0\t+gender=m\tnote\n";
      if (i % 10 == 0)
        source += word + "\tVerb\t2\tv" + word + "\n" + word + "\tAdjective\t0\ta" + word + "\n";
    }
    CCompressedDictWriter::Bytes entries;
    CCompressedDictWriter::Bytes forms;
    if (!writer.AddSource(source) || !writer.Build(entries, forms))
      std::abort();
    std::ofstream(m_folder / "ENGEN.IDD", std::ios::binary)
        .write(reinterpret_cast<const char*>(entries.data()),
               static_cast<std::streamsize>(entries.size()));
    std::ofstream(m_folder / "ENGEN.IID", std::ios::binary)
        .write(reinterpret_cast<const char*>(forms.data()),
               static_cast<std::streamsize>(forms.size()));
    SetFileSystemRoot(m_folder.c_str());
    FileSystemStart("\\");
    m_dictionary =
        NewObject<CBlockDictionary>(kLanguageEnglish, kLanguageSpanish, CPoolString("\\ENGEN"));
    if (m_dictionary == nullptr || m_dictionary->GetError() != 0 ||
        m_dictionary->GetEntryCount() != kKeys)
      std::abort();
    std::mt19937 random(7);
    for (int i = 0; i < 1000; ++i) {
      const std::string word = WordOf(static_cast<int>(random() % kKeys));
      m_present.push_back(CPoolString(word.c_str()).Upper());
      m_absent.push_back(CPoolString((word + "9").c_str()).Upper());
    }
  }
  ~CDictionaryFixture() {
    DeleteObject(m_dictionary);
    FileSystemShutdown();
    SetFileSystemRoot(nullptr);
    std::filesystem::remove_all(m_folder);
  }

  CBlockDictionary* m_dictionary = nullptr;
  std::vector<CPoolString> m_present;
  std::vector<CPoolString> m_absent;

private:
  std::filesystem::path m_folder;
};

CDictionaryFixture& Fixture() {
  static CDictionaryFixture fixture;
  return fixture;
}

void Lookups(benchmark::State& state, const std::vector<CPoolString>& words, bool expected) {
  CDictionaryFixture& fixture = Fixture();
  CTranslationRef entries(1, kLanguageEnglish, kLanguageSpanish);
  size_t i = 0;
  for (auto _ : state) {
    bool found = fixture.m_dictionary->Lookup(words[i], entries);
    if (found != expected)
      state.SkipWithError("unexpected look-up answer");
    benchmark::DoNotOptimize(found);
    i = (i + 1) % words.size();
  }
}

void BM_BlockLookupPresent(benchmark::State& state) {
  Lookups(state, Fixture().m_present, true);
}
BENCHMARK(BM_BlockLookupPresent);

void BM_BlockLookupAbsent(benchmark::State& state) {
  Lookups(state, Fixture().m_absent, false);
}
BENCHMARK(BM_BlockLookupAbsent);

}  // namespace
