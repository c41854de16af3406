// kvmenusample: the menu sample program on the default screen.
#include "platform/user/WindowTypes.h"
#include "tools/menusample/MenuSample.h"

int main() { return MenuSampleMain(nullptr, u"", SW_SHOW); }
