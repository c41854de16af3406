// Helpers shared by the fuzz targets: the input as engine text, a check
// that stops the run on a broken promise, and a private device tree for the
// targets that read files.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/PoolString.h"
#include "platform/FileSystemRoot.h"

namespace fuzz {

// The input bytes as one text, NUL bytes included.
inline CPoolString Text(const uint8_t* data, size_t size) {
  CPoolString text;
  if (size == 0 || size >= UINT32_MAX)
    return text;
  char* buffer = text.GetBuffer(static_cast<uint32_t>(size));
  if (buffer != nullptr) {
    std::copy(data, data + size, buffer);
    text.SetLength(static_cast<uint32_t>(size));
  }
  return text;
}

inline std::string Std(const CPoolString& text) {
  return std::string(text.GetText(), text.GetLength());
}

// A promise of the reader that the input broke: report and stop, so that
// libFuzzer keeps the input.
inline void Check(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
  }
}

// A fresh temporary folder made the file system root, for the life of the
// process; engine paths such as "\\input.bin" then name files below it.
class CDeviceTree {
public:
  CDeviceTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kfuzzXXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
      std::abort();
    m_root = pattern;
    SetFileSystemRoot(m_root.c_str());
  }
  ~CDeviceTree() {
    SetFileSystemRoot(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
  }
  CDeviceTree(const CDeviceTree&) = delete;
  CDeviceTree& operator=(const CDeviceTree&) = delete;

  // Writes the bytes to a POSIX path below the root.
  void Put(const std::string& relative, const uint8_t* data, size_t size) const {
    const std::filesystem::path path = m_root / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  void Remove(const std::string& relative) const {
    std::error_code ignored;
    std::filesystem::remove(m_root / relative, ignored);
  }
  const std::filesystem::path& Root() const { return m_root; }

private:
  std::filesystem::path m_root;
};

}  // namespace fuzz
