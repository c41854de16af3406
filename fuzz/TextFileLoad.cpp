// A pane's text file: any bytes give a text; after FF FE one character for
// every further two bytes, otherwise (Windows-1252, every byte defined)
// one character per byte.
#include <cstddef>
#include <cstdint>

#include "app/ui/TextEntryFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20))
    return 0;
  bool converted = false;
  const std::u16string text = DecodeTextFile(data, size, 1252, &converted);
  const bool marked = size >= 2 && data[0] == 0xFF && data[1] == 0xFE;
  fuzz::Check(converted == !marked, "converted exactly when there is no mark");
  if (marked)
    fuzz::Check(text.size() == size / 2 - 1, "one character per two bytes after the mark");
  else
    fuzz::Check(text.size() == size, "one character per Windows-1252 byte");
  return 0;
}
