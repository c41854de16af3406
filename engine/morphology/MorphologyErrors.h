// Error words of the morphology. The morphology and its inflection code
// tables report only generic words so far (kerr, engine/base/Errors.h: 3000
// when memory fails); a word of the morphology's own is named here.
#pragma once

#include <cstdint>

namespace kmorph {}  // namespace kmorph
