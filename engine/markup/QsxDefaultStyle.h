// The default style: a code set that starts with the nine default style
// codes, all switched off, in this order:
//   sv0 n1 n0 n0 n0 n0 n0   si0 v3600 v3600 v23400 v32400   sm0 n0 n0
//   sa0 l0   sb0 l0 n0 n0   sc0 n0   sd0 n1   se0 n0 n0   sf0 n0 n0
// and a flag that tells whether a code was set since.
#pragma once

#include "engine/markup/QsxCodeSet.h"

class CQsxDefaultStyle : public CQsxCodeSet {
public:
  CQsxDefaultStyle() { Reset(); }
  // Shares the other's set; the changed flag is not copied.
  CQsxDefaultStyle(const CQsxDefaultStyle& other) : CQsxCodeSet(other) {}
  CQsxDefaultStyle& operator=(const CQsxDefaultStyle&) = delete;

  // The nine codes again, the changed flag cleared.
  void Reset();
  // Replaces the first code of the key in its place, or appends the code;
  // sets the changed flag. True.
  bool SetCode(const CQsxCode& code);
  bool IsChanged() const { return m_changed; }

private:
  bool m_changed = false;
};
