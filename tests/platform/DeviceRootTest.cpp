// The device tree a program finds: the marked folder above it, the build's
// "device" folder beside it, or the one the environment names.
#include "platform/DeviceRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

class DeviceRootTest : public ::testing::Test {
protected:
  DeviceRootTest()
      : m_folder(std::filesystem::temp_directory_path() /
                 ("kestrelon-device-" + std::to_string(std::random_device()()))) {
    std::filesystem::create_directories(m_folder / "build" / "device" / "Program Files" / "Tr");
    std::filesystem::create_directories(m_folder / "build" / "tools" / "host");
    std::ofstream(m_folder / "build" / "device" / "device.root").close();
    const char* saved = std::getenv("KESTRELON_DEVICE_ROOT");
    if (saved != nullptr)
      m_saved = saved;
    unsetenv("KESTRELON_DEVICE_ROOT");
  }
  ~DeviceRootTest() override {
    if (!m_saved.empty())
      setenv("KESTRELON_DEVICE_ROOT", m_saved.c_str(), 1);
    std::filesystem::remove_all(m_folder);
  }
  std::filesystem::path m_folder;
  std::string m_saved;
};

TEST_F(DeviceRootTest, FoundAboveTheProgramOrBesideIt) {
  const std::string device = (m_folder / "build" / "device").string();
  EXPECT_EQ(FindDeviceRoot((m_folder / "build" / "device" / "Program Files" / "Tr").string()), device)
      << "a program inside the device";
  EXPECT_EQ(FindDeviceRoot((m_folder / "build" / "tools" / "host").string()), device)
      << "a program of the build tree";
  EXPECT_EQ(FindDeviceRoot(m_folder.string()), "") << "nothing marked at or above";
}

TEST_F(DeviceRootTest, TheEnvironmentChoosesAnother) {
  setenv("KESTRELON_DEVICE_ROOT", m_folder.c_str(), 1);
  EXPECT_EQ(FindDeviceRoot((m_folder / "build" / "tools" / "host").string()), m_folder.string());
  setenv("KESTRELON_DEVICE_ROOT", (m_folder / "missing").c_str(), 1);
  EXPECT_EQ(FindDeviceRoot((m_folder / "build" / "tools" / "host").string()), "");
  EXPECT_FALSE(EnterDeviceRoot((m_folder / "build" / "tools" / "host").string()));
  unsetenv("KESTRELON_DEVICE_ROOT");
}

}  // namespace
