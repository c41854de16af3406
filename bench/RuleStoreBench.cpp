// Reading compiled images and keyed lists from a rule store on its files:
// what the rule machine pays on a cache miss.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/base/FileSystem.h"
#include "engine/rules/FileRuleStore.h"
#include "engine/rules/ProcedureCompiler.h"
#include "platform/FileSystemRoot.h"

namespace {

// Every text compiles to 2000 bytes.
class CFixedCompiler : public CProcedureCompiler {
public:
  CBlockDyn CompileProcedureText(const CPoolString&, int32_t, bool, CPoolString&,
                                 int32_t&) override {
    return CBlockDyn('c', 2000);
  }
};

// A temporary device tree with a set ESGEN of `rules` rules, each with an
// image of 2000 bytes and an entry in a keyed list of its own.
class CBenchSet {
public:
  explicit CBenchSet(int rules) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kbenchXXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
      return;
    m_root = pattern;
    std::filesystem::create_directories(m_root / "DATA");
    SetFileSystemRoot(m_root.c_str());
    FileSystemStart("\\DATA");
    store = NewObject<CFileRuleStore>("ESGEN", 1000, 1001);
    if (store->AddRulesetName("main", "") != 0)
      return;
    CFixedCompiler compiler;
    CProcedureCompiler* previous = SetProcedureCompiler(&compiler);
    for (int i = 0; i < rules; ++i) {
      const CPoolString key = "rule" + CPoolString::FromLong(i);
      ready = store->AddRule("main", key, "text", 10) == 0 && store->CompileRule(key, false) == 0 &&
              store->AddListEntry(key, "list" + CPoolString::FromLong(i), 6) == 0;
      if (!ready)
        break;
    }
    SetProcedureCompiler(previous);
  }
  ~CBenchSet() {
    DeleteObject(store);
    FileSystemShutdown();
    SetFileSystemRoot(nullptr);
    if (!m_root.empty())
      std::filesystem::remove_all(m_root);
  }

  CFileRuleStore* store = nullptr;
  bool ready = false;

private:
  std::filesystem::path m_root;
};

}  // namespace

static void BM_RuleStoreGetImage(benchmark::State& state) {
  CBenchSet set(static_cast<int>(state.range(0)));
  if (!set.ready) {
    state.SkipWithError("the rule set could not be made");
    return;
  }
  int i = 0;
  for (auto _ : state) {
    CBlockDyn image = set.store->GetImage("rule" + CPoolString::FromLong(i++ % state.range(0)));
    benchmark::DoNotOptimize(image.GetLength());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RuleStoreGetImage)->Arg(100)->Arg(2000);

static void BM_RuleStoreGetKeyedRules(benchmark::State& state) {
  CBenchSet set(static_cast<int>(state.range(0)));
  if (!set.ready) {
    state.SkipWithError("the rule set could not be made");
    return;
  }
  int i = 0;
  for (auto _ : state) {
    CKeyedRuleList list =
        set.store->GetKeyedRules("list" + CPoolString::FromLong(i++ % state.range(0)));
    benchmark::DoNotOptimize(list.GetCount());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RuleStoreGetKeyedRules)->Arg(100)->Arg(2000);
