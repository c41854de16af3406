// Copies made for a clone that must not come back with parts missing.
#pragma once

#include "engine/base/EngineAlloc.h"

// A copy of `source` made with NewObject; null when the object, or an array
// that the source holds, could not be allocated. T answers
// `bool CopyFailed(const T& source) const` for a copy made from source.
template <class T>
T* NewCheckedCopy(const T& source) {
  T* copy = NewObject<T>(source);
  if (copy != nullptr && copy->CopyFailed(source)) {
    DeleteObject(copy);
    return nullptr;
  }
  return copy;
}
