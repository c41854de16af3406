// Result words of the speech front end.
#pragma once

namespace speech {

inline constexpr int kSpeechOk = 0;
// The text given to the synthesizer was missing.
inline constexpr int kSpeechNoText = 3;

}  // namespace speech
