#include "app/WendrelMain.h"

#include <new>
#include <string>
#include <vector>

#include "app/ProductInfo.h"
#include "app/TranslatorApp.h"
#include "platform/ChildProcess.h"
#include "platform/DeviceRoot.h"
#include "platform/Module.h"
#include "platform/PathNames.h"
#include "platform/Process.h"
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
  // The words given to the run stand for the program's own command line.
  std::vector<std::u16string> words;
  SplitCommandLine(commandLine != nullptr ? commandLine : u"", words);
  std::vector<std::string> arguments{"mt_wendrel.exe"};
  for (const std::u16string& word : words) {
    arguments.emplace_back();
    Utf16ToUtf8(word.data(), word.size(), arguments.back());
  }
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments)
    pointers.push_back(argument.c_str());
  if (!words.empty())
    SetCommandLineForTests(pointers.data(), static_cast<int>(pointers.size()));
  const int result = WendrelMain(instance, nullptr, commandLine, show);
  if (!words.empty())
    SetCommandLineForTests(nullptr, 0);
  SetModuleFileNameForTests(nullptr);
  return result;
}
