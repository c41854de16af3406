#include "app/ui/PartnerBranding.h"

#include <algorithm>

#include "platform/Registry.h"

namespace {

// Reads a REG_SZ value of at most `limitBytes` bytes (its NUL included)
// into text, which has room for limitBytes / 2 + 1 units; empty otherwise.
void ReadText(HKEY key, LPCWSTR name, WCHAR* text, DWORD limitBytes) {
  text[0] = 0;
  DWORD type = 0;
  DWORD size = limitBytes;
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(text), &size) !=
          ERROR_SUCCESS ||
      type != REG_SZ) {
    text[0] = 0;
    return;
  }
  text[std::min<DWORD>(size, limitBytes) / sizeof(WCHAR)] = 0;
}

}  // namespace

CPartnerBranding::CPartnerBranding(LPCWSTR productId) {
  WCHAR keyName[256] = {};
  size_t length = 0;
  for (const WCHAR* p = kRelatedSoftwareKey; *p != 0; ++p)
    keyName[length++] = *p;
  for (const WCHAR* p = productId; p != nullptr && *p != 0 && length + 1 < std::size(keyName); ++p)
    keyName[length++] = *p;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, keyName, 0, KEY_READ, &key) == ERROR_SUCCESS) {
    // The read limits are in bytes: half the fields' room.
    ReadText(key, u"SiteSubstitute", m_site, sizeof(m_site) / 2);
    ReadText(key, u"TitleSubstitute", m_title, sizeof(m_title) / 2);
    RegCloseKey(key);
  }
  m_sitePresent = m_site[0] != 0;
  m_titlePresent = m_title[0] != 0;
}

bool CPartnerBranding::HasSiteSubstitute() const {
  if (!m_sitePresent)
    return false;
  for (const WCHAR* p = m_site; *p != 0; ++p)
    if (*p == u'=')
      return true;
  return false;
}

LPWSTR CPartnerBranding::ReplaceText(LPWSTR buffer, size_t capacity, LPCWSTR search,
                                     LPCWSTR replacement) {
  if (buffer == nullptr || search == nullptr || search[0] == 0 || capacity == 0)
    return buffer;
  const size_t limit = std::min(kReplaceTextLimit, capacity - 1);
  WCHAR result[kReplaceTextLimit + 1];
  size_t length = 0;
  const WCHAR* p = buffer;
  while (*p != 0 && length < limit) {
    size_t matched = 0;
    while (search[matched] != 0 && p[matched] == search[matched])
      ++matched;
    if (search[matched] == 0) {
      for (const WCHAR* r = replacement; r != nullptr && *r != 0 && length < limit; ++r)
        result[length++] = *r;
      p += matched;
    } else {
      result[length++] = *p++;
    }
  }
  std::copy(result, result + length, buffer);
  buffer[length] = 0;
  return buffer;
}
