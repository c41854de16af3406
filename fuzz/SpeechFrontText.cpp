// The speech front end over outside text: random code page 850 bytes with
// command marks and ill-formed commands, read unit by unit to the end of
// the text. Every run ends, stays inside its buffers and can be reset.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "speech/Normaliser.h"
#include "speech/SpeechFront.h"

namespace {

void CheckState() {
  const speech::SpeechFrontState& st = speech::FrontState();
  const speech::InputWindow& w = st.window;
  fuzz::Check(w.cursor >= 0 && w.cursor < speech::kInputWindowSize, "the cursor stays in the window");
  fuzz::Check(w.cursor + w.pending < speech::kInputWindowSize, "pending characters stay in the window");
  fuzz::Check(w.stackLimit > 0 && w.stackLimit <= speech::kInputWindowTop, "the records stay in the window");
  fuzz::Check(w.currentRecord >= w.stackLimit && w.currentRecord <= speech::kInputWindowTop,
              "the current record is one of the records");
  fuzz::Check(st.output.count >= 0 && st.output.count < speech::kOutputSize, "the output count fits");
  fuzz::Check(st.output.position <= st.output.count || st.output.position == 0 ||
                  st.output.position <= speech::kOutputSize,
              "the output read position fits");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096)
    return 0;
  std::vector<uint8_t> text(data, data + size);
  speech::StartSpeechFront(text.data(), static_cast<int>(text.size()));
  constexpr uint8_t kGuard = 0xA5;
  uint8_t buffer[speech::kUnitSize + 16];
  std::memset(buffer, kGuard, sizeof buffer);
  uint8_t* unit = buffer + 8;
  // Every character gives a bounded number of units; the end must come.
  const size_t limit = 64 * (size + 8);
  size_t units = 0;
  for (;;) {
    int kind = speech::ReadSpeechUnit(unit);
    CheckState();
    fuzz::Check(kind >= speech::kUnitCommand && kind <= speech::kUnitEnd, "a known unit kind");
    if (kind == speech::kUnitPhonemes)
      fuzz::Check(unit[0] <= speech::kMaxSlots + 3, "a phoneme unit keeps to its slots");
    fuzz::Check(++units < limit, "the text ends");
    if (kind == speech::kUnitEnd)
      break;
  }
  for (int i = 0; i < 8; ++i)
    fuzz::Check(buffer[i] == kGuard && buffer[8 + speech::kUnitSize + i] == kGuard,
                "nothing is written around the unit");
  // The state resets for the next text.
  const uint8_t again[] = "casa";
  speech::StartSpeechFront(again, 4);
  fuzz::Check(speech::ReadSpeechUnit(unit) == speech::kUnitPhonemes, "the state resets");
  return 0;
}
