// The About dialog's helpers.
#pragma once

#include <string>

#include "platform/Types.h"

// The version in a product identifier: the four characters after the last
// '-' before its final character, as "a.b.cd" ("...-1234" gives
// "1.2.34"). Empty when there is no such '-' or fewer than four characters
// follow it.
std::u16string VersionFromProductId(LPCWSTR productId);
