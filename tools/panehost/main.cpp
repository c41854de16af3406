// kvpanehost: the pane host on the default screen.
#include <string>

#include "platform/PathNames.h"
#include "platform/user/WindowTypes.h"
#include "tools/panehost/PaneHost.h"

int main(int argc, char** argv) {
  const std::u16string line = argc > 1 ? Utf8ToUtf16(argv[1]) : std::u16string();
  return PaneHostMain(nullptr, line.c_str(), SW_SHOW);
}
