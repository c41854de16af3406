// kvcard: the test card program on the default screen.
#include "platform/user/WindowTypes.h"
#include "tools/card/CardProgram.h"

int main() { return CardMain(nullptr, u"", SW_SHOW); }
