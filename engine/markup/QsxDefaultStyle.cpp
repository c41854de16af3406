#include "engine/markup/QsxDefaultStyle.h"

namespace {
CQsxParam N(int32_t number) {
  return CQsxParam(kQsxNumber, number);
}
CQsxParam V(int32_t number) {
  return CQsxParam(kQsxLong, number);
}
CQsxParam L(int32_t number) {
  return CQsxParam(kQsxLogical, number);
}
}  // namespace

void CQsxDefaultStyle::Reset() {
  Clear();
  Add(CQsxCode("sv0", N(1), N(0), N(0), N(0), N(0), N(0)));
  Add(CQsxCode("si0", V(3600), V(3600), V(23400), V(32400)));
  Add(CQsxCode("sm0", N(0), N(0)));
  Add(CQsxCode("sa0", L(0)));
  Add(CQsxCode("sb0", L(0), N(0), N(0)));
  Add(CQsxCode("sc0", N(0)));
  Add(CQsxCode("sd0", N(1)));
  Add(CQsxCode("se0", N(0), N(0)));
  Add(CQsxCode("sf0", N(0), N(0)));
  m_changed = false;
}

bool CQsxDefaultStyle::SetCode(const CQsxCode& code) {
  m_changed = true;
  for (uint16_t i = 0; i < Count(); ++i) {
    CQsxCode held = GetAt(i);
    if (held.GetCategory() == code.GetCategory() && held.GetLetter() == code.GetLetter()) {
      SetAt(i, code);
      return true;
    }
  }
  Add(code);
  return true;
}
