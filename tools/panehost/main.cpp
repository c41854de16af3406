// kvpanehost: the pane host on the program screen (the X display when
// $DISPLAY is set, see CProgramScreen).
#include <string>

#include "platform/PathNames.h"
#include "platform/backend/x11/X11Backend.h"
#include "platform/user/WindowTypes.h"
#include "tools/panehost/PaneHost.h"

int main(int argc, char** argv) {
  CProgramScreen screen;
  const std::u16string line = argc > 1 ? Utf8ToUtf16(argv[1]) : std::u16string();
  return PaneHostMain(nullptr, line.c_str(), SW_SHOW);
}
