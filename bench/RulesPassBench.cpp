// The rules pass over one sentence of 20 words with a small rule set
// ("main" calling a two-rule depth-first ruleset; tests/engine/api/
// PassRules.h) kept in rule files of a temporary data folder: build the
// source tree, set the globals, run the rules, assemble the output words.
//
// Reported: sentences per second (items_per_second), and the bytes of the
// process heap a pass leaves in use: after the first pass (which fills the
// ruleset cache and the string pools), and per pass afterwards
// (kept_per_pass, which a pass that keeps nothing holds at 0).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/api/SentencePipeline.h"
#include "engine/base/FileSystem.h"
#include "engine/rules/RulesPass.h"
#include "platform/FileSystemRoot.h"
#include "platform/Heap.h"
#include "platform/Module.h"
#include "tests/engine/api/PassRules.h"

namespace {

constexpr int kWords = 20;

// A device tree with the program and its data folder, removed at the end.
class CTemporaryTree {
public:
  CTemporaryTree() {
    std::random_device random;
    m_root = std::filesystem::temp_directory_path() /
             ("kpass" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(m_root / "Program Files" / "Kv" / "DATA");
    std::ofstream(m_root / "Program Files" / "Kv" / "Wendrel.exe") << "MZ";
    SetFileSystemRoot(m_root.c_str());
    SetModuleFileNameForTests(u"\\Program Files\\Kv\\Wendrel.exe");
    const CPoolString program = GetHostProgramFolder();
    FileSystemStart(program);
    FileSystemStart(program + "\\DATA");
  }
  ~CTemporaryTree() {
    FileSystemShutdown();
    SetModuleFileNameForTests(nullptr);
    SetFileSystemRoot(nullptr);
    std::filesystem::remove_all(m_root);
  }
  CTemporaryTree(const CTemporaryTree&) = delete;
  CTemporaryTree& operator=(const CTemporaryTree&) = delete;

private:
  std::filesystem::path m_root;
};

std::string Word(const char* prefix, int i) {
  char text[16];
  std::snprintf(text, sizeof text, "%s%d", prefix, i);
  return text;
}

void BM_RulesPassSentence(benchmark::State& state) {
  CTemporaryTree tree;
  CImageCompiler compiler;
  CProcedureCompiler* previousCompiler = SetProcedureCompiler(&compiler);
  CSentencePipeline pipeline;
  CSentenceTextMaker* previousMaker = SetSentenceTextMaker(&pipeline);
  if (WritePassRules(compiler) != 0) {
    state.SkipWithError("rule files not written");
    return;
  }

  // "The cat sleeps" and 17 words of their own, then a period.
  std::vector<std::string> texts;
  std::vector<std::string> translations;
  std::vector<STestEntry> entries;
  for (int i = 3; i < kWords; ++i) {
    texts.push_back(Word("w", i));
    translations.push_back(Word("tw", i));
  }
  for (size_t i = 0; i < texts.size(); ++i)
    entries.push_back({texts[i].c_str(), kPosNoun, translations[i].c_str()});
  CStringPairListRef input;
  for (const char* word : {"The", "cat", "sleeps"})
    input.AppendPair(CPoolString(word), CPoolString(" "));
  for (const std::string& word : texts)
    input.AppendPair(CPoolString(word.c_str()), CPoolString(" "));
  input.AppendPair(CPoolString("."), CPoolString());

  {
    CRulesetCache rulesetCache;
    CKeyedRuleCache keyedCache;
    CRulesPass pass(CPoolString("englspan.GPR"), kLanguageEnglish, kLanguageSpanish, &rulesetCache,
                    &keyedCache);
    pass.SetSourceLexicon(PassLexicon(entries));
    CContextRef context;
    auto run = [&] {
      CStringPairListRef output;
      pass.Run(nullptr, input, output, &context, CNodeRef(), nullptr, 0, 0);
      return output.GetCount();
    };

    const SIZE_T before = GetProcessHeapBytes();
    if (run() != kWords + 1 || pass.GetError() != 0) {
      state.SkipWithError("the pass did not translate the sentence");
      return;
    }
    const SIZE_T afterFirst = GetProcessHeapBytes();
    int64_t passes = 0;
    for (auto _ : state) {
      benchmark::DoNotOptimize(run());
      ++passes;
    }
    const SIZE_T afterAll = GetProcessHeapBytes();
    state.SetItemsProcessed(passes);
    state.counters["kept_first_pass"] =
        static_cast<double>(static_cast<int64_t>(afterFirst - before));
    state.counters["kept_per_pass"] =
        passes == 0 ? 0.0
                    : static_cast<double>(static_cast<int64_t>(afterAll - afterFirst)) /
                          static_cast<double>(passes);
  }
  SetSentenceTextMaker(previousMaker);
  SetProcedureCompiler(previousCompiler);
}
BENCHMARK(BM_RulesPassSentence)->Unit(benchmark::kMicrosecond);

}  // namespace
