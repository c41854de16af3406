// espeakcorpus: speaks carriers of espeak-ng phoneme input and writes what
// was said, for the analysis of voicebuild's espeak voice.
//
//     espeakcorpus VOICE CARRIERS.txt OUT.idx OUT.raw
//
// CARRIERS.txt holds one carrier a line ("name<TAB>[[phonemes]]"). Every
// carrier is spoken at a flat pitch (range 0) with the given voice; OUT.raw
// gets its samples (16-bit little-endian, mono, at the voice's rate) one
// carrier after another, and OUT.idx a block per carrier:
//     U <name> <first sample in OUT.raw> <sample count>
//     P <phoneme> <sample>            (one line per phoneme event)
// The first line of OUT.idx is "R <rate> <espeak-ng version>". The exit
// status is 2 when the library speaks without phoneme events.
#include <espeak-ng/speak_lib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Event {
  std::string phoneme;
  long sample;
};

// Words a minute: slow speech, so that at the prosody's usual duration
// scale of one half the voice speaks at about espeak-ng's own pace.
constexpr int kRate = 80;

std::vector<int16_t> g_samples;
std::vector<Event> g_events;

int Collect(short* wav, int count, espeak_EVENT* events) {
  if (wav != nullptr && count > 0)
    g_samples.insert(g_samples.end(), wav, wav + count);
  for (espeak_EVENT* e = events; e != nullptr && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
    if (e->type != espeakEVENT_PHONEME)
      continue;
    char name[9] = {};
    std::memcpy(name, e->id.string, 8);
    g_events.push_back({name, static_cast<long>(e->sample)});
  }
  return 0;
}

bool WriteSamples(std::FILE* out, const std::vector<int16_t>& samples) {
  std::vector<uint8_t> bytes(samples.size() * 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    uint16_t v = static_cast<uint16_t>(samples[i]);
    bytes[2 * i] = static_cast<uint8_t>(v & 0xFF);
    bytes[2 * i + 1] = static_cast<uint8_t>(v >> 8);
  }
  return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: espeakcorpus VOICE CARRIERS.txt OUT.idx OUT.raw\n");
    return 1;
  }
  int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_PHONEME_EVENTS);
  if (rate <= 0) {
    std::fprintf(stderr, "espeakcorpus: espeak-ng does not start\n");
    return 1;
  }
  if (espeak_SetVoiceByName(argv[1]) != EE_OK) {
    std::fprintf(stderr, "espeakcorpus: no voice %s\n", argv[1]);
    return 1;
  }
  espeak_SetParameter(espeakRANGE, 0, 0);
  espeak_SetParameter(espeakPITCH, 50, 0);
  espeak_SetParameter(espeakRATE, kRate, 0);
  espeak_SetSynthCallback(Collect);
  std::FILE* in = std::fopen(argv[2], "r");
  std::FILE* idx = std::fopen(argv[3], "w");
  std::FILE* raw = std::fopen(argv[4], "wb");
  if (in == nullptr || idx == nullptr || raw == nullptr) {
    std::fprintf(stderr, "espeakcorpus: cannot open the files\n");
    return 1;
  }
  std::fprintf(idx, "R %d %s\n", rate, espeak_Info(nullptr));
  long written = 0;
  long eventsSeen = 0;
  char line[512];
  while (std::fgets(line, sizeof line, in) != nullptr) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
      text.pop_back();
    size_t tab = text.find('\t');
    if (text.empty() || tab == std::string::npos)
      continue;
    std::string name = text.substr(0, tab);
    std::string phonemes = text.substr(tab + 1);
    g_samples.clear();
    g_events.clear();
    espeak_Synth(phonemes.c_str(), phonemes.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8 | espeakPHONEMES,
                 nullptr, nullptr);
    espeak_Synchronize();
    std::fprintf(idx, "U %s %ld %zu\n", name.c_str(), written, g_samples.size());
    for (const Event& e : g_events)
      std::fprintf(idx, "P %s %ld\n", e.phoneme.c_str(), e.sample);
    eventsSeen += static_cast<long>(g_events.size());
    if (!WriteSamples(raw, g_samples)) {
      std::fprintf(stderr, "espeakcorpus: cannot write the samples\n");
      return 1;
    }
    written += static_cast<long>(g_samples.size());
  }
  espeak_Terminate();
  bool ok = std::fclose(idx) == 0 && std::fclose(raw) == 0;
  std::fclose(in);
  if (!ok)
    return 1;
  if (eventsSeen == 0 && written > 0) {
    std::fprintf(stderr, "espeakcorpus: espeak-ng gave no phoneme events\n");
    return 2;
  }
  return 0;
}
