// The API object's text road over a small engine: UTF-16 text of any
// units (lone surrogates, NULs), any capacity and a null buffer into
// Translate and SplitSentences. Each call answers a code and writes only
// inside the buffer it is given.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/api/ApiObject.h"
#include "engine/api/ApiTables.h"
#include "fuzz/FuzzSupport.h"
#include "tests/engine/api/FakeApiEngine.h"

namespace {

CApiObject* Object() {
  static CFakeApiEngine* engine = [] {
    auto* made = new CFakeApiEngine;
    BuildApiCaches(*made);
    return made;
  }();
  static CApiObject* object = [] {
    CApiObject* made = NewObject<CApiObject>(engine);
    made->SetLanguagePair(9, 10);
    return made;
  }();
  return object;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || size > (1u << 18))
    return 0;
  const uint32_t capacity = (data[0] | data[1] << 8) % 4096;
  const bool nullBuffer = (data[2] & 1) != 0;
  std::vector<char16_t> text((size - 4) / 2 + 1);
  for (size_t i = 0; i + 1 < text.size(); ++i)
    text[i] = static_cast<char16_t>(data[4 + 2 * i] | data[5 + 2 * i] << 8);
  text.back() = 0;

  std::vector<char16_t> buffer(capacity + 8, u'#');
  uint32_t room = capacity;
  const uint32_t answer =
      Object()->Translate(text.data(), nullBuffer ? nullptr : buffer.data(), &room);
  fuzz::Check(answer == 0 || answer == 2 || answer == 14 || answer == 17, "a Translate code");
  for (size_t i = capacity; i < buffer.size(); ++i)
    fuzz::Check(buffer[i] == u'#', "nothing written past the capacity");

  std::vector<uint32_t> positions(capacity / 4 + 4, 0xABCDu);
  uint32_t positionRoom = capacity / 4;
  const uint32_t split = Object()->SplitSentences(text.data(), positions.data(), &positionRoom);
  fuzz::Check(split == 0 || split == 14 || split == 17, "a SplitSentences code");
  for (size_t i = capacity / 4; i < positions.size(); ++i)
    fuzz::Check(positions[i] == 0xABCDu, "no position past the capacity");
  return 0;
}
