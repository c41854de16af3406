// The exported names of Voice_Spa.dll.
#include "speech/SpeechLibrary.h"

#define VOICE_EXPORT extern "C" __attribute__((visibility("default")))

VOICE_EXPORT int Init_TTS() { return speech::InitSpeech(); }
VOICE_EXPORT int Say_TTS(char* text) { return speech::SaySpeech(text); }
VOICE_EXPORT int DeInit_TTS() { return speech::DeInitSpeech(); }
