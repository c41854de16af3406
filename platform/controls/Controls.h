// The controls and the dialog manager in one include.
#pragma once

#include "platform/controls/Button.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/ControlErrors.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Static.h"
