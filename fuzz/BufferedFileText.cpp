// Buffered files read line by line in text and binary mode, and byte by
// byte after seeks.
#include <cstddef>
#include <cstdint>

#include "engine/base/BufferedFile.h"
#include "engine/base/EngineAlloc.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::CDeviceTree tree;
  if (size > (1u << 20))
    return 0;
  tree.Put("input.txt", data, size);
  for (char mode : {'t', 'b'}) {
    CBufferedFile file(CPoolString("\\input.txt"), false, true, true);
    file.SetMode(mode);
    file.Open();
    if (file.GetStatus() != kFileOk)
      return 0;
    uint64_t characters = 0;
    uint32_t lines = 0;
    while (!file.IsEof() && lines <= size + 1) {
      CPoolString line;
      file.ReadLine(line);
      characters += line.GetLength();
      ++lines;
    }
    fuzz::Check(lines <= size + 1, "reading lines ends");
    fuzz::Check(characters <= size, "lines hold no more than the file");
    file.Seek(static_cast<int32_t>(size / 3));
    int32_t bytes = 0;
    while (file.GetChar() >= 0 && bytes <= static_cast<int32_t>(size))
      ++bytes;
    fuzz::Check(bytes <= static_cast<int32_t>(size), "bytes end at the end of the file");
  }
  return 0;
}
