// A speech library that plays nothing: each piece it is given goes to the
// recorder that the test program sets, 8-bit pieces widened byte by byte.
// Built without VOICE_STANDIN_WIDE it has no Say_TTS_W.
#include <cstddef>

#define VOICE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
using Recorder = void (*)(const char16_t* piece, int wide);
Recorder g_recorder = nullptr;
}  // namespace

VOICE_EXPORT void VoiceStandIn_SetRecorder(Recorder recorder) { g_recorder = recorder; }
VOICE_EXPORT int Init_TTS() { return 1; }
VOICE_EXPORT int DeInit_TTS() { return 1; }

VOICE_EXPORT int Say_TTS(char* text) {
  char16_t wide[256] = {};
  for (size_t i = 0; i + 1 < sizeof(wide) / sizeof(wide[0]) && text[i] != 0; ++i)
    wide[i] = static_cast<unsigned char>(text[i]);
  if (g_recorder != nullptr)
    g_recorder(wide, 0);
  return 1;
}

#ifdef VOICE_STANDIN_WIDE
VOICE_EXPORT int Say_TTS_W(char16_t* text) {
  if (g_recorder != nullptr)
    g_recorder(text, 1);
  return 1;
}
#endif
