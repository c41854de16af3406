// The device installer's package manifest and its installation record:
// any bytes are read or refused with a line number inside the text; what
// is read holds only device paths from '\' without "..".
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tools/devinstall/PackageManifest.h"

namespace {

void CheckPath(const std::u16string& path) {
  if (path.empty() || path[0] != u'\\')
    __builtin_trap();
  size_t at = 0;
  while (at <= path.size()) {
    size_t end = path.find(u'\\', at);
    if (end == std::u16string::npos)
      end = path.size();
    if (path.compare(at, end - at, u"..") == 0)
      __builtin_trap();
    at = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t lines = 1;
  for (char c : text)
    lines += c == '\n';
  for (EManifestKind kind : {EManifestKind::Package, EManifestKind::Record}) {
    SPackageManifest manifest;
    int badLine = 0;
    std::string message;
    if (!ReadPackageManifest(text, kind, manifest, badLine, message)) {
      if (badLine < 0 || static_cast<size_t>(badLine) > lines || message.empty())
        __builtin_trap();
      continue;
    }
    CheckPath(manifest.folder);
    for (const SManifestFile& file : manifest.files)
      CheckPath(file.destination);
    for (const SManifestShortcut& shortcut : manifest.shortcuts) {
      CheckPath(shortcut.link);
      CheckPath(shortcut.target);
    }
    for (const SManifestValue& value : manifest.values)
      if (RootName(value.root).empty())
        __builtin_trap();
  }
  return 0;
}
