// The program's title: the product's name and year with the edition's
// language pair, as a partner's branding leaves it.
#include "app/TranslatorApp.h"

#include "app/TranslatorAppTitle.h"
#include "app/ui/PartnerBranding.h"
#include "platform/Format.h"
#include "platform/Resource.h"

void ApplyPartnerBranding(LPCWSTR productId, LPWSTR title, size_t capacity) {
  const CPartnerBranding branding(productId);
  if (branding.HasSiteSubstitute())
    CPartnerBranding::ReplaceText(title, capacity, u" 2007", nullptr);
}

LPCWSTR CTranslatorApp::GetTitle() {
  // One buffer that the last call filled.
  static WCHAR title[kFormatBufferUnits];
  WCHAR first[64], second[64], productId[wendrel::kProductIdUnits] = {};
  if (LoadStringW(m_resourceModule, LangNameId(0), first, 64) <= 0)
    first[0] = 0;
  if (LoadStringW(m_resourceModule, LangNameId(1), second, 64) <= 0)
    second[0] = 0;
  wsprintfW(title, u"Pembrolite Translator 2008 %s-%s", first, second);
  ApplyPartnerBranding(GetProductId(productId), title, sizeof title / sizeof title[0]);
  return title;
}
