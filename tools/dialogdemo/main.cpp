// kvdialogdemo: the dialog demo on the default screen.
#include <string>

#include "platform/PathNames.h"
#include "platform/user/WindowTypes.h"
#include "tools/dialogdemo/DialogDemo.h"

int main(int argc, char** argv) {
  const std::u16string line = argc > 1 ? Utf8ToUtf16(argv[1]) : std::u16string();
  return DialogDemoMain(nullptr, line.c_str(), SW_SHOW);
}
