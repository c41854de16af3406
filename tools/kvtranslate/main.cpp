// kvtranslate: translates UTF-8 text from stdin to stdout, line by line,
// through the engine library's KV_ functions. The library and its data
// folder DATA lie beside the program.
//
//   kvtranslate [-d en-es|es-en] [-u star|brackets|none] [-l library]
//
// One output line per input line. An empty line stays empty. A line that
// is not UTF-8, holds a NUL or is past the engine's limits is written
// unchanged and reported on stderr with its number; the exit status is
// then 1. A line longer than kLineCap bytes is passed through unchanged as
// it is read, never held whole, and reported the same way. 2: bad
// arguments; 3: the engine did not start; 4: out of memory (the program
// stops at that line); 130: Ctrl-C.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <string>

#include "engine/api/kestrelon.h"
#include "platform/Console.h"
#include "platform/Module.h"
#include "platform/PathNames.h"
#include "tools/kvtranslate/HostText.h"

namespace {

std::atomic<bool> g_interrupted{false};

// The longest line translated: 1 MiB of UTF-8.
constexpr size_t kLineCap = 1u << 20;

BOOL OnControl(DWORD) {
  g_interrupted.store(true);
  return TRUE;
}

int32_t Progress(int32_t) { return g_interrupted.load() ? -1 : 0; }

int Usage() {
  std::cerr << "usage: kvtranslate [-d en-es|es-en] [-u star|brackets|none] [-l library]\n";
  return 2;
}

// The program's folder as a POSIX path and as the Windows-style path the
// platform takes.
bool ProgramFolder(std::string& posix, std::u16string& windows) {
  char16_t path[4096];
  const DWORD n = GetModuleFileNameW(nullptr, path, 4096);
  if (n == 0 || n >= 4096)
    return false;
  windows.assign(path, n);
  const size_t slash = windows.rfind(u'\\');
  windows.erase(slash == std::u16string::npos ? 0 : slash);
  std::u16string slashed = windows;
  for (char16_t& c : slashed) {
    if (c == u'\\')
      c = u'/';
  }
  posix = EncodeUtf8(slashed);
  if (posix.empty())
    posix.assign(1, '/');
  return true;
}

struct SEngine {
  KV_InitFn init = nullptr;
  KV_SetLangPairFn setLangPair = nullptr;
  KV_TranslateFn translate = nullptr;
  KV_FreeFn free = nullptr;
  KV_GetUnknownWordsFn unknownWords = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  int direction = 0;
  EUnknownMarks marks = EUnknownMarks::kStar;
  std::string library;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "-d" && hasValue) {
      const std::string value = argv[++i];
      if (value == "en-es")
        direction = 0;
      else if (value == "es-en")
        direction = 1;
      else
        return Usage();
    } else if (arg == "-u" && hasValue) {
      const std::string value = argv[++i];
      if (value == "star")
        marks = EUnknownMarks::kStar;
      else if (value == "brackets")
        marks = EUnknownMarks::kBrackets;
      else if (value == "none")
        marks = EUnknownMarks::kNone;
      else
        return Usage();
    } else if (arg == "-l" && hasValue) {
      library = argv[++i];
    } else {
      return Usage();
    }
  }

  std::string folder;
  std::u16string windowsFolder;
  if (!ProgramFolder(folder, windowsFolder)) {
    std::cerr << "kvtranslate: cannot find the program's own folder\n";
    return 3;
  }
  std::u16string libraryName =
      library.empty() ? windowsFolder + u"\\libkestrelon.so.1" : Utf8ToUtf16(library);
  HMODULE module = LoadLibraryW(libraryName.c_str());
  if (module == nullptr) {
    std::cerr << "kvtranslate: cannot load the engine library "
              << (library.empty() ? folder + "/libkestrelon.so.1" : library) << "\n";
    return 3;
  }
  // The library stays loaded until the process ends, as the engine
  // expects of a host that translates until it exits.
  SEngine engine;
  engine.init = reinterpret_cast<KV_InitFn>(GetProcAddress(module, "KV_Init"));
  engine.setLangPair = reinterpret_cast<KV_SetLangPairFn>(GetProcAddress(module, "KV_SetLangPair"));
  engine.translate = reinterpret_cast<KV_TranslateFn>(GetProcAddress(module, "KV_Translate"));
  engine.free = reinterpret_cast<KV_FreeFn>(GetProcAddress(module, "KV_Free"));
  engine.unknownWords =
      reinterpret_cast<KV_GetUnknownWordsFn>(GetProcAddress(module, "KV_GetUnknownWords"));
  if (engine.init == nullptr || engine.setLangPair == nullptr || engine.translate == nullptr ||
      engine.free == nullptr || engine.unknownWords == nullptr) {
    std::cerr << "kvtranslate: the engine library lacks its KV_ functions\n";
    return 3;
  }
  SetConsoleCtrlHandler(OnControl, TRUE);
  if (engine.init(Progress) == 0) {
    std::cerr << "kvtranslate: the engine did not start from the data folder "
              << (folder == "/" ? "" : folder) << "/DATA\n";
    // Why, as the engine reported it (a library without the function says
    // nothing more).
    auto messages = reinterpret_cast<KV_GetStartMessagesFn>(
        GetProcAddress(module, "KV_GetStartMessages"));
    if (messages != nullptr) {
      std::u16string text(static_cast<size_t>(messages(nullptr, 0)), u'\0');
      messages(text.data(), static_cast<int32_t>(text.size()));
      text.resize(std::char_traits<char16_t>::length(text.c_str()));
      size_t start = 0;
      while (start < text.size()) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos)
          end = text.size();
        if (end > start)
          std::cerr << "kvtranslate: " << EncodeUtf8(text.substr(start, end - start)) << "\n";
        start = end + 1;
      }
    }
    return 3;
  }
  if (engine.setLangPair(direction) != 0) {
    std::cerr << "kvtranslate: the engine has no direction "
              << (direction == 0 ? "en-es" : "es-en") << "\n";
    return 3;
  }

  int status = 0;
  unsigned long number = 0;
  std::string line;
  std::istream& in = std::cin;
  std::ostream& out = std::cout;
  try {
    while (!g_interrupted.load()) {
      line.clear();
      bool ended = false;
      bool capped = false;
      for (int c = in.get(); c != EOF; c = in.get()) {
        if (c == '\n') {
          ended = true;
          break;
        }
        if (!capped && line.size() == kLineCap) {
          // Past the cap the line goes through as it is read.
          capped = true;
          out << line;
          line.clear();
        }
        if (capped)
          out.put(static_cast<char>(c));
        else
          line.push_back(static_cast<char>(c));
      }
      if (!ended && line.empty() && !capped)
        break;
      ++number;
      if (capped) {
        std::cerr << "kvtranslate: line " << number << " is longer than " << kLineCap
                  << " bytes; written unchanged\n";
        status = 1;
        out << (ended ? "\n" : "");
        if (!ended)
          break;
        continue;
      }
      const bool crlf = !line.empty() && line.back() == '\r';
      if (crlf)
        line.pop_back();
      const char* failure = nullptr;
      std::u16string text;
      std::string written = line;
      if (line.empty()) {
        // nothing to translate
      } else if (std::memchr(line.data(), 0, line.size()) != nullptr) {
        failure = "holds a NUL";
      } else if (!DecodeUtf8(line, text)) {
        failure = "is not UTF-8";
      } else {
        char16_t* result = nullptr;
        int32_t length = 0;
        if (engine.translate(text.c_str(), static_cast<int32_t>(text.size()), &result,
                             &length) != 0 ||
            result == nullptr || length < 1) {
          failure = "is past the engine's limits";
        } else {
          written = EncodeUtf8(
              ApplyUnknownMarks(std::u16string(result, static_cast<size_t>(length - 1)), marks));
        }
        engine.free();
      }
      if (failure != nullptr) {
        std::cerr << "kvtranslate: line " << number << " " << failure << "; written unchanged\n";
        status = 1;
      }
      out << written << (crlf ? "\r" : "") << (ended ? "\n" : "");
      if (!ended)
        break;
    }
  } catch (const std::bad_alloc&) {
    out.flush();
    std::cerr << "kvtranslate: out of memory at line " << number << "\n";
    return 4;
  }
  out.flush();
  if (g_interrupted.load()) {
    std::cerr << "kvtranslate: interrupted after line " << number << "\n";
    return 130;
  }
  return status;
}
