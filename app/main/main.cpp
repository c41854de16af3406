// mt_wendrel: the translator program on the device tree it lies in.
#include "app/WendrelMain.h"
#include "platform/DeviceRoot.h"
#include "platform/Process.h"
#include "platform/user/WindowTypes.h"

int main() {
  EnterDeviceRoot();
  return WendrelMain(nullptr, nullptr, GetCommandLineW(), SW_SHOW);
}
