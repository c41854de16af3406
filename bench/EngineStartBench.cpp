// Costs of the engine's start over the tiny data set (Init: folders,
// data-file set with both dictionary stacks, rules passes and option
// files, directions) and of binding a session to a direction.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/api/MTEngine.h"
#include "engine/base/FileSystem.h"
#include "engine/model/LanguageGrammar.h"
#include "engine/rules/ProcedureCompiler.h"
#include "engine/rules/SentenceText.h"
#include "platform/FileSystemRoot.h"
#include "platform/Module.h"
#include "platform/Process.h"
#include "platform/Registry.h"

namespace {

// A device tree with the tiny data set as the program's data folder.
class CTinyDevice {
public:
  CTinyDevice() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kbenchXXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
      std::abort();
    m_root = pattern;
    const std::filesystem::path program = m_root / "Program Files" / "Kv";
    std::filesystem::create_directories(program);
    std::filesystem::copy(KESTRELON_TINY_DATA_DIR, program / "DATA",
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(m_root / "registry");
    SetRegistryFolder((m_root / "registry").c_str());
    SetFileSystemRoot(m_root.c_str());
    SetModuleFileNameForTests(u"\\Program Files\\Kv\\Wendrel.exe");
    static const char* const kArguments[] = {"\\Program Files\\Kv\\Wendrel.exe"};
    SetCommandLineForTests(kArguments, 1);
  }
  ~CTinyDevice() {
    FileSystemShutdown();
    SetGrammarFactory(nullptr);
    SetProcedureCompiler(nullptr);
    SetSentenceTextMaker(nullptr);
    SetCommandLineForTests(nullptr, 0);
    SetModuleFileNameForTests(nullptr);
    SetFileSystemRoot(nullptr);
    SetRegistryFolder(nullptr);
    std::filesystem::remove_all(m_root);
  }

private:
  std::filesystem::path m_root;
};

void BM_EngineStart(benchmark::State& state) {
  CTinyDevice device;
  for (auto _ : state) {
    auto* engine = NewObject<CMTEngine>();
    engine->Init(CWideString());
    if (engine->GetDirectionCount() != 2)
      state.SkipWithError("the engine did not start");
    DeleteObject(engine);
  }
}
BENCHMARK(BM_EngineStart)->Unit(benchmark::kMillisecond);

void BM_SelectDirection(benchmark::State& state) {
  CTinyDevice device;
  auto* engine = NewObject<CMTEngine>();
  engine->Init(CWideString());
  const int32_t session = engine->OpenSession();
  int32_t direction = 0;
  for (auto _ : state) {
    engine->SelectDirection(session, direction);
    direction = 1 - direction;
  }
  DeleteObject(engine);
}
BENCHMARK(BM_SelectDirection);

}  // namespace
