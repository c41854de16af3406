// Dialog templates (DLGTEMPLATE and DLGTEMPLATEEX) as a resource holds
// them: the reader checks every field, text and item against the bytes
// before the dialog manager makes a window.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "platform/controls/DialogTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SDialogTemplate read;
  if (!ReadDialogTemplate(data, size, read)) {
    fuzz::Check(read.items.empty(), "a refused template leaves nothing read");
    return 0;
  }
  fuzz::Check(read.size <= size, "a read template ends inside its bytes");
  // Each item takes at least 24 bytes after the 18 of the head.
  fuzz::Check(read.items.size() * 24 + 18 <= size, "no more items than the bytes can hold");
  size_t texts = read.title.size() + read.face.size() + read.menu.text.size() + read.windowClass.text.size();
  for (const SDialogItemTemplate& item : read.items) {
    fuzz::Check(item.windowClass.isNumber || !item.windowClass.text.empty(), "every item names its class");
    if (item.creationSize != 0) {
      const auto* start = reinterpret_cast<const uint8_t*>(item.creationData);
      fuzz::Check(start >= data && start + item.creationSize <= data + read.size,
                  "an item's creation data lies inside the template");
    }
    texts += item.title.text.size() + item.windowClass.text.size();
  }
  fuzz::Check(texts * 2 <= size, "texts take no more units than the bytes hold");
  return 0;
}
