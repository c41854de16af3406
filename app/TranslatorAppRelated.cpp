// The related-software commands of the menus: the selected word of the
// focused pane goes to the dictionary, the phrase book or the flash-card
// trainer (app/ui/RelatedSoftwareDlg.h). The flash-card object is kept
// while its trainer reads the block, and its exchange is ended when the
// trainer's end message arrives, before the next flash-card command runs
// and when the core goes.
#include "app/TranslatorAppRelated.h"

#include <memory>
#include <utility>

#include "app/TranslatorApp.h"
#include "app/ui/RelatedSoftwareDlg.h"
#include "app/ui/TextEntry.h"
#include "platform/Module.h"
#include "platform/controls/Edit.h"
#include "platform/user/User.h"

namespace {

constexpr UINT kCmdSay = 45009;
constexpr UINT kCmdPhrases = 45015;
constexpr UINT kCmdDictionary = 45016;
constexpr UINT kCmdFlashCards = 45060;

WORD PrimaryLanguage(WORD languageId) { return static_cast<WORD>(languageId & 0x3FF); }

bool HasFocus(CTextEntry* pane) { return pane != nullptr && pane->Edit() != nullptr && GetFocus() == pane->Edit(); }

void SelectionOf(HWND edit, DWORD* start, DWORD* end) {
  *start = 0;
  *end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(start), reinterpret_cast<LPARAM>(end));
}

}  // namespace

bool EndRelatedSession(CRelatedSoftwareDlg* object) {
  if (object == nullptr)
    return false;
  if (object->m_library == nullptr) {
    WCHAR path[MAX_PATH] = {};
    GetRelatedLibraryPath(path);
    object->m_library = LoadLibraryW(path);
    if (object->m_library == nullptr)
      return false;
    object->m_endRelated =
        reinterpret_cast<CRelatedSoftwareDlg::EndEntry>(GetProcAddress(object->m_library, "EndRelated"));
  }
  if (object->m_endRelated == nullptr)
    return false;
  object->m_endRelated();
  return true;
}

void CTranslatorApp::EnableRelatedSoftwareItems(HMENU menu) {
  CTextEntry* pane = HasFocus(m_sourcePane.get()) ? m_sourcePane.get()
                     : HasFocus(m_targetPane.get()) ? m_targetPane.get()
                                                    : nullptr;
  bool enable = false;
  if (pane != nullptr && !(m_worker != nullptr && m_worker->IsBusy())) {
    DWORD start = 0;
    DWORD end = 0;
    SelectionOf(pane->Edit(), &start, &end);
    enable = start != end;
  }
  for (UINT command : {kCmdDictionary, kCmdPhrases, kCmdFlashCards})
    EnableMenuItem(menu, command, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

void CTranslatorApp::EndRelatedExchange() {
  if (m_relatedSoftware == nullptr)
    return;
  EndRelatedSession(m_relatedSoftware);
  delete m_relatedSoftware;
  m_relatedSoftware = nullptr;
}

void CTranslatorApp::OnRelatedSoftwareCommand(WPARAM wParam, LPARAM) {
  const UINT command = LOWORD(wParam);
  WCHAR productId[wendrel::kProductIdUnits] = {};
  GetProductId(productId);
  const WORD first = PrimaryLanguage(GetLangId(0));
  const WORD second = PrimaryLanguage(GetLangId(1));
  std::unique_ptr<CRelatedSoftwareDlg> object;
  switch (command) {
  case kCmdSay:
    object = std::make_unique<CRelatedTalkingDlg>(m_resourceModule, m_mainWindow, kRelatedInfoDialog,
                                                  kRelatedTalking, productId, first, second);
    break;
  case kCmdPhrases:
    object = std::make_unique<CRelatedPhrasesDlg>(m_resourceModule, m_mainWindow, kRelatedInfoDialog,
                                                  kRelatedPhrases, productId, first, second);
    break;
  case kCmdDictionary:
    object = std::make_unique<CRelatedDictionaryDlg>(m_resourceModule, m_mainWindow, kRelatedInfoDialog,
                                                     kRelatedDictionary, productId, first, second);
    break;
  case kCmdFlashCards:
    object = std::make_unique<CRelatedLearningDlg>(m_resourceModule, m_mainWindow, kRelatedInfoDialog,
                                                   kRelatedLearning, productId, first, second);
    break;
  default:
    return;
  }
  CAppSettings& settings = GetSettings();
  if (command == kCmdSay) {
    object->Run(nullptr, PrimaryLanguage(GetLangId(settings.LangIndex.Value())));
    return;
  }

  const bool target = HasFocus(m_targetPane.get());
  CTextEntry* pane = target ? m_targetPane.get() : m_sourcePane.get();
  if (pane == nullptr || pane->Edit() == nullptr)
    return;
  const int32_t length = pane->GetTextLength();
  DWORD start = 0;
  DWORD end = 0;
  SelectionOf(pane->Edit(), &start, &end);
  if (length <= 0 || start == end)
    return;
  if (start > end)
    std::swap(start, end);
  auto* text = static_cast<WCHAR*>(HeapAlloc((static_cast<SIZE_T>(length) + 1) * sizeof(WCHAR)));
  if (text == nullptr)
    return;
  const int32_t read = pane->GetText(text, length + 1);
  // The word is the selection: the copy cut at its end, read from its start.
  const DWORD cut = end < static_cast<DWORD>(read) ? end : static_cast<DWORD>(read);
  text[cut] = 0;
  const int language = target ? settings.TargLangIndex.Value() : settings.LangIndex.Value();
  const WORD wordLanguage = PrimaryLanguage(GetLangId(language));

  if (command == kCmdFlashCards) {
    // The trainer of the last command is done with when a new one starts:
    // ending its exchange first keeps the new block, which the library
    // holds once per process, open for the new trainer.
    EndRelatedExchange();
  }
  object->Run(start < cut ? text + start : text + cut, wordLanguage);
  HeapFree(text);
  if (command == kCmdFlashCards)
    m_relatedSoftware = object.release();
}
