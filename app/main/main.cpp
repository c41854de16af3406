// mt_wendrel: the translator program on the device tree it lies in, on
// the program screen (the X display when $DISPLAY is set).
#include "app/WendrelMain.h"
#include "platform/DeviceRoot.h"
#include "platform/Process.h"
#include "platform/backend/x11/X11Backend.h"
#include "platform/user/WindowTypes.h"

int main() {
  CProgramScreen screen;
  EnterDeviceRoot();
  return WendrelMain(nullptr, nullptr, GetCommandLineW(), SW_SHOW);
}
