#include "engine/base/ArgumentList.h"

CArgumentList::~CArgumentList() {
  m_parameters.Clear();
}

bool CArgumentList::Parse() {
  return true;
}
