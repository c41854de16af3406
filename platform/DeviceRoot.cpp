#include "platform/DeviceRoot.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <filesystem>

#include "platform/FileSystemRoot.h"
#include "platform/Registry.h"

namespace {

constexpr char kMarker[] = "device.root";

std::string ProgramFolder() {
  char buffer[4096];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0)
    return std::string();
  return std::filesystem::path(std::string(buffer, static_cast<size_t>(n))).parent_path().string();
}

bool IsMarked(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_regular_file(folder / kMarker, error);
}

}  // namespace

std::string FindDeviceRoot(const std::string& startFolder) {
  const char* chosen = std::getenv("KESTRELON_DEVICE_ROOT");
  std::error_code error;
  if (chosen != nullptr && chosen[0] != 0)
    return std::filesystem::is_directory(chosen, error) ? std::filesystem::path(chosen).lexically_normal().string()
                                                         : std::string();
  std::filesystem::path folder = startFolder.empty() ? ProgramFolder() : startFolder;
  while (!folder.empty()) {
    if (IsMarked(folder))
      return folder.string();
    if (IsMarked(folder / "device"))
      return (folder / "device").string();
    const std::filesystem::path parent = folder.parent_path();
    if (parent == folder)
      break;
    folder = parent;
  }
  return std::string();
}

bool EnterDeviceRoot(const std::string& startFolder) {
  const std::string root = FindDeviceRoot(startFolder);
  if (root.empty())
    return false;
  SetFileSystemRoot(root.c_str());
  SetRegistryFolder(root.c_str());
  return true;
}
