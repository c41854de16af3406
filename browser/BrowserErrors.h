// The result words of the context-menu server that the component layer
// does not name (platform/com/ComErrors.h holds the rest).
#pragma once

#include "platform/com/ComErrors.h"

// The file list's menu was asked for without a site that gives the
// selected files (no site, or a site without IDataObject).
inline constexpr HRESULT kNoSelectedFiles = MakeFailure(0x800004E1u);
