// The window layer in one include.
#pragma once

#include "platform/user/MessageQueue.h"
#include "platform/user/Paint.h"
#include "platform/user/UserErrors.h"
#include "platform/user/Window.h"
#include "platform/user/WindowTypes.h"
