// The window layer in one include.
#pragma once

#include "platform/user/Accelerator.h"
#include "platform/user/Clipboard.h"
#include "platform/user/Image.h"
#include "platform/user/Menu.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/Paint.h"
#include "platform/user/ScrollBar.h"
#include "platform/user/UserErrors.h"
#include "platform/user/Window.h"
#include "platform/user/WindowTypes.h"
