#include "app/TranslatorAppWordGrabber.h"

#include "app/TranslatorApp.h"
#include "app/ui/WordGrabber.h"
#include "platform/Module.h"

namespace {

constexpr UINT kGrabberBitmap = 515;
constexpr UINT kGrabberBitmapWide = 629;
constexpr COLORREF kGrabberMask = 0xFFFFFF;

}  // namespace

void CreateWordGrabber(CTranslatorApp* core) {
  if (core == nullptr || core->m_wordGrabber != nullptr)
    return;
  RegisterWordGrabberClass(GetModuleHandleW(nullptr));
  CAppSettings& settings = core->GetSettings();
  const int scale = core->m_wideScreen ? 2 : 1;
  auto* grabber = new CWordGrabber;
  if (!grabber->Create(core->m_mainWindow, core->m_wideScreen ? kGrabberBitmapWide : kGrabberBitmap,
                       settings.Popup_X.Value() * scale, settings.Popup_Y.Value() * scale,
                       settings.Popup_InTop.Value(), kGrabberMask)) {
    delete grabber;
    return;
  }
  core->m_wordGrabber = grabber;
}

void DestroyWordGrabber(CTranslatorApp* core) {
  if (core == nullptr || core->m_wordGrabber == nullptr)
    return;
  core->m_wordGrabber->Destroy();
  delete core->m_wordGrabber;
  core->m_wordGrabber = nullptr;
}

bool WordGrabberState(CWordGrabber* grabber, int* x, int* y, bool* docked) {
  if (grabber == nullptr)
    return false;
  *x = grabber->X();
  *y = grabber->Y();
  *docked = grabber->Docked();
  return true;
}

bool WordGrabberDocked(CWordGrabber* grabber) { return grabber != nullptr && grabber->Docked(); }

void ShowWordGrabber(CWordGrabber* grabber, bool show) {
  if (grabber == nullptr)
    return;
  if (show)
    grabber->Show();
  else
    grabber->Hide();
}
