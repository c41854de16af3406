// CTranslatorApp: the translation direction and the input method that
// follows it.
//
// For each direction the core remembers the input method the user last
// chose while the program was active; until the user has chosen one, the
// direction gets the keyboard of its source language (KeyboardClsid), or
// the standard keyboard when that gives none.
#include "app/TranslatorAppDirection.h"

#include "app/SessionLog.h"
#include "app/TranslatorApp.h"
#include "app/ui/TextEntry.h"
#include "platform/Format.h"
#include "platform/com/InputPanel.h"
#include "platform/user/User.h"

namespace {

inline constexpr int kFlaggedDirections = 10;  // directions with a flag and a remembered method

bool IsAllZero(const GUID& clsid) {
  static constexpr GUID kNone = {};
  return !ClsidDiffers(clsid, kNone);
}

// KV_SetLangPair through the worker's entry point: true when the engine took
// the direction. Without a loaded engine, or while a translation runs (the
// engine takes no lock of its own), the direction is refused.
bool SelectEngineDirection(CTranslateWorker* worker, int direction) {
  if (worker == nullptr || worker->kvSetLangPair == nullptr || worker->IsBusy())
    return false;
  return worker->kvSetLangPair(direction) <= 0;
}

}  // namespace

void CTranslatorApp::SetDirection(int direction) {
  CAppSettings& settings = GetSettings();
  if (settings.LangIndex.Value() != direction) {
    WCHAR line[64];
    wsprintfW(line, u">>Setting codepage %d\r\n", static_cast<int>(CodePageOf(direction)));
    SessionLog().Write(line);
    if (!SelectEngineDirection(m_worker.get(), direction))
      return;
    settings.TargLangIndex = settings.LangIndex.Value();
    settings.LangIndex = direction;
    if (m_targetPane != nullptr) {
      m_targetPane->Marks().RemoveAll();
      m_targetPane->SetText(u"");
      m_targetPane->SetFileName(u"");
    }
  }
  CreateFonts();
  if (m_mainWindow != nullptr) {
    PostMessageW(m_mainWindow, WM_SETTINGCHANGE, SPI_SETSIPINFO, 0);
    SetWindowTextW(m_mainWindow, GetCaption());
  }
  UpdateSip();
  UpdateSourceToolbar(false);
  UpdateTargetToolbar(false);
}

void CTranslatorApp::UpdateSip() {
  const int direction = GetSettings().LangIndex.Value();
  if (direction < 0 || direction >= kFlaggedDirections)
    return;
  if (m_mainWindow == nullptr || GetActiveWindow() != m_mainWindow)
    return;
  CLSID current{};
  if (!SHSipInfo(SPI_GETCURRENTIM, 0, &current, 0))
    return;
  SIPINFO info{};
  info.cbSize = sizeof info;
  const bool panelKnown = SipGetInfo(&info) != FALSE;
  GUID& wanted = m_directionInputMethods[direction];
  if (m_directionFlags[direction] != 0 && IsAllZero(wanted)) {
    const GUID* keyboard = KeyboardClsid(direction);
    wanted = keyboard != nullptr ? *keyboard : CLSID_StandardKeyboard;
  }
  if (!ClsidDiffers(current, wanted))
    return;
  m_switchingInputMethod = true;
  // A method that is not installed is refused by the shell: the current one
  // stays, and so does the remembered value.
  CLSID selected = wanted;
  if (SipSetCurrentIM(&selected) && panelKnown && (info.fdwFlags & SIPF_ON) != 0)
    SipShowIM(SIPF_ON);
  m_switchingInputMethod = false;
}

void OnInputMethodChanged(CTranslatorApp* core) {
  if (core == nullptr || core->m_switchingInputMethod)
    return;
  const int direction = core->GetSettings().LangIndex.Value();
  if (direction < 0 || direction >= kFlaggedDirections)
    return;
  CLSID current{};
  if (core->m_mainWindow != nullptr && GetActiveWindow() == core->m_mainWindow &&
      SHSipInfo(SPI_GETCURRENTIM, 0, &current, 0))
    core->m_directionInputMethods[direction] = current;
  core->m_directionFlags[direction] = 0;
}
