// The markup: reading and writing whole documents (MB a second, from 1 MB
// to 16 MB of text), code sets and style resolution as they grow, and the
// formatted target sentence built from tokens with their codes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/api/FormattedSentence.h"
#include "engine/base/FileSystem.h"
#include "engine/markup/QsxCodeSet.h"
#include "engine/markup/QsxDocument.h"
#include "engine/markup/QsxStyleSheet.h"
#include "platform/FileSystemRoot.h"

namespace {

// A private device tree whose folder "\\work\\" is the engine's temporary
// area, for the life of the program.
struct SBenchTree {
  SBenchTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kmkbXXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
      std::abort();
    root = pattern;
    std::filesystem::create_directories(root / "work");
    SetFileSystemRoot(root.c_str());
    FileSystemStart(CPoolString("\\work\\"));
  }
  ~SBenchTree() {
    FileSystemShutdown();
    SetFileSystemRoot(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  std::filesystem::path root;
};

SBenchTree& Tree() {
  static SBenchTree tree;
  return tree;
}

// Body text of about `bytes` bytes: sentences with character codes and a
// paragraph style between them.
std::string BodyText(size_t bytes) {
  static const char* const kPieces[] = {"The white houses are big. ", "<cb1l1>",
                                        "Las casas blancas son grandes. ", "<cb0l0>",
                                        "<pa1n1024>", "A third sentence, longer than the rest. "};
  std::string text;
  for (size_t i = 0; text.size() < bytes; ++i)
    text += kPieces[i % 6];
  return text;
}

// Writes a document of `megabytes` MB of text, in pieces as a writer gets
// them: a text, then a code.
bool WriteBody(CQsxDocument& document, const std::string& body) {
  size_t at = 0;
  while (at < body.size()) {
    size_t open = body.find('<', at);
    if (open == std::string::npos)
      open = body.size();
    if (open > at)
      document.AppendText(CPoolString(body.substr(at, open - at).c_str()));
    if (open == body.size())
      break;
    size_t close = body.find('>', open);
    document.WriteCodeText(CPoolString(body.substr(open, close - open + 1).c_str()));
    at = close + 1;
  }
  return document.GetError() == 0;
}

void BM_WriteDocument(benchmark::State& state) {
  Tree();
  const std::string body = BodyText(static_cast<size_t>(state.range(0)) << 20);
  for (auto _ : state) {
    CQsxDocument document(CPoolString("\\work\\bench.qsx"), true);
    document.SetTitle(CPoolString("bench"));
    WriteBody(document, body);
    if (!document.Save())
      state.SkipWithError("the document was not written");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(body.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WriteDocument)->RangeMultiplier(2)->Range(1, 16)->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_ReadDocument(benchmark::State& state) {
  SBenchTree& tree = Tree();
  const std::string body = BodyText(static_cast<size_t>(state.range(0)) << 20);
  std::ofstream(tree.root / "work" / "read.qsx", std::ios::binary)
      << "<dx0s\"QSX file\"><da0s\"bench\">" << body;
  for (auto _ : state) {
    CQsxDocument document(CPoolString("\\work\\read.qsx"), false);
    document.Rewind();
    CQsxCode code;
    while (document.ReadHeader(code)) {
    }
    size_t items = 0;
    while (document.ReadNext())
      ++items;
    benchmark::DoNotOptimize(items);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(body.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadDocument)->RangeMultiplier(2)->Range(1, 16)->Unit(benchmark::kMillisecond)
    ->Complexity();

// A code set read from a long run of codes (the text of one group), then
// written again and emptied key by key.
void BM_CodeSetGrowAndRemove(benchmark::State& state) {
  std::string text;
  for (int64_t i = 0; i < state.range(0); ++i)
    text += "<c" + std::string(1, static_cast<char>('a' + i % 26)) + "1n0001>";
  CPoolString codes(text.c_str());
  for (auto _ : state) {
    CQsxCodeSet set;
    set.FromText(codes);
    benchmark::DoNotOptimize(set.ToText().GetLength());
    for (char letter = 'a'; letter <= 'z'; ++letter)
      set.RemoveCode('c', static_cast<uint8_t>(letter));
    benchmark::DoNotOptimize(set.Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CodeSetGrowAndRemove)->Arg(16000)->Arg(32000)->Arg(64000)->Complexity();

// A chain of styles each based on the one before, every style resolved, as
// the writer does when it looks for a style that matches.
void BM_ResolveEveryStyleOfAChain(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    CQsxStyleSheet sheet;
    for (int i = 0; i < depth; ++i) {
      CQsxCodeSet own;
      std::string code = "<c" + std::string(1, static_cast<char>('a' + i % 26)) + "1n0001>";
      own.FromText(CPoolString(code.c_str()));
      sheet.AppendEntry(CPoolString("s"), 1, static_cast<uint16_t>(i),
                        static_cast<uint16_t>(i == 0 ? 0 : i - 1), own, true);
    }
    state.ResumeTiming();
    CQsxCodeSet wanted;
    wanted.FromText(CPoolString("<xz1>"));
    benchmark::DoNotOptimize(sheet.FindOrAddStyle(CPoolString("new"), 1, wanted));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ResolveEveryStyleOfAChain)->Arg(1000)->Arg(2000)->Arg(4000)->Complexity();

const char* const kCodes =
    "<sv0n0001n0000n0000n0000n0000n0000><si0v+00003600v+00003600v+00023400v+00032400>"
    "<sm0n0000n0000><sa0l0><sb0l0n0000n0000><sc0n0000><sd0n0001><se0n0000n0000><sf0n0000n0000>"
    "<ca1n0003><cb1l1><ci1l0><cu1l0><cf1s\"Tahoma\">";

void BM_CodeSetFromText(benchmark::State& state) {
  CPoolString text(kCodes);
  for (auto _ : state) {
    CQsxCodeSet set;
    set.FromText(text);
    benchmark::DoNotOptimize(set.Count());
  }
}
BENCHMARK(BM_CodeSetFromText);

void BM_CodeSetFind(benchmark::State& state) {
  CQsxCodeSet set;
  set.FromText(CPoolString(kCodes));
  for (auto _ : state) {
    benchmark::DoNotOptimize(set.Find('c', 'f'));
    benchmark::DoNotOptimize(set.Find('s', 'z'));
  }
}
BENCHMARK(BM_CodeSetFind);

void BM_CodeSetMergeAndCompare(benchmark::State& state) {
  CQsxCodeSet base;
  base.FromText(CPoolString(kCodes));
  CQsxCodeSet change;
  change.FromText(CPoolString("<cb1l0><ci1l1><sa0l1>"));
  for (auto _ : state) {
    CQsxCodeSet merged = base;
    merged.MergeFrom(change);
    benchmark::DoNotOptimize(merged == base);
  }
}
BENCHMARK(BM_CodeSetMergeAndCompare);

// A chain of styles, each adding one code, resolved afresh every time.
void BM_ResolveStyleChain(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    CQsxStyleSheet sheet;
    for (int i = 0; i < depth; ++i) {
      CQsxCodeSet own;
      std::string code = "<c" + std::string(1, static_cast<char>('a' + i % 26)) + "1n0001>";
      own.FromText(CPoolString(code.c_str()));
      sheet.AppendEntry(CPoolString("s"), 1, static_cast<uint16_t>(1024 + i),
                        static_cast<uint16_t>(i == 0 ? 1024 : 1023 + i), own, true);
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(sheet.ResolveStyle(static_cast<uint16_t>(1023 + depth), false));
  }
}
BENCHMARK(BM_ResolveStyleChain)->Arg(4)->Arg(26);

void BM_AssembleFormattedSentence(benchmark::State& state) {
  CStringPairListRef words;
  for (int i = 0; i < 20; ++i)
    words.AppendPair(CPoolString(i % 5 == 4 ? "," : "palabra"),
                     CPoolString(i % 3 == 0 ? "<ca1n0003><cb1l1>" : "<ca1n0003><cb1l0>"));
  CContextRef context;
  for (auto _ : state) {
    CSentenceFormat format;
    format.leading = CPoolString("<pa1n1024>");
    CStringPairListRef tokens = words;
    CPoolString output;
    AssembleOutputText(format, output, tokens, context, CPoolString("["), CPoolString("]"));
    benchmark::DoNotOptimize(output.GetLength());
  }
}
BENCHMARK(BM_AssembleFormattedSentence);

}  // namespace
