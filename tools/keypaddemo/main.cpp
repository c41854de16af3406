// kvkeypaddemo: the keypad demo on the default screen.
#include "platform/user/WindowTypes.h"
#include "tools/keypaddemo/KeypadDemo.h"

int main() {
  return KeypadDemoMain(nullptr, u"", SW_SHOW);
}
