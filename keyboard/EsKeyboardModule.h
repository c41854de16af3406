// The Spanish keyboard: its name, description, class id, language and
// panels, and its settings key.
#pragma once

#include "keyboard/KeyboardModule.h"

class CEsKeyboardModule final : public CKeyboardModule {
public:
  CEsKeyboardModule();

  LPCWSTR GetName() override { return u"Keypad Es"; }
  LPCWSTR GetDescription() override { return u"Pembrolite Keypad Es."; }
  CLSID GetClsid() override;
  int GetPanelCount() override { return 2; }
  CPanelBase* GetPanel(int index) override;
  LANGID GetLanguageId() override { return 1034; }
  CKeyboardSettings& GetSettings() override { return m_settings; }

private:
  CKeyboardSettings m_settings;
};
