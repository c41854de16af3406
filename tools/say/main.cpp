// say: speaks UTF-8 text from standard input through Voice_Spa.dll, which
// it loads from its own folder and binds by name, in pieces of at most 80
// characters cut at separators, each in Windows-1252, as the translator's
// speech thread does.
//
//   say [--wav FILE] [--trace]
//
// --wav FILE   writes the sound to FILE (10000 Hz, mono, 16 bits) instead of
//              playing it.
// --trace      also prints every phrase with its accent levels, pitch
//              targets and the duration items' scales per diphone (from the
//              back end linked into this program; the sound still comes from
//              the library).
#include "platform/CodePage.h"
#include "platform/Module.h"
#include "platform/WaveOut.h"
#include "speech/PhraseList.h"
#include "speech/Prosody.h"
#include "speech/SpeechLibrary.h"
#include "speech/SpeechTables.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using InitFunction = int (*)();
using SayFunction = int (*)(char*);

std::u16string DecodeUtf8(const std::string& in) {
  std::u16string out;
  for (size_t i = 0; i < in.size();) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + extra >= in.size() + (extra == 0 ? 1 : 0)) {
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    unsigned long v = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char d = static_cast<unsigned char>(in[i + k]);
      ok = ok && (d & 0xC0) == 0x80;
      v = (v << 6) | (d & 0x3F);
    }
    i += ok ? 1 + extra : 1;
    out.push_back(ok && v < 0x10000 ? static_cast<char16_t>(v) : u'\uFFFD');
  }
  return out;
}

bool IsSeparator(char16_t c) {
  return c == u' ' || c == u'\n' || c == u'\t' || c == u',' || c == u'.' || c == u';' || c == u':' ||
         c == u'!' || c == u'?';
}

// Pieces of at most 80 characters, cut after the last separator that fits.
std::vector<std::u16string> CutPieces(const std::u16string& text) {
  std::vector<std::u16string> pieces;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.size();
    if (end - start > 80) {
      end = start + 80;
      size_t cut = end;
      while (cut > start && !IsSeparator(text[cut - 1]))
        --cut;
      if (cut > start)
        end = cut;
    }
    pieces.push_back(text.substr(start, end - start));
    start = end;
  }
  return pieces;
}

std::string ToAnsi(const std::u16string& piece) {
  std::string out(piece.size() * 2 + 1, '\0');
  int n = piece.empty() ? 0
                        : WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(piece.data()),
                                              static_cast<int>(piece.size()), out.data(),
                                              static_cast<int>(out.size()), nullptr, nullptr);
  out.resize(static_cast<size_t>(n));
  return out;
}

const char* SymbolName(int code) {
  const char* name = code > 0 && code < 112 ? speech::SpeechSymbolTable[code] : nullptr;
  return name != nullptr ? name : "?";
}

int g_phrase = 0;

void PrintPhrase() {
  const speech::PhraseListState& list = speech::PhraseList();
  const speech::ProsodyState& ps = speech::Prosody();
  std::printf("phrase %d\n  list:", ++g_phrase);
  for (int i = 0; i <= list.cursor && i < speech::kPhraseListSize; ++i) {
    int c = list.bytes[i];
    if (c == speech::kCodeRecord && i + 6 <= list.cursor) {
      std::printf(" [%c %d %d]", list.bytes[i + 1] >= 32 && list.bytes[i + 1] < 127 ? list.bytes[i + 1] : '?',
                  static_cast<int16_t>((list.bytes[i + 2] << 8) | list.bytes[i + 3]),
                  static_cast<int16_t>((list.bytes[i + 4] << 8) | list.bytes[i + 5]));
      i += 6;
      continue;
    }
    if (c != 0)
      std::printf(" %s", SymbolName(c));
  }
  std::printf("\n  accents:");
  for (int i = 0; i <= list.cursor && i + 3 < speech::kPhraseListSize; ++i) {
    int c = list.bytes[i];
    if (c == speech::kCodeRecord) {
      i += 6;
      continue;
    }
    if (c >= 24 && c <= 33) {
      std::printf(" %s%s", SymbolName(c), list.bytes[i + 1] ? SymbolName(list.bytes[i + 1]) : "");
      for (int k = 2; k <= 3; ++k)
        if (list.bytes[i + k] >= 44 && list.bytes[i + k] <= 59)
          std::printf("/%d", list.bytes[i + k] - 48);
      i += 3;
    }
  }
  std::printf("\n  pitch targets:");
  for (int t = 0; t < ps.targetCount; ++t) {
    const speech::PitchTarget& p = ps.targets[t];
    std::printf(" {%s %d Hz, %d steps, +%d}", p.kind == 1 ? "final" : "target",
                p.period != 0 ? 10400 / p.period : 0, p.steps, p.offset);
  }
  // Each diphone segment's code with the scales of its duration items, so
  // that a voice's lengths can be worked out from its frame descriptions.
  std::printf("\n  durations:");
  int item = 0;
  for (int s = 0; s < ps.segmentCount; ++s) {
    const speech::PhraseSegment& seg = ps.segments[s];
    if ((seg.code & 0xF000) == 0xF000) {
      std::printf(" [%c]", seg.code & 0xFF);
      continue;
    }
    std::printf(" %d:", seg.code);
    for (int n = 0; n < seg.items && item < ps.itemCount; ++n, ++item)
      std::printf("%s%d", n ? "," : "", ps.items[item].scale);
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  bool trace = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--wav") == 0 && i + 1 < argc) {
      // The library cannot tell its host that the file failed: the file is
      // made here first (with its folder), so that a bad path is reported.
      std::filesystem::path wav(argv[++i]);
      std::error_code error;
      if (wav.has_parent_path())
        std::filesystem::create_directories(wav.parent_path(), error);
      if (!std::ofstream(wav, std::ios::binary)) {
        std::fprintf(stderr, "say: %s cannot be written\n", argv[i]);
        return 2;
      }
      SetWaveOutputFile(argv[i]);
    } else if (std::strcmp(argv[i], "--trace") == 0) {
      trace = true;
    } else {
      std::fprintf(stderr, "usage: say [--wav FILE] [--trace] < text\n");
      return 2;
    }
  }
  WCHAR self[1024];
  DWORD n = GetModuleFileNameW(nullptr, self, 1024);
  std::u16string path(reinterpret_cast<const char16_t*>(self), n);
  size_t slash = path.find_last_of(u'\\');
  path = (slash == std::u16string::npos ? u"" : path.substr(0, slash + 1)) + u"Voice_Spa.dll";
  HMODULE library = LoadLibraryW(reinterpret_cast<LPCWSTR>(path.c_str()));
  if (library == nullptr) {
    std::fprintf(stderr, "say: Voice_Spa.dll could not be loaded\n");
    return 3;
  }
  auto init = reinterpret_cast<InitFunction>(GetProcAddress(library, "Init_TTS"));
  auto say = reinterpret_cast<SayFunction>(GetProcAddress(library, "Say_TTS"));
  auto deinit = reinterpret_cast<InitFunction>(GetProcAddress(library, "DeInit_TTS"));
  if (init == nullptr || say == nullptr || deinit == nullptr) {
    std::fprintf(stderr, "say: Voice_Spa.dll lacks Init_TTS, Say_TTS or DeInit_TTS\n");
    return 3;
  }
  std::string input;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0)
    input.append(buffer, got);
  int status = 0;
  if (trace) {
    speech::SetSpeechPlayback(false);
    speech::SetPhraseTraceHook(PrintPhrase);
  }
  for (const std::u16string& piece : CutPieces(DecodeUtf8(input))) {
    std::string text = ToAnsi(piece);
    if (trace && speech::InitSpeech() == 1) {
      std::string copy = text;
      speech::SaySpeech(copy.data());
      speech::DeInitSpeech();
    }
    if (init() != 1) {
      std::fprintf(stderr, "say: Init_TTS failed\n");
      status = 1;
      break;
    }
    std::vector<char> writable(text.begin(), text.end());
    writable.push_back('\0');
    if (say(writable.data()) != 1)
      status = 1;
    deinit();
  }
  FreeLibrary(library);
  return status;
}
