// Costs of the lexicon's word look-up (FindEntries) of one word over a main
// dictionary of 30,000 keys written by the dictionary writer: missed (the
// cache emptied before every look-up, so the dictionary list is asked and
// the entries are ranked) and answered from the cache.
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
#include "engine/lexicon/DataFileSet.h"
#include "engine/lexicon/DictionaryList.h"
#include "engine/lexicon/DirectionLexicon.h"
#include "platform/FileSystemRoot.h"

namespace {

constexpr int kKeys = 30000;

std::string WordOf(int i) {
  static const char* const kStems[] = {"anti",  "bio", "con", "de",   "ex",  "fore", "geo", "hyper",
                                       "inter", "mis", "non", "over", "pre", "re",   "sub", "un"};
  std::string word = kStems[i % 16];
  for (int n = i / 16 + 1; n > 0; n /= 26)
    word.push_back(static_cast<char>('a' + n % 26));
  return word;
}

class CLexiconFixture {
public:
  CLexiconFixture() {
    m_folder = std::filesystem::temp_directory_path() /
               ("klexbench" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(m_folder);
    CCompressedDictWriter writer;
    std::string source = "%fanout\t64\n";
    for (int i = 0; i < kKeys; ++i) {
      const std::string word = WordOf(i);
      source += word + "\tNoun\t1\tt" + word + "\n";
      if (i % 10 == 0)
        source += word + "\tVerb\t2\tv" + word + "\n";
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
    m_list = NewObject<CDictionaryList>(kLanguageEnglish, kLanguageSpanish);
    auto* main =
        NewObject<CBlockDictionary>(kLanguageEnglish, kLanguageSpanish, CPoolString("\\ENGEN"));
    if (m_list == nullptr || main == nullptr || main->GetError() != 0 ||
        !m_list->AddMember(main, CPoolString("ENGEN"), kAddAsMain))
      std::abort();
    CDirectionLexicon::Create(m_lexicon, &m_files, kLanguageEnglish, kLanguageSpanish, m_list);
    std::mt19937 random(7);
    for (int i = 0; i < 1000; ++i)
      m_words.push_back(CPoolString(WordOf(static_cast<int>(random() % kKeys)).c_str()));
  }
  ~CLexiconFixture() {
    m_lexicon.Release();
    DeleteObject(m_list);
    FileSystemShutdown();
    SetFileSystemRoot(nullptr);
    std::filesystem::remove_all(m_folder);
  }

  CDirectionLexicon* Lexicon() { return static_cast<CDirectionLexicon*>(m_lexicon.GetLexicon()); }

  CDataFileSet m_files;
  CDictionaryList* m_list = nullptr;
  CLexiconRef m_lexicon;
  std::vector<CPoolString> m_words;

private:
  std::filesystem::path m_folder;
};

CLexiconFixture& Fixture() {
  static CLexiconFixture fixture;
  return fixture;
}

void BM_FindEntriesMissed(benchmark::State& state) {
  CLexiconFixture& fixture = Fixture();
  size_t i = 0;
  for (auto _ : state) {
    fixture.Lexicon()->GetCache().Clear();
    const bool found = fixture.m_lexicon.FindEntries(fixture.m_words[i]);
    if (!found)
      state.SkipWithError("a stored word was not found");
    benchmark::DoNotOptimize(found);
    i = (i + 1) % fixture.m_words.size();
  }
}
BENCHMARK(BM_FindEntriesMissed);

void BM_FindEntriesHit(benchmark::State& state) {
  CLexiconFixture& fixture = Fixture();
  const CPoolString& word = fixture.m_words[0];
  fixture.m_lexicon.FindEntries(word);
  for (auto _ : state) {
    const bool found = fixture.m_lexicon.FindEntries(word);
    if (!found)
      state.SkipWithError("a stored word was not found");
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_FindEntriesHit);

}  // namespace
