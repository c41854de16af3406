// The program's title as a partner's branding changes it.
#pragma once

#include <cstddef>

#include "platform/Types.h"

// Removes every " 2007" from `title` (room for `capacity` units) when the
// edition `productId` has a partner's site substitute.
void ApplyPartnerBranding(LPCWSTR productId, LPWSTR title, size_t capacity);
