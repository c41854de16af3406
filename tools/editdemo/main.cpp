// kveditdemo: the edit demonstration on the default screen.
#include "platform/user/WindowTypes.h"
#include "tools/editdemo/EditDemo.h"

int main() {
  return EditDemoMain(nullptr, u"", SW_SHOW);
}
