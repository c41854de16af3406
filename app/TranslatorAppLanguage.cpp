// CTranslatorApp: interface languages, font settings, caption, help and the
// core's heap.
#include "app/TranslatorApp.h"

#include "app/OptionsSheet.h"
#include "app/PromoScheduler.h"
#include "app/ui/DisplayUtils.h"
#include "app/ui/TextEntry.h"
#include "platform/ChildProcess.h"
#include "platform/Clock.h"
#include "platform/Module.h"
#include "platform/controls/Toolbar.h"
#include "platform/user/MessageQueue.h"

namespace {
inline constexpr UINT kSourceTipsFirst = 57690;
inline constexpr UINT kTargetTipsFirst = 57700;
inline constexpr int kFaceNameLength = 32;  // LF_FACESIZE
}  // namespace

void CTranslatorApp::GetFontSettings(int pane, WCHAR* faceName, int* size, bool* clearType) {
  CAppSettings& s = GetSettings();
  const CStringSetting& face = pane == 0 ? s.Font1 : s.Font2;
  if (faceName != nullptr) {
    LPCWSTR text = face.Value();
    int i = 0;
    for (; i < kFaceNameLength - 1 && text[i] != 0; ++i)
      faceName[i] = text[i];
    faceName[i] = 0;
  }
  if (size != nullptr)
    *size = pane == 0 ? s.FontSize1.Value() : s.FontSize2.Value();
  if (clearType != nullptr)
    *clearType = pane == 0 ? s.UseClearType1.Value() : s.UseClearType2.Value();
}

void CTranslatorApp::SetFontSettings(int pane, LPCWSTR faceName, int size, bool clearType) {
  CAppSettings& s = GetSettings();
  if (pane == 0) {
    s.Font1 = faceName;
    s.FontSize1 = size;
    s.UseClearType1 = clearType;
  } else {
    s.Font2 = faceName;
    s.FontSize2 = size;
    s.UseClearType2 = clearType;
  }
}

bool CTranslatorApp::LoadInterfaceLanguage(int languageId, bool rebuildMenus) {
  // A loaded interface library is a data file; the program's own module is
  // not.
  if (m_resourceModule != nullptr && GetDataFileImage(m_resourceModule, nullptr, nullptr))
    FreeLibrary(m_resourceModule);
  m_resourceModule = nullptr;
  bool loaded = false;
  if (const UiLanguageRecord* row = FindUiLanguage(static_cast<DWORD>(languageId))) {
    if (CPromoScheduler* promotions = GetPromotions())
      promotions->SetPageSuffix(row->pageSuffix);
    HMODULE library = LoadUiLanguageLibrary(*row);
    if (library != nullptr) {
      m_resourceModule = library;
      loaded = true;
    }
  }
  if (rebuildMenus)
    RebuildMenuBar();
  if (rebuildMenus && m_wideScreen)
    LoadHiResImages();
  if (rebuildMenus)
    LoadOptionsTabImages(m_resourceModule, m_wideScreen);
  ApplyInterfaceSettings(languageId, rebuildMenus);
  if (rebuildMenus && m_sourcePane != nullptr && m_targetPane != nullptr && m_sourcePane->IsCreated() &&
      m_targetPane->IsCreated())
    LayoutPanes();
  return loaded;
}

void CTranslatorApp::ApplyInterfaceSettings(int languageId, bool reload) {
  (void)languageId;
  if (m_sourcePane == nullptr || m_targetPane == nullptr)
    return;
  if (reload) {
    m_sourcePane->LoadToolTipTexts(m_resourceModule, kSourceTipsFirst);
    m_targetPane->LoadToolTipTexts(m_resourceModule, kTargetTipsFirst);
  }
  if (!m_sourcePane->IsCreated() || !m_targetPane->IsCreated())
    return;
  CAppSettings& s = GetSettings();
  m_sourcePane->ShowToolbar(s.SourceToolbar.Value());
  m_targetPane->ShowToolbar(s.TargetToolbar.Value());
  if (m_sourcePane->Toolbar() != nullptr) {
    WORD state = TBSTATE_ENABLED | (s.AutoTranslate.Value() ? TBSTATE_CHECKED : 0);
    SendMessageW(m_sourcePane->Toolbar(), TB_SETSTATE, wendrel::kCmdAutotranslate, state);
  }
  m_targetPane->SetUnderlineColor(s.UnderlineColorValue());
  if (s.HT.Value()) {
    m_sourcePane->SetToolbarPosition(3);
    m_targetPane->SetToolbarPosition(3);
  } else {
    m_sourcePane->SetToolbarPosition(0);
    m_targetPane->SetToolbarPosition(s.VerticalSplitter.Value() ? 1 : 0);
  }
}

const UiLanguageRecord* CTranslatorApp::GetUiLanguage(int i) { return GetUiLanguageRow(i); }

DWORD CTranslatorApp::RequiredMemory() { return 1000000; }

LPCWSTR CTranslatorApp::GetCaption() {
  // One buffer that the last call filled.
  static CWStr caption;
  caption = BuildCaption(m_resourceModule, GetSettings().LangIndex.Value(), ShortLangNameId(0), ShortLangNameId(1));
  return caption.Get();
}

void CTranslatorApp::ShowHelp(LPCWSTR page, LPCWSTR topic) {
  CWStr line = BuildHelpCommandLine(topic, page != nullptr ? page : GetHelpPage());
  UINT remembered = ReadIeDefaultCodePage();
  WriteIeDefaultCodePage(HelpCodePageFor(static_cast<DWORD>(GetSettings().InterfaceLang.Value())));
  PROCESS_INFORMATION process = {};
  CWStr writable(line);
  if (CreateProcessW(nullptr, const_cast<LPWSTR>(writable.Get()), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                     nullptr, &process)) {
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
  Sleep(1000);
  WriteIeDefaultCodePage(remembered);
}

LPCWSTR CTranslatorApp::GetHelpPageStem() {
  static WCHAR stem[MAX_PATH];
  return HelpPageStem(GetHelpPage(), stem);
}

void* CTranslatorApp::HeapAlloc(SIZE_T size) { return m_coreHeap.Alloc(size); }

void CTranslatorApp::HeapFree(void* block) { m_coreHeap.Free(block); }
