#include "engine/lexicon/HeaderField.h"

void CHeaderField::Clear() {
  name.Clear();
  value.Clear();
}

const CHeaderFieldList& EmptyHeaderFieldList() {
  static const CHeaderFieldList list;
  return list;
}
