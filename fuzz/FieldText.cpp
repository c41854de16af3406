// The field format of pooled strings ('~', length, '#', characters): the
// cursor and TakeField agree, and the searches and replacements that
// readers use on outside text stay within it.
#include <cstddef>
#include <cstdint>

#include "engine/base/FieldCursor.h"
#include "engine/base/PoolString.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CPoolString text = fuzz::Text(data, size);
  CPoolString taken(text);
  CFieldCursor cursor(text);
  for (int field = 0; field < 64 && taken.HasField(); ++field) {
    fuzz::Check(cursor.HasField(), "the cursor sees the field TakeField sees");
    fuzz::Check(fuzz::Std(cursor.TakeField()) == fuzz::Std(taken.TakeField()),
                "the cursor reads the payload TakeField reads");
  }
  fuzz::Check(cursor.HasField() == taken.HasField(), "both end on the same rest");
  fuzz::Check(cursor.Remaining() == taken.GetLength(), "both leave the same rest");

  fuzz::Check(text.Compare(text) == kCompareEqual, "a text equals itself");
  if (size >= 2) {
    // The first byte picks the searched text's length, the second the mode.
    const uint32_t findLength = 1 + data[0] % 4;
    const unsigned int mode = data[1] % 3;
    CPoolString find;
    text.Mid(find, 2, findLength);
    CPoolString replaced(text);
    if (replaced.ReplaceAll(find, CPoolString("<>"), mode, 0))
      fuzz::Check(!text.Contains(find, mode) || replaced.GetLength() != 0 ||
                      find.GetLength() != 0,
                  "a replacement leaves a text");
    uint32_t pos = 0;
    if (text.FindPos(find, pos, mode, 0))
      fuzz::Check(pos + find.GetLength() <= text.GetLength(), "a match lies within the text");
  }
  return 0;
}
