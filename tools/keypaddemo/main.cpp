// kvkeypaddemo: the keypad demo on the program screen (the X display when
// $DISPLAY is set, see CProgramScreen).
#include "platform/backend/x11/X11Backend.h"
#include "platform/user/WindowTypes.h"
#include "tools/keypaddemo/KeypadDemo.h"

int main() {
  CProgramScreen screen;
  return KeypadDemoMain(nullptr, u"", SW_SHOW);
}
