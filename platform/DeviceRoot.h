// The device's '\' for a program that runs from a device tree: the folder
// named by KESTRELON_DEVICE_ROOT, or else the nearest folder at or above the
// program's own folder that holds a file "device.root" (also one level down,
// in its "device" folder, so that a program of the build tree finds the
// build's device). Entering it makes it the file system root and puts the
// registry's store, "registry.txt", at its top.
#pragma once

#include <string>

// The POSIX folder of the device, or "" when there is none. `startFolder`
// is where the search begins (empty: the program's own folder).
std::string FindDeviceRoot(const std::string& startFolder = std::string());
// Finds the device and enters it; false (and nothing changed) without one.
bool EnterDeviceRoot(const std::string& startFolder = std::string());
