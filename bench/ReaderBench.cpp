// Readers of outside text and bytes at three sizes of one input (x1, x2,
// x4): a reader linear in its input about doubles its time per doubling.
// Each benchmark reports its fitted complexity (BigO) beside the times.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/api/LanguageDefinition.h"
#include "engine/api/OutputText.h"
#include "engine/api/WordAlignment.h"
#include "engine/base/AttrBitSet.h"
#include "engine/base/FileSystem.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/base/NamedValues.h"
#include "engine/base/PoolString.h"
#include "engine/base/ValueTable.h"
#include "engine/base/WideString.h"
#include "engine/compiler/RuleSourceSet.h"
#include "engine/lexicon/EntryRecord.h"
#include "engine/model/AttrValueNames.h"
#include "engine/model/ContractTable.h"
#include "engine/model/NameList.h"
#include "engine/model/NodePath.h"
#include "engine/model/SentenceContext.h"
#include "platform/FileSystemRoot.h"
#include "tests/engine/model/FieldTexts.h"

namespace {

void Finish(benchmark::State& state, size_t bytes) {
  state.SetComplexityN(state.range(0));
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_ContractTableFromText(benchmark::State& state) {
  const CPoolString text = Raw(ContractText(static_cast<uint64_t>(state.range(0))));
  for (auto _ : state) {
    CContractTable table;
    table.FromText(text);
    benchmark::DoNotOptimize(table.GetEntryCount());
  }
  Finish(state, text.GetLength());
}
BENCHMARK(BM_ContractTableFromText)->Arg(2000)->Arg(4000)->Arg(8000)->Complexity();

void BM_ContextFromText(benchmark::State& state) {
  CLexItemRef item;
  item.SetWordText(CPoolString("palabra"));
  const std::string itemText = Field(item.ToText().GetText());
  std::string text = Field("") + Field("") + Field("contract") +
                     Field(ContractText(static_cast<uint64_t>(state.range(0) / 4))) +
                     Field(ContractText(1)) + Number(static_cast<uint64_t>(state.range(0)));
  for (int64_t i = 0; i < state.range(0); ++i)
    text += itemText;
  const CPoolString context = Raw(text);
  for (auto _ : state) {
    CContextRef read;
    benchmark::DoNotOptimize(read.FromText(context));
  }
  Finish(state, context.GetLength());
}
BENCHMARK(BM_ContextFromText)->Arg(2000)->Arg(4000)->Arg(8000)->Complexity();

void BM_ValueTableFromText(benchmark::State& state) {
  std::string text;
  for (int64_t i = 0; i < state.range(0); ++i)
    text += Number(static_cast<uint64_t>(i % 67)) + Field("i" + std::to_string(i));
  const CPoolString table = Raw(text);
  for (auto _ : state) {
    CValueTableRef read;
    read.FromText(table);
    benchmark::DoNotOptimize(read.IsNull());
  }
  Finish(state, table.GetLength());
}
BENCHMARK(BM_ValueTableFromText)->Arg(8000)->Arg(16000)->Arg(32000)->Complexity();

void BM_NamedValuesFromText(benchmark::State& state) {
  std::string text;
  for (int64_t i = 0; i < state.range(0); ++i)
    text += "+name" + std::to_string(i) + "=1,two,3";
  const CPoolString list = Raw(text);
  for (auto _ : state) {
    CNamedValuesList read;
    read.FromText(list);
    benchmark::DoNotOptimize(read.GetCount());
  }
  Finish(state, list.GetLength());
}
BENCHMARK(BM_NamedValuesFromText)->Arg(4000)->Arg(8000)->Arg(16000)->Complexity();

void BM_AttrBitSetFromText(benchmark::State& state) {
  // The set's 32 bits, then a long tail of run marks the reader must skip.
  const CPoolString text = Raw("~2#32@B" + std::string(static_cast<size_t>(state.range(0)), '"'));
  for (auto _ : state) {
    CAttrBitSet set;
    set.FromText(text);
    benchmark::DoNotOptimize(set.GetMask());
  }
  Finish(state, text.GetLength());
}
BENCHMARK(BM_AttrBitSetFromText)->Arg(100000)->Arg(200000)->Arg(400000)->Complexity();

void BM_ReplaceAll(benchmark::State& state) {
  std::string base;
  while (base.size() < static_cast<size_t>(state.range(0)))
    base += "the word and the other word ";
  const CPoolString text = Raw(base);
  for (auto _ : state) {
    CPoolString copy(text);
    copy.ReplaceAll(CPoolString("word"), CPoolString("palabra"));
    benchmark::DoNotOptimize(copy.GetLength());
  }
  Finish(state, text.GetLength());
}
BENCHMARK(BM_ReplaceAll)->Arg(32768)->Arg(65536)->Arg(131072)->Complexity();

void BM_NodePathFromText(benchmark::State& state) {
  const CPoolString text =
      Raw("Trans[" + std::string(static_cast<size_t>(state.range(0)), 'x') + "].Source");
  for (auto _ : state) {
    CNodePath path;
    benchmark::DoNotOptimize(path.FromText(text));
  }
  Finish(state, text.GetLength());
}
BENCHMARK(BM_NodePathFromText)->Arg(65536)->Arg(131072)->Arg(262144)->Complexity();

void BM_EntryRecordRead(benchmark::State& state) {
  // The newer layout: 41-byte key, 4-byte count, items, end mark.
  std::string bytes(1, '\4');
  bytes += "casa";
  bytes.resize(41, '\0');
  const auto count = static_cast<uint32_t>(state.range(0));
  for (int shift = 0; shift < 32; shift += 8)
    bytes += static_cast<char>((count >> shift) & 0xFF);
  for (uint32_t i = 0; i < count; ++i) {
    const std::string headword = "w" + std::to_string(i);
    bytes += static_cast<char>(headword.size()) + headword;
    bytes += std::string("\1\0\5house\0\0\0\0\0\0\0", 15);  // pos, code, translation ... texts
    bytes += std::string("\0\1 \1 \0", 6);                   // constants, codes, extra text B
    bytes += std::string(4 + 11, '\0');                      // extra number, reserved
  }
  bytes += std::string(2, '\0');
  for (auto _ : state) {
    CEntryRecord record(kLanguageSpanish, 1);
    record.SetVersion(CPoolString("Dravenlok Dictionary Ver. CT1.02"));
    std::memcpy(record.Reserve(static_cast<uint32_t>(bytes.size())), bytes.data(), bytes.size());
    record.SetStoredLength(static_cast<uint32_t>(bytes.size()));
    record.Read();
    if (record.GetError() != 0) {
      state.SkipWithError("the record did not read");
      break;
    }
  }
  Finish(state, bytes.size());
}
BENCHMARK(BM_EntryRecordRead)->Arg(2000)->Arg(4000)->Arg(8000)->Complexity();

// A data folder \\Kv of a temporary root holding one file, with the
// engine's file system started on it for the benchmark's life.
class CBenchDataFolder {
public:
  CBenchDataFolder(benchmark::State& state, const char* name, const std::string& bytes) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kbenchXXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      state.SkipWithError("no temporary folder");
      return;
    }
    m_root = pattern;
    std::filesystem::create_directories(m_root / "Kv");
    std::ofstream(m_root / "Kv" / name, std::ios::binary) << bytes;
    SetFileSystemRoot(pattern.c_str());
    FileSystemStart(CPoolString("\\Kv"));
  }
  ~CBenchDataFolder() {
    if (m_root.empty())
      return;
    FileSystemShutdown();
    SetFileSystemRoot(nullptr);
    std::filesystem::remove_all(m_root);
  }
  CBenchDataFolder(const CBenchDataFolder&) = delete;
  CBenchDataFolder& operator=(const CBenchDataFolder&) = delete;

  bool IsReady() const { return !m_root.empty(); }

private:
  std::filesystem::path m_root;
};

void BM_MenuDirectoryLoad(benchmark::State& state) {
  std::string file;
  for (int64_t i = 0; i < state.range(0); ++i)
    file += std::string("\0\x14\0\0\0\0\1\0\0\0", 10);
  file += std::string(10, '\0');
  const CBenchDataFolder folder(state, "VRWIN.MNU", file);
  if (!folder.IsReady())
    return;
  for (auto _ : state)
    benchmark::DoNotOptimize(CAttrValueNames::Instance().Load(CPoolString("VRWIN.MNU")));
  CAttrValueNames::Instance().Reset();
  Finish(state, file.size());
}
BENCHMARK(BM_MenuDirectoryLoad)->Arg(8000)->Arg(16000)->Arg(32000)->Complexity();

// A name-list file of n lines, every name twice, into a unique list.
void BM_NameListFile(benchmark::State& state) {
  std::string file;
  for (int64_t i = 0; i < state.range(0); ++i)
    file += "name" + std::to_string(i % (state.range(0) / 2)) + "\r\n";
  const CBenchDataFolder folder(state, "names.txt", file);
  if (!folder.IsReady())
    return;
  for (auto _ : state) {
    CNameList names(true);
    benchmark::DoNotOptimize(names.LoadFromFile(CPoolString("names.txt")));
    if (names.GetCount() != static_cast<uint32_t>(state.range(0) / 2)) {
      state.SkipWithError("names lost");
      break;
    }
  }
  Finish(state, file.size());
}
BENCHMARK(BM_NameListFile)->Arg(8000)->Arg(16000)->Arg(32000)->Complexity();

// A language-definition line of many tags of the interface language.
void BM_LanguageDefinitionTagLine(benchmark::State& state) {
  std::string file;
  for (int64_t i = 0; i < state.range(0); ++i)
    file += i % 2 == 0 ? "[ENGL]" : "[engl]";
  file += "POFS ***\nINFLECTION r\nEND\n";
  const CBenchDataFolder folder(state, "English.idf", file);
  if (!folder.IsReady())
    return;
  int32_t error = 0;
  for (auto _ : state) {
    CLanguageDefinition definition(9, 9, CPoolString("English.idf"));
    error = definition.GetError();
    benchmark::DoNotOptimize(error);
  }
  state.counters["error"] = error;
  Finish(state, file.size());
}
BENCHMARK(BM_LanguageDefinitionTagLine)->Arg(1000)->Arg(2000)->Arg(4000)->Complexity();

// The word positions of a long text: its words split, then found in it.
void BM_WordPositionsOfALongText(benchmark::State& state) {
  class CNoPeriodWords final : public CWordPeriodTest {
  public:
    bool KnowsWithPeriod(const CPoolString&) override { return false; }
  } test;
  std::string text;
  for (int64_t i = 0; i < state.range(0); ++i)
    text += i % 7 == 6 ? "house. " : "the white ";
  const CPoolString narrow(text.c_str());
  const CWideString wide(text.c_str());
  uint32_t capacity = 0;
  for (auto _ : state) {
    const CStringPairListRef words = SplitWords(narrow, CPoolString(), CPoolString(), test);
    capacity = 0;
    benchmark::DoNotOptimize(DeliverWordPositions(wide, words, nullptr, &capacity));
  }
  Finish(state, text.size());
}
BENCHMARK(BM_WordPositionsOfALongText)->Arg(8000)->Arg(16000)->Arg(32000)->Complexity();

// The output text of a sentence of many words, one in ten unknown.
void BM_OutputTextOfManyWords(benchmark::State& state) {
  CStringPairListRef words;
  for (int64_t i = 0; i < state.range(0); ++i)
    words.AppendPair(CPoolString(i % 5 == 0 ? "," : "casa"), CPoolString());
  CContextRef context;
  CContractTable table;
  table.AddWords(words);
  context.SetTargetContractions(table);
  for (uint32_t k = 0; k < words.GetCount(); ++k) {
    CLexItemRef item;
    item.SetSecondIndex(static_cast<int32_t>(k));
    item.SetUnknownWord(k % 10 == 3);
    context.SetItem(k, item);
  }
  size_t bytes = 0;
  for (auto _ : state) {
    const CPoolString text =
        AssembleOutputText(words, context, CPoolString("["), CPoolString("]"), false);
    bytes = text.GetLength();
    benchmark::DoNotOptimize(bytes);
  }
  Finish(state, bytes);
}
BENCHMARK(BM_OutputTextOfManyWords)->Arg(2000)->Arg(4000)->Arg(8000)->Complexity();

// A rule source file of many sections (read, not compiled).
void BM_RuleSourcesOfManySections(benchmark::State& state) {
  std::string text;
  for (int64_t i = 0; i < state.range(0); ++i)
    text += "@rule R" + std::to_string(i) + " Procedure\n  <HasAttr Noun> ==> ;\n";
  const CPoolString source(text.c_str());
  for (auto _ : state) {
    CRuleSourceSet sources;
    benchmark::DoNotOptimize(sources.AddSource(CPoolString("bench.rul"), CPoolString("main"),
                                               source));
  }
  Finish(state, text.size());
}
BENCHMARK(BM_RuleSourcesOfManySections)->Arg(4000)->Arg(8000)->Arg(16000)->Complexity();

}  // namespace
