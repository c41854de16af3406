// The product layer: the edition's languages, names and identifiers from
// the product record.
#include "app/TranslatorApp.h"

#include <cstring>

#include "app/PromoScheduler.h"
#include "platform/Format.h"

namespace {

WCHAR g_windowClassName[16];

}  // namespace

CTranslatorProduct::CTranslatorProduct(const CProductInfo& product)
    : CTranslatorApp(),
      CAppSettings(product.settingsKeyName.Get()),
      m_product(product),
      m_promotions(std::make_unique<CPromoScheduler>(product.settingsKeyName.Get())) {}

CTranslatorProduct::~CTranslatorProduct() = default;

LPCWSTR CTranslatorProduct::GetWindowClassName() {
  wsprintfW(g_windowClassName, u"MT_%s%s", LangCodeOf(m_product.firstLanguage), LangCodeOf(m_product.secondLanguage));
  return g_windowClassName;
}

bool CTranslatorProduct::GetVersion(int* major, int* minor, int* build) {
  if (m_product.valid == 0)
    return false;
  *major = 1;
  *minor = 2;
  *build = m_product.build;
  return true;
}

bool CTranslatorProduct::IsTalking() { return m_product.talking != 0; }
CAppSettings& CTranslatorProduct::GetSettings() { return *this; }
CPromoScheduler* CTranslatorProduct::GetPromotions() { return m_promotions.get(); }
WORD CTranslatorProduct::GetLangId(int i) { return i == 1 ? m_product.secondLanguage : m_product.firstLanguage; }

bool CTranslatorProduct::IsSecondLang(WORD languageId) {
  return languageId != m_product.firstLanguage && languageId == m_product.secondLanguage;
}

UINT CTranslatorProduct::LangNameId(int i) { return LangNameStringIdOf(GetLangId(i)); }
UINT CTranslatorProduct::ShortLangNameId(int i) { return ShortLangNameStringIdOf(GetLangId(i)); }
LPCWSTR CTranslatorProduct::GetHelpPage() { return HelpPageOf(m_product.secondLanguage); }

LPWSTR CTranslatorProduct::GetProductId(LPWSTR buffer) {
  const WCHAR* id = m_product.productId.Get();
  size_t i = 0;
  if (id != nullptr)
    for (; id[i] != 0 && i + 1 < wendrel::kProductIdUnits; ++i)
      buffer[i] = id[i];
  buffer[i] = 0;
  return buffer;
}

const GUID* CTranslatorProduct::KeyboardClsid(int direction) { return direction == 0 ? nullptr : GetKeyboardClsid(); }
bool CTranslatorProduct::KeyboardMissing() { return !KeyboardInstalled(); }

const CLSID* CTranslatorProduct::GetKeyboardClsid() {
  if (m_keyboardState == 0)
    return nullptr;
  return KeyboardClsidOf(m_product.secondLanguage);
}

int CTranslatorProduct::EnumInputMethodsProc(IMENUMINFO* info) {
  auto* product = dynamic_cast<CTranslatorProduct*>(GetAppCore());
  if (product == nullptr || info == nullptr)
    return 0;
  const CLSID* wanted = KeyboardClsidOf(product->m_product.secondLanguage);
  if (wanted != nullptr && std::memcmp(wanted, &info->clsid, sizeof(CLSID)) == 0) {
    product->m_keyboardState = 1;
    return 0;
  }
  return 1;
}

bool CTranslatorProduct::KeyboardInstalled() {
  if (m_keyboardState == -1)
    SipEnumIM(EnumInputMethodsProc);
  return m_keyboardState != 0;
}
