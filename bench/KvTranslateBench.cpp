// A text of 1,000 sentences translated through the engine library's
// exports, as a host calls them, with a generated main dictionary of
// 30,000 entries beside the tiny data set's rules and tables. Reports words
// a second and the resident memory before KV_Init, after it and at the
// peak.
//
// The engine starts from the folder of the running program, so the
// benchmark lays out DATA beside itself: the tiny data set with its main
// English-Spanish dictionary replaced by the generated one.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/api/kestrelon.h"
#include "engine/lexicon/CompressedDictWriter.h"
#include "platform/Module.h"
#include "platform/PathNames.h"

namespace {

constexpr int kEntries = 30000;
constexpr int kSentences = 1000;

// Generated word i: letters only, distinct for every i.
std::string GeneratedWord(int i) {
  std::string word = "w";
  for (int n = i + 1; n > 0; n /= 26)
    word.push_back(static_cast<char>('a' + n % 26));
  return word;
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(key, 0) == 0)
      return std::strtol(line.c_str() + key.size(), nullptr, 10);
  }
  return -1;
}

std::filesystem::path ProgramFolder() {
  char16_t path[4096];
  const DWORD n = GetModuleFileNameW(nullptr, path, 4096);
  std::u16string windows(path, n);
  for (char16_t& c : windows) {
    if (c == u'\\')
      c = u'/';
  }
  std::string posix;
  Utf16ToUtf8(windows.data(), windows.size(), posix);
  return std::filesystem::path(posix).parent_path();
}

// The tiny data set, its main English-Spanish dictionary replaced by the
// tiny entries and kEntries generated nouns.
bool LayOutData(std::string& error) {
  namespace fs = std::filesystem;
  const fs::path data = ProgramFolder() / "DATA";
  std::error_code failed;
  fs::remove_all(data, failed);
  fs::copy(KESTRELON_TINY_DATA_DIR, data, fs::copy_options::recursive, failed);
  if (failed) {
    error = "cannot copy the tiny data set from " KESTRELON_TINY_DATA_DIR;
    return false;
  }
  std::ifstream tiny(KESTRELON_TINY_DICTIONARY);
  std::stringstream source;
  source << tiny.rdbuf();
  for (int i = 0; i < kEntries; ++i)
    source << GeneratedWord(i) << "\tNoun\t1\t" << GeneratedWord(i) << "o\n";
  CCompressedDictWriter writer;
  CCompressedDictWriter::Bytes entries;
  CCompressedDictWriter::Bytes forms;
  if (!writer.AddSource(source.str()) || !writer.Build(entries, forms)) {
    error = "the dictionary writer refused the generated source";
    return false;
  }
  std::ofstream(data / "ESGEN.IDD", std::ios::binary)
      .write(reinterpret_cast<const char*>(entries.data()), static_cast<std::streamsize>(entries.size()));
  std::ofstream(data / "ESGEN.IID", std::ios::binary)
      .write(reinterpret_cast<const char*>(forms.data()), static_cast<std::streamsize>(forms.size()));
  return true;
}

// kSentences sentences of known words; `words` receives their number.
std::u16string BenchText(long& words) {
  std::u16string text;
  words = 0;
  for (int s = 0; s < kSentences; ++s) {
    std::string sentence = "The white house and the " + GeneratedWord(s * 29 % kEntries) + " " +
                           GeneratedWord(s * 31 % kEntries) + " of the " +
                           GeneratedWord(s * 37 % kEntries) + ". ";
    words += 10;
    text += Utf8ToUtf16(sentence);
  }
  return text;
}

// The library loaded and its engine started over the laid-out data; false
// (the benchmark skipped with the reason) when either fails. `before` gets
// the resident size between the two.
struct SLibrary {
  KV_TranslateFn translate = nullptr;
  KV_FreeFn release = nullptr;
};

bool StartLibrary(benchmark::State& state, SLibrary& out, long* before = nullptr) {
  std::string error;
  if (!LayOutData(error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  if (before != nullptr)
    *before = StatusKilobytes("VmRSS");
  HMODULE library = LoadLibraryW(Utf8ToUtf16(KESTRELON_LIBRARY_FILE).c_str());
  if (library == nullptr) {
    state.SkipWithError("cannot load " KESTRELON_LIBRARY_FILE);
    return false;
  }
  auto init = reinterpret_cast<KV_InitFn>(GetProcAddress(library, "KV_Init"));
  out.translate = reinterpret_cast<KV_TranslateFn>(GetProcAddress(library, "KV_Translate"));
  out.release = reinterpret_cast<KV_FreeFn>(GetProcAddress(library, "KV_Free"));
  if (init == nullptr || out.translate == nullptr || out.release == nullptr || init(nullptr) != 1) {
    state.SkipWithError("the engine did not start");
    return false;
  }
  return true;
}

void BM_KvTranslateThousandSentences(benchmark::State& state) {
  long before = 0;
  SLibrary engine;
  if (!StartLibrary(state, engine, &before))
    return;
  const KV_TranslateFn translate = engine.translate;
  const KV_FreeFn release = engine.release;
  const long started = StatusKilobytes("VmRSS");
  long words = 0;
  const std::u16string text = BenchText(words);
  long translated = 0;
  for (auto _ : state) {
    char16_t* result = nullptr;
    int32_t length = 0;
    if (translate(text.c_str(), static_cast<int32_t>(text.size()), &result, &length) != 0) {
      state.SkipWithError("KV_Translate failed");
      break;
    }
    benchmark::DoNotOptimize(result);
    release();
    translated += words;
  }
  state.counters["words/s"] = benchmark::Counter(static_cast<double>(translated), benchmark::Counter::kIsRate);
  state.counters["rss_before_init_kB"] = static_cast<double>(before);
  state.counters["rss_after_init_kB"] = static_cast<double>(started);
  state.counters["peak_rss_kB"] = static_cast<double>(StatusKilobytes("VmHWM"));
  // The library stays loaded, as a host keeps it; the engine ends with the
  // process.
}
BENCHMARK(BM_KvTranslateThousandSentences)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

// One unknown word of n letters: the split into known parts is tried for
// first parts of at most 40 letters, so the time grows with n, not n^2.
void BM_KvTranslateLongUnknownWord(benchmark::State& state) {
  SLibrary engine;
  if (!StartLibrary(state, engine))
    return;
  const KV_TranslateFn translate = engine.translate;
  const KV_FreeFn release = engine.release;
  std::u16string text;
  for (int64_t i = 0; i < state.range(0); ++i)
    text.push_back(static_cast<char16_t>(u'a' + (i * 7) % 26));
  text.push_back(u'.');
  for (auto _ : state) {
    char16_t* result = nullptr;
    int32_t length = 0;
    if (translate(text.c_str(), static_cast<int32_t>(text.size()), &result, &length) != 0) {
      state.SkipWithError("KV_Translate failed");
      break;
    }
    benchmark::DoNotOptimize(result);
    release();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_KvTranslateLongUnknownWord)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
