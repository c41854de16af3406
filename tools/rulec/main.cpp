// rulec: compiles a folder of rule sources into a direction's rule files.
//
//   rulec [--list] OUTDIR SET SOURCEDIR
//
// SET is ESGEN (English to Spanish) or SEGEN (Spanish to English); the rule
// files are written into OUTDIR, which must not hold that set yet. Every
// file of SOURCEDIR (in name order) holds sections:
//   @rule <key> <head word> [<ruleset name>]   then the procedure's body
//   @keyed <list key> <key> <stage>
// A rule without a ruleset name goes into the ruleset named after its file
// (without the extension). Sources are UTF-8 and become Windows-1252.
//
// Every section is compiled before anything is written: an error prints
// "file:line: message" and nothing is written. The set is written into a
// scratch folder inside OUTDIR and moved into OUTDIR only when the store
// took every rule: a refused rule leaves OUTDIR as it was. --list prints every stored
// image with its disassembly. Exit status: 0 written, 1 an error, 2 bad
// arguments.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/FileSystem.h"
#include "engine/compiler/RuleCompiler.h"
#include "engine/compiler/RuleSourceSet.h"
#include "engine/rules/FileRuleStore.h"
#include "engine/rules/ProcedureCompiler.h"
#include "engine/rules/ProcedureListing.h"
#include "engine/rules/RuleProcedure.h"
#include "platform/CodePage.h"
#include "platform/FileSystemRoot.h"

namespace {

// UTF-8 to the engine's Windows-1252; false for a character it lacks.
bool ToEngineText(const std::string& utf8, std::string& ansi) {
  ansi.clear();
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    unsigned unit = lead;
    size_t extra = 0;
    if (lead >= 0xE0 && lead < 0xF0) {
      unit = lead & 0x0F;
      extra = 2;
    } else if (lead >= 0xC0 && lead < 0xE0) {
      unit = lead & 0x1F;
      extra = 1;
    } else if (lead >= 0x80) {
      return false;
    }
    if (extra != 0 && i + extra >= utf8.size())
      return false;
    for (size_t k = 1; k <= extra; ++k)
      unit = (unit << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += 1 + extra;
    BYTE byte = 0;
    if (unit < 0x80) {
      byte = static_cast<BYTE>(unit);
    } else if (!WideToAnsiByte(static_cast<WCHAR>(unit), &byte)) {
      return false;
    }
    ansi.push_back(static_cast<char>(byte));
  }
  return true;
}

void PrintMessages(const CRuleSourceSet& sources) {
  for (uint32_t i = 0; i < sources.GetMessageCount(); ++i)
    std::fprintf(stderr, "%s\n", sources.GetMessage(i).GetText());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool list = false;
  if (!args.empty() && args[0] == "--list") {
    list = true;
    args.erase(args.begin());
  }
  if (args.size() != 3 || (args[1] != "ESGEN" && args[1] != "SEGEN")) {
    std::fprintf(stderr, "usage: rulec [--list] OUTDIR ESGEN|SEGEN SOURCEDIR\n");
    return 2;
  }
  const std::string& outFolder = args[0];
  const std::string& setName = args[1];
  const std::filesystem::path sourceFolder(args[2]);

  std::error_code error;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(sourceFolder, error)) {
    if (entry.is_regular_file())
      files.push_back(entry.path());
  }
  if (error) {
    std::fprintf(stderr, "rulec: cannot read the folder %s\n", args[2].c_str());
    return 1;
  }
  std::sort(files.begin(), files.end());

  CRuleSourceSet sources;
  bool good = true;
  for (const std::filesystem::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string utf8((std::istreambuf_iterator<char>(in)), {});
    std::string text;
    const std::string name = file.filename().string();
    if (!in.good() && !in.eof()) {
      std::fprintf(stderr, "rulec: cannot read %s\n", name.c_str());
      return 1;
    }
    if (!ToEngineText(utf8, text) || text.find('\0') != std::string::npos) {
      std::fprintf(stderr, "%s: a character the rule language cannot hold\n", name.c_str());
      good = false;
      continue;
    }
    good = sources.AddSource(CPoolString(name.c_str()), CPoolString(file.stem().string().c_str()),
                             CPoolString(text.c_str())) &&
           good;
  }
  if (!good || !sources.CompileAll()) {
    PrintMessages(sources);
    return 1;
  }

  const bool english = setName == "ESGEN";
  const int32_t source = english ? 1000 : 1001;
  const int32_t target = english ? 1001 : 1000;
  SetProcedureCompiler(&GetRuleCompiler());
  // Refuse a folder that holds the set already.
  SetFileSystemRoot(outFolder.c_str());
  FileSystemStart(CPoolString());
  bool present = false;
  {
    CFileRuleStore existing(CPoolString(setName.c_str()), source, target);
    present = existing.IsOpen();
  }
  FileSystemShutdown();
  if (present) {
    std::fprintf(stderr, "rulec: %s already holds the set %s\n", outFolder.c_str(),
                 setName.c_str());
    SetProcedureCompiler(nullptr);
    return 1;
  }

  // The set is written into a folder of its own beside the output and
  // moved into the output only when every rule went in, so that a store
  // that refuses a rule leaves no partial set behind.
  const std::filesystem::path scratch =
      std::filesystem::path(outFolder) / (".rulec-" + setName + ".tmp");
  std::filesystem::remove_all(scratch, error);
  if (!std::filesystem::create_directories(scratch, error)) {
    std::fprintf(stderr, "rulec: cannot make the folder %s\n", scratch.string().c_str());
    SetProcedureCompiler(nullptr);
    return 1;
  }
  SetFileSystemRoot(scratch.string().c_str());
  FileSystemStart(CPoolString());
  int status = 0;
  {
    CFileRuleStore store(CPoolString(setName.c_str()), source, target);
    if (sources.WriteTo(store) != 0) {
      PrintMessages(sources);
      status = 1;
    } else if (list) {
      for (uint32_t i = 0; i < sources.GetSectionCount(); ++i) {
        const SRuleSection& section = sources.GetSection(i);
        CRuleProcedure procedure;
        (void)procedure.LoadImage(store.GetImage(section.key));
        std::printf("%s (%s)\n%s\n", section.key.GetText(), section.rulesetName.GetText(),
                    ListProcedure(procedure).GetText());
      }
    }
  }
  SetProcedureCompiler(nullptr);
  FileSystemShutdown();
  if (status == 0) {
    for (const auto& entry : std::filesystem::directory_iterator(scratch, error)) {
      const std::filesystem::path to = std::filesystem::path(outFolder) / entry.path().filename();
      if (std::filesystem::exists(to, error)) {
        std::fprintf(stderr, "rulec: %s is in the way\n", to.string().c_str());
        status = 1;
        break;
      }
      std::filesystem::rename(entry.path(), to, error);
      if (error) {
        std::fprintf(stderr, "rulec: cannot move %s into %s\n",
                     entry.path().filename().string().c_str(), outFolder.c_str());
        status = 1;
        break;
      }
    }
  }
  std::filesystem::remove_all(scratch, error);
  return status;
}
