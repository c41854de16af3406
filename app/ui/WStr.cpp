#include "app/ui/WStr.h"

CWStr::CWStr(const WCHAR* text) : m_text(text != nullptr ? text : u"") {}
