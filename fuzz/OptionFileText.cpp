// Option files (".bop"): the input is the file, loaded from the data
// folder. A file that loads is saved, and the saved file loads to the same
// options, names, values, defaults and flags (unless a line is too long to
// be read whole).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/BufferedFile.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/FileSystem.h"
#include "engine/model/OptionFile.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Everything a round trip must keep.
std::string Describe(const COptionFileRef& file) {
  std::string text = std::to_string(file.GetFirstHeaderNumber()) + " " +
                     std::to_string(file.GetSecondHeaderNumber()) + "\n";
  for (uint32_t i = 0; i < file.GetOptionCount(); ++i) {
    for (int32_t language : {1000, 1001}) {
      text += fuzz::Std(file.GetOptionName(i, language)) + ":";
      for (uint32_t v = 0; v < file.GetValueCount(i); ++v)
        text += "|" + fuzz::Std(file.GetValueName(i, v, language));
      text += "\n";
    }
    text += std::to_string(file.GetDefaultIndexes().At(i)) + "," +
            std::to_string(file.GetFlag(i)) + "\n";
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::CDeviceTree tree;
  static const bool started = [] {
    tree.Put("Kv/Wendrel.exe", reinterpret_cast<const uint8_t*>("MZ"), 2);
    (void)FileSystemStart(CPoolString("\\Kv"));
    return true;
  }();
  (void)started;
  if (size > (1u << 20))
    return 0;
  tree.Put("Kv/input.bop", data, size);
  COptionFileRef file{CPoolString("input.bop")};
  const uint32_t count = file.GetOptionCount();
  fuzz::Check(file.GetDefaultIndexes().GetCount() == count, "one default index per option");
  for (uint32_t i = 0; i < count; ++i) {
    const CPoolString name = file.GetOptionName(i, 1000);
    const int32_t found = file.FindOption(name, 1000);
    fuzz::Check(found >= 0 && static_cast<uint32_t>(found) <= i, "an option's name finds it");
    if (file.GetValueCount(i) != 0)
      (void)file.FindValueIndex(name, file.GetValueName(i, 0, 1000), 1000);
  }
  if (file.GetError() != 0 || !file.HasBody())
    return 0;
  // A line of kBufferedLineLimit characters or more comes in pieces, each
  // read as an item of its own: such a file loads, but does not come back
  // the same way after a write.
  size_t line = 0;
  for (size_t i = 0; i < size; ++i) {
    line = (data[i] == '\n' || data[i] == 0) ? 0 : line + 1;
    if (line + 1 >= kBufferedLineLimit)
      return 0;
  }

  CBufferedFile* writer = BufferedCreate(kAreaData, CPoolString("saved.bop"), 't', 0);
  if (writer == nullptr)
    return 0;
  const bool saved = file.Save(writer);
  DeleteObject(writer);
  fuzz::Check(saved, "a file that loaded can be saved");
  COptionFileRef again{CPoolString("saved.bop")};
  fuzz::Check(again.GetError() == 0, "a saved file loads");
  fuzz::Check(Describe(again) == Describe(file), "a saved file loads to the same options");
  return 0;
}
