// The web addresses, the support address and the site names the program
// shows or opens: one table, so that every dialog and page the program
// starts agrees on them. The values are neutral examples; an edition sets
// its own here. (The table sits with the dialogs, the lowest folder that
// reads it; the program reaches it through app/SiteSettings.h as well.)
#pragma once

#include "platform/Types.h"

namespace site {

// The web site: its host with the scheme (addresses are built on it) and
// its name as shown to the user (the About dialog's web link, the last
// word of its notice's second line).
inline constexpr WCHAR kWebHost[] = u"https://www.example.com";
inline constexpr WCHAR kWebSiteName[] = u"www.example.com";
// The start page of the site as the device's browser opens it.
inline constexpr WCHAR kStartPagePath[] = u"/?mobile=yes";
// The product's page: the path and query before the product identifier,
// and what follows it.
inline constexpr WCHAR kProductPagePath[] = u"/related-products/?softId=";
inline constexpr WCHAR kProductPageTail[] = u"&mobile=yes";

// The technical-support mail address.
inline constexpr WCHAR kSupportAddress[] = u"support@example.com";

// The promotion pages opened online, by kind.
inline constexpr WCHAR kPromoPeriodicPage[] = u"https://www.example.com/promo/period/";
inline constexpr WCHAR kPromoChristmasPage[] = u"https://www.example.com/promo/christmas/";
inline constexpr WCHAR kPromoBackToSchoolPage[] = u"https://www.example.com/promo/back2school/";
inline constexpr WCHAR kPromoValentinePage[] = u"https://www.example.com/promo/valentine/";

}  // namespace site
