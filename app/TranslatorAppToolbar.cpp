// The pane toolbars: what each button starts, which buttons are available
// in which state of the panes and the translation, and the Say request
// that reads a pane (or its selection) aloud.
#include <algorithm>
#include <string>

#include "app/Pending.h"
#include "app/TranslatorApp.h"
#include "app/ui/SpeechManager.h"
#include "app/ui/TextEntry.h"
#include "platform/CharCase.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Toolbar.h"
#include "platform/user/Clipboard.h"
#include "platform/user/User.h"

namespace {

constexpr WORD kEditChanged = 0x0300;  // EN_CHANGE in the command word's high word
constexpr UINT kEditSay = 45009;
constexpr UINT kEditCut = 45034;
constexpr UINT kEditCopy = 45035;
constexpr UINT kEditPaste = 45036;
constexpr UINT kSaveSource = 45032;
constexpr UINT kSaveTarget = 45033;
// The Say button's first image in each strip; the next one shows a
// running speech.
constexpr int kSourceSayImage = 7;
constexpr int kTargetSayImage = 5;

constexpr BYTE kEnabled = TBSTATE_ENABLED;
constexpr BYTE kGreyed = TBSTATE_INDETERMINATE;

struct SButtonRoute {
  int button;
  UINT command;
  bool toEdit;  // else to the main window
};

constexpr SButtonRoute kSourceRoutes[] = {
    {wendrel::kCmdAutotranslate, wendrel::kCmdAutotranslate, false},
    {wendrel::kCmdTranslate, wendrel::kCmdTranslate, false},
    {wendrel::kCmdCut, kEditCut, true},
    {wendrel::kCmdCopy, kEditCopy, true},
    {wendrel::kCmdPaste, kEditPaste, true},
    {wendrel::kCmdSave, kSaveSource, false},
    {wendrel::kCmdClear, wendrel::kCmdClear, false},
    {wendrel::kCmdSay, kEditSay, true},
};

constexpr SButtonRoute kTargetRoutes[] = {
    {wendrel::kCmdCut, kEditCut, true},
    {wendrel::kCmdCopy, kEditCopy, true},
    {wendrel::kCmdPaste, kEditPaste, true},
    {wendrel::kCmdSave, kSaveTarget, false},
    {wendrel::kCmdCopyAndClose, wendrel::kCmdCopyAndClose, false},
    {wendrel::kCmdSay, kEditSay, true},
};

template <size_t N>
void Route(const SButtonRoute (&routes)[N], WPARAM wParam, HWND edit, HWND mainWindow) {
  for (const SButtonRoute& route : routes) {
    if (route.button == LOWORD(wParam)) {
      PostMessageW(route.toEdit ? edit : mainWindow, WM_COMMAND, route.command, 0);
      return;
    }
  }
}

void SetState(HWND toolbar, int command, BYTE state) {
  SendMessageW(toolbar, TB_SETSTATE, static_cast<WPARAM>(command), MAKELONG(state, 0));
}

bool HasSelection(HWND edit) {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return start != end;
}

void StepSayImage(CTextEntry* pane, int first, int step) {
  if (pane == nullptr)
    return;
  const int32_t image = pane->GetButtonImage(wendrel::kCmdSay);
  // The image steps between the first and the next one only.
  if (image < 0 || (step > 0 && image != first) || (step < 0 && image != first + 1))
    return;
  pane->SetButtonImage(wendrel::kCmdSay, image + step);
}

}  // namespace

LRESULT CTranslatorApp::OnSourcePaneCommand(WPARAM wParam) {
  if (HIWORD(wParam) == kEditChanged) {
    UpdateSourceToolbar(false);
    m_sourceTranslated = false;
    return 0;
  }
  Route(kSourceRoutes, wParam, m_sourcePane->Edit(), m_mainWindow);
  return 0;
}

LRESULT CTranslatorApp::OnTargetPaneCommand(WPARAM wParam) {
  if (HIWORD(wParam) == kEditChanged) {
    UpdateTargetToolbar(false);
    return 0;
  }
  Route(kTargetRoutes, wParam, m_targetPane->Edit(), m_mainWindow);
  return 0;
}

void CTranslatorApp::UpdateSourceToolbar(bool translating) {
  HWND toolbar = m_sourcePane != nullptr ? m_sourcePane->Toolbar() : nullptr;
  if (toolbar == nullptr)
    return;
  if (translating || (m_worker != nullptr && m_worker->IsBusy())) {
    const LRESULT autoState = SendMessageW(toolbar, TB_GETSTATE, wendrel::kCmdAutotranslate, 0);
    const BYTE checked = autoState != -1 ? static_cast<BYTE>(autoState & TBSTATE_CHECKED) : 0;
    for (const SButtonRoute& route : kSourceRoutes)
      SetState(toolbar, route.button, kGreyed);
    SetState(toolbar, wendrel::kCmdAutotranslate, static_cast<BYTE>(kGreyed | checked));
  } else {
    const bool empty = m_sourcePane->GetTextLength() == 0;
    const BYTE text = empty ? kGreyed : kEnabled;
    const BYTE selection = !empty && HasSelection(m_sourcePane->Edit()) ? kEnabled : kGreyed;
    SetState(toolbar, wendrel::kCmdTranslate, text);
    SetState(toolbar, wendrel::kCmdSave, text);
    SetState(toolbar, wendrel::kCmdClear, text);
    SetState(toolbar, wendrel::kCmdSay, text);
    SetState(toolbar, wendrel::kCmdCut, selection);
    SetState(toolbar, wendrel::kCmdCopy, selection);
    const BYTE checked = GetSettings().AutoTranslate.Value() ? TBSTATE_CHECKED : 0;
    SetState(toolbar, wendrel::kCmdAutotranslate, static_cast<BYTE>(kEnabled | checked));
    SetState(toolbar, wendrel::kCmdPaste,
             IsClipboardFormatAvailable(CF_UNICODETEXT) ? kEnabled : kGreyed);
  }
  InvalidateRect(toolbar, nullptr, FALSE);
}

void CTranslatorApp::UpdateTargetToolbar(bool translating) {
  HWND toolbar = m_targetPane != nullptr ? m_targetPane->Toolbar() : nullptr;
  if (toolbar == nullptr)
    return;
  if (translating || (m_worker != nullptr && m_worker->IsBusy())) {
    for (const SButtonRoute& route : kTargetRoutes)
      SetState(toolbar, route.button, kGreyed);
  } else {
    const bool empty = m_targetPane->GetTextLength() == 0;
    const BYTE text = empty ? kGreyed : kEnabled;
    const BYTE selection = !empty && HasSelection(m_targetPane->Edit()) ? kEnabled : kGreyed;
    SetState(toolbar, wendrel::kCmdSave, text);
    SetState(toolbar, wendrel::kCmdCopyAndClose, text);
    SetState(toolbar, wendrel::kCmdSay, text);
    SetState(toolbar, wendrel::kCmdCut, selection);
    SetState(toolbar, wendrel::kCmdCopy, selection);
    SetState(toolbar, wendrel::kCmdPaste,
             IsClipboardFormatAvailable(CF_UNICODETEXT) ? kEnabled : kGreyed);
  }
  InvalidateRect(toolbar, nullptr, FALSE);
}

bool CTranslatorApp::IsSpeechLanguage(WORD languageId) {
  switch (languageId) {
    case 1031:
    case 1032:
    case 1033:
    case 1034:
    case 1036:
    case 1037:
    case 1040:
    case 1043:
    case 1045:
    case 1046:
    case 1049:
      return true;
    default:
      return false;
  }
}

LRESULT CTranslatorApp::Say(HWND edit, WORD languageId) {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  if (!SpeechHasVoice(m_speech, languageId))
    return 0;
  if (m_spokenTextCopy != nullptr)
    HeapFree(m_spokenTextCopy);
  const int length = GetWindowTextLengthW(edit);
  m_spokenTextCopy =
      static_cast<WCHAR*>(HeapAlloc((static_cast<SIZE_T>(length) + 1) * sizeof(WCHAR)));
  if (m_spokenTextCopy == nullptr)
    return 0;
  const int copied = GetWindowTextW(edit, m_spokenTextCopy, length + 1);
  WCHAR* text = m_spokenTextCopy;
  // A selection past what was copied is cut to the text.
  if (start != end && static_cast<int>(start) < copied) {
    m_spokenTextCopy[std::min(static_cast<int>(end), copied)] = 0;
    text = m_spokenTextCopy + start;
  }
  CharLowerBuffW(text, static_cast<DWORD>(std::char_traits<char16_t>::length(text)));
  if (SpeechSpeak(m_speech, text, languageId, m_mainWindow)) {
    StepSayImage(m_sourcePane.get(), kSourceSayImage, 1);
    StepSayImage(m_targetPane.get(), kTargetSayImage, 1);
  }
  return 0;
}

LRESULT CTranslatorApp::OnSpeechDone(WPARAM, LPARAM) {
  StepSayImage(m_sourcePane.get(), kSourceSayImage, -1);
  StepSayImage(m_targetPane.get(), kTargetSayImage, -1);
  return 0;
}
