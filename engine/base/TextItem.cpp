#include "engine/base/TextItem.h"

// The text arrays are built once here rather than in every user.
template class CGrowArray<CTextItem>;
template class CGrowArray<CTextPairItem>;
template class CGrowArray<CPoolString>;
