// The core's operations and the program's services that are still to come:
// each keeps its final signature and does nothing, or answers failure.
#include "app/Pending.h"

#include "app/TranslatorApp.h"
#include "platform/user/User.h"

void InitExtraControls() {}
