// Code-page conversions of outside text: Windows-1252 and DOS 437 bytes,
// and UTF-16 units to Windows-1252.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/PoolString.h"
#include "engine/base/WideString.h"
#include "fuzz/FuzzSupport.h"
#include "platform/CodePage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16))
    return 0;
  const CPoolString text = fuzz::Text(data, size);
  const CPoolString dos = text.ConvertedCodePage(kCodePage1252, kCodePageDos437);
  fuzz::Check(dos.GetLength() == text.GetLength(), "a code-page conversion keeps the length");
  (void)dos.ConvertedCodePage(kCodePageDos437, kCodePage1252);

  const int byteCount = static_cast<int>(size);
  std::vector<WCHAR> wide(size + 1);
  const int units = MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<LPCSTR>(data), byteCount,
                                        wide.data(), static_cast<int>(wide.size()));
  fuzz::Check(units <= byteCount, "one unit per byte");
  // The input read as UTF-16 units, converted to bytes.
  std::vector<WCHAR> asUnits(size / 2);
  for (size_t i = 0; i < asUnits.size(); ++i)
    asUnits[i] = static_cast<WCHAR>(data[2 * i] | data[2 * i + 1] << 8);
  std::vector<char> bytes(asUnits.size() + 1);
  BOOL usedDefault = FALSE;
  const int written =
      WideCharToMultiByte(CP_ACP, 0, asUnits.data(), static_cast<int>(asUnits.size()),
                          bytes.data(), static_cast<int>(bytes.size()), nullptr, &usedDefault);
  fuzz::Check(written <= static_cast<int>(asUnits.size()), "one byte per unit");
  CWideString wideText;
  (void)PoolToWideString(text);
  (void)WideToPoolString(wideText);
  return 0;
}
