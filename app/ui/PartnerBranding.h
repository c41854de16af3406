// A partner's branding of an edition: the values "SiteSubstitute" and
// "TitleSubstitute" that a partner's installation writes under
// HKEY_CURRENT_USER\Software\Tesvar\Related Software\<product identifier>.
// The program's title drops its " 2007" when the edition has a site
// substitute (one holding '=').
#pragma once

#include <cstddef>

#include "platform/Types.h"

inline constexpr WCHAR kRelatedSoftwareKey[] = u"Software\\Tesvar\\Related Software\\";
// The longest text ReplaceText gives, without its NUL.
inline constexpr size_t kReplaceTextLimit = 511;

class CPartnerBranding {
public:
  // Reads both values for the product identifier (null: none). A missing
  // key, a failed read, a value that is not REG_SZ or one longer than the
  // read limit (127 characters for the site, 63 for the title) leaves that
  // text empty.
  explicit CPartnerBranding(LPCWSTR productId);
  virtual ~CPartnerBranding() = default;

  // A site substitute was read and holds '='.
  bool HasSiteSubstitute() const;
  LPCWSTR SiteSubstitute() const { return m_site; }
  LPCWSTR TitleSubstitute() const { return m_title; }
  bool HasTitleSubstitute() const { return m_titlePresent; }

  // Rewrites buffer (capacity units, the NUL included) with every
  // occurrence of search, left to right and not overlapping, replaced by
  // replacement (removed when it is null). The result is cut at
  // min(kReplaceTextLimit, capacity - 1) characters. A null buffer, a null
  // or empty search text or no room leaves the buffer as it is. Answers
  // the buffer.
  static LPWSTR ReplaceText(LPWSTR buffer, size_t capacity, LPCWSTR search, LPCWSTR replacement);

private:
  WCHAR m_site[256] = {};
  WCHAR m_title[128] = {};
  bool m_sitePresent = false;
  bool m_titlePresent = false;
};
