#include "app/WendrelMain.h"

#include <new>

#include "app/ProductInfo.h"
#include "app/TranslatorApp.h"
#include "platform/DeviceRoot.h"
#include "platform/Module.h"
#include "platform/controls/MessageBox.h"

int WendrelMain(HINSTANCE, HINSTANCE, LPCWSTR, int) {
  CProductInfo product;
  CProductInfo::Read(product, u"product.ini");
  if (product.valid == 0) {
    MessageBoxW(nullptr, u"product.ini file not open", u"error", MB_OK | MB_ICONSTOP | MB_SETFOREGROUND);
    return 0;
  }
  auto* application = new (std::nothrow) CTranslatorProduct(product);
  if (application == nullptr)
    return 0;
  CTranslatorApp* core = application;
  SetAppCore(core);
  core->Run();
  delete core;
  SetAppCore(nullptr);
  return 0;
}

int WendrelDeviceMain(HINSTANCE instance, LPCWSTR commandLine, int show) {
  if (!EnterDeviceRoot())
    return 0;
  SetModuleFileNameForTests(u"\\Program Files\\Pembrolite Translator\\mt_wendrel.exe");
  const int result = WendrelMain(instance, nullptr, commandLine, show);
  SetModuleFileNameForTests(nullptr);
  return result;
}
