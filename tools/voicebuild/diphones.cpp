// voicediphones: the diphones the speech library asks for when it speaks
// the Spanish headwords of the dictionary sources.
//
//     voicediphones OUT.txt SOURCE.tsv...
//
// Every headword (the first field of a Spanish-English source, the fourth of
// an English-Spanish one; the file's "%language" line tells which) is spoken
// with playback off; after each phrase the segment list's diphone codes are
// counted. OUT.txt gets one line per diphone: "previous current count".
#include "platform/CodePage.h"
#include "speech/Prosody.h"
#include "speech/SpeechLibrary.h"
#include "speech/SynthesisRun.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::map<int, long> g_counts;

void CountSegments() {
  const speech::ProsodyState& ps = speech::Prosody();
  for (int i = 0; i < ps.segmentCount; ++i) {
    int code = ps.segments[i].code;
    if ((code & 0xF000) != 0xF000)
      ++g_counts[code];
  }
}

std::u16string DecodeUtf8(const std::string& in) {
  std::u16string out;
  for (size_t i = 0; i < in.size();) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : -1;
    if (extra < 0 || i + extra >= in.size() + (extra == 0 ? 1 : 0)) {
      out.push_back(u'?');
      ++i;
      continue;
    }
    unsigned v = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k)
      v = (v << 6) | (static_cast<unsigned char>(in[i + k]) & 0x3F);
    i += 1 + extra;
    out.push_back(static_cast<char16_t>(v));
  }
  return out;
}

std::string ToAnsi(const std::string& utf8) {
  std::u16string wide = DecodeUtf8(utf8);
  std::string out(wide.size() * 2 + 1, '\0');
  int n = wide.empty() ? 0
                       : WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(wide.data()),
                                             static_cast<int>(wide.size()), out.data(),
                                             static_cast<int>(out.size()), nullptr, nullptr);
  out.resize(static_cast<size_t>(n));
  return out;
}

// The Spanish words of one source file.
bool ReadHeadwords(const char* path, std::set<std::string>& words) {
  std::ifstream in(path);
  if (!in)
    return false;
  std::string line;
  size_t field = 0;
  while (std::getline(in, line)) {
    if (line.rfind("%language", 0) == 0) {
      // 1000: English to Spanish, the Spanish word is the translation;
      // 1001: Spanish to English, it is the headword.
      field = line.find("1000") != std::string::npos ? 3 : 0;
      continue;
    }
    if (line.empty() || line[0] == '#' || line[0] == '%')
      continue;
    std::vector<std::string> cols;
    std::stringstream split(line);
    std::string col;
    while (std::getline(split, col, '\t'))
      cols.push_back(col);
    if (cols.size() > field && !cols[field].empty())
      words.insert(cols[field]);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: voicediphones OUT.txt SOURCE.tsv...\n");
    return 1;
  }
  std::set<std::string> words;
  for (int i = 2; i < argc; ++i) {
    if (!ReadHeadwords(argv[i], words)) {
      std::fprintf(stderr, "voicediphones: cannot read %s\n", argv[i]);
      return 1;
    }
  }
  speech::SetSpeechPlayback(false);
  speech::SetPhraseTraceHook(CountSegments);
  for (const std::string& word : words) {
    std::string text = ToAnsi(word);
    if (speech::InitSpeech() != 1)
      return 1;
    speech::SaySpeech(text.data());
    speech::DeInitSpeech();
  }
  speech::SetPhraseTraceHook(nullptr);
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr)
    return 1;
  std::fprintf(out, "# diphones of %zu headwords: previous current count\n", words.size());
  for (const auto& [code, count] : g_counts)
    std::fprintf(out, "%d %d %ld\n", (code - 1) / 35, (code - 1) % 35 + 1, count);
  return std::fclose(out) == 0 ? 0 : 1;
}
