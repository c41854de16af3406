// Whole markup files read as documents: the header into the dh table, the
// style sheet and the embedded objects, then the body item by item; every
// style resolved in both modes; then the file copied through the writer,
// and a copy that succeeded copied again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/base/FileSystem.h"
#include "engine/markup/QsxDocument.h"
#include "fuzz/FuzzSupport.h"

namespace {

std::string ReadFile(const fuzz::CDeviceTree& tree, const char* name) {
  std::ifstream in(tree.Root() / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool CopyFile(const char* from, const char* to) {
  CQsxDocument source(CPoolString(from), false);
  CQsxDocument target(CPoolString(to), true);
  return target.CopyFrom(source) && target.Save();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::CDeviceTree tree;
  static bool started = (FileSystemStart(CPoolString("\\")), true);
  (void)started;
  if (size > (1u << 20))
    return 0;
  tree.Put("in.qsx", data, size);
  {
    CQsxDocument document(CPoolString("\\in.qsx"), false);
    fuzz::Check(document.Rewind(), "an existing file can be read");
    CQsxCode code;
    size_t items = 0;
    while (document.ReadHeader(code))
      fuzz::Check(++items <= size, "the header ends");
    CQsxStyleSheet& sheet = document.GetStyleSheet();
    for (uint16_t i = 0; i < sheet.GetCount(); ++i)
      sheet.ResolveStyle(sheet.GetEntryAt(static_cast<int16_t>(i)).GetNumber(), i % 2 == 1);
    CQsxObjectStore& objects = document.GetObjects();
    uint64_t objectBytes = 0;
    for (uint16_t i = 0; i < objects.GetCount(); ++i) {
      CBlockDyn chunk;
      for (bool more = objects.BeginRead(i, chunk); more; more = objects.ReadNextChunk(chunk))
        objectBytes += chunk.GetLength();
    }
    fuzz::Check(objectBytes <= size, "objects hold no more bytes than the file");
    uint64_t text = 0;
    document.ClearError();
    for (;;) {
      bool more = document.ReadNext();
      int16_t kind = document.GetLastKind();
      if (!more && kind != kQsxItemDCode && kind != kQsxItemStyleEntry)
        break;
      text += document.GetText().GetLength();
      fuzz::Check(++items <= size, "the body ends");
    }
    fuzz::Check(text <= size, "text runs hold no more than the file");
  }
  if (CopyFile("\\in.qsx", "\\out.qsx")) {
    std::string once = ReadFile(tree, "out.qsx");
    fuzz::Check(CopyFile("\\out.qsx", "\\again.qsx"), "a written document reads back");
    fuzz::Check(ReadFile(tree, "again.qsx") == once, "a copy of a copy is the same");
  }
  tree.Remove("out.qsx");
  tree.Remove("again.qsx");
  return 0;
}
