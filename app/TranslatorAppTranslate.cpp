// CTranslatorApp: the translation request and its result, the idle timer,
// the engine binding of the product and the code-page services.
#include "app/TranslatorApp.h"

#include <new>

#include "app/ModelessDialog.h"
#include "app/SessionLog.h"
#include "app/TranslationText.h"
#include "app/ui/TextEntry.h"
#include "platform/CodePage.h"
#include "platform/Memory.h"
#include "platform/controls/Edit.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Window.h"

namespace {
// Set while Translate runs.
bool g_translateStarting = false;

inline constexpr UINT kUtf8CodePage = 65001;

WCHAR* AllocateText(DWORD characters) {
  return static_cast<WCHAR*>(
      VirtualAlloc(nullptr, static_cast<SIZE_T>(characters) * sizeof(WCHAR), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
}

void FreeText(WCHAR* text) {
  if (text != nullptr)
    VirtualFree(text, 0, MEM_RELEASE);
}
}  // namespace

void CTranslatorApp::Translate(bool selectionOnly) {
  if (g_translateStarting || m_worker == nullptr || m_worker->kvTranslate == nullptr || m_worker->IsBusy() ||
      m_sourceTextCopy != nullptr || m_sourcePane == nullptr)
    return;
  g_translateStarting = true;
  int32_t n = m_sourcePane->GetTextLength();
  if (n <= 0) {
    g_translateStarting = false;
    return;
  }
  // Without the memory for the copy nothing starts. The copy is freed with
  // delete[] here and by the destructor.
  WCHAR* source = new (std::nothrow) WCHAR[static_cast<size_t>(n) + 1];
  if (source == nullptr) {
    g_translateStarting = false;
    return;
  }
  m_sourcePane->GetText(source, n + 1);
  source[n] = 0;
  m_sourceTextCopy = source;
  DWORD length = static_cast<DWORD>(n) + 1;
  DWORD start = 0;
  if (selectionOnly && m_sourcePane->Edit() != nullptr) {
    DWORD selStart = 0;
    DWORD selEnd = 0;
    SendMessageW(m_sourcePane->Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
                 reinterpret_cast<LPARAM>(&selEnd));
    if (selEnd > static_cast<DWORD>(n))
      selEnd = static_cast<DWORD>(n);
    if (selStart < selEnd) {
      start = selStart;
      length = selEnd - selStart + 1;
      source[selEnd] = 0;
    }
  }
  CSessionLog& log = SessionLog();
  log.Write(u">>Run translating:\r\n");
  log.Write(source + start);
  log.Write(u"\r\n");
  if (m_progressDialog != nullptr)
    m_progressDialog->Create(m_resourceModule, wendrel::kProgressDialogId, m_mainWindow, 0);
  UpdateSourceToolbar(true);
  UpdateTargetToolbar(true);
  m_worker->Submit(source + start, length);
  g_translateStarting = false;
}

LRESULT CTranslatorApp::OnTranslationDone(UINT message, WPARAM wParam, LPARAM lParam) {
  CSessionLog& log = SessionLog();
  const auto* result = reinterpret_cast<const WCHAR*>(wParam);
  bool shown = false;
  if (message == kTranslationDoneMessage && result != nullptr && lParam > 0 && m_targetPane != nullptr) {
    DWORD length = static_cast<DWORD>(lParam);
    // The marks never make the text longer; without memory for the output
    // the result is dropped as a failed one.
    WCHAR* output = AllocateText(length);
    if (output != nullptr) {
      m_targetPane->Marks().RemoveAll();
      int marking = GetSettings().UnfoundSelection.Value();
      DWORD written = ConvertTranslationResult(result, length, marking, output, &m_targetPane->Marks());
      if (written == 0 || output[written - 1] != 0)
        output[written < length ? written : length - 1] = 0;
      log.Write(u"\r\n>>Translating complete:\r\n");
      log.Write(output);
      log.Write(u"\r\n");
      m_targetPane->SetText(output);
      m_targetPane->SetModified(true);
      FreeText(output);
      shown = true;
    }
  }
  if (!shown)
    log.Write(u"\r\n>>Translating complete with error(s)\r\n");
  delete[] m_sourceTextCopy;
  m_sourceTextCopy = nullptr;
  if (m_progressDialog != nullptr)
    m_progressDialog->Close();
  UpdateSourceToolbar(false);
  UpdateTargetToolbar(false);
  m_sourceTranslated = true;
  return 0;
}

void CTranslatorApp::ArmIdleTimer(bool arm) {
  if (m_idleTimerId != 0)
    KillTimer(m_mainWindow, wendrel::kIdleTimerId);
  m_idleTimerId = 0;
  m_idleTimerArmed = false;
  if (arm && GetSettings().AutoTranslateTimer.Value() && m_mainWindow != nullptr) {
    m_idleTimerId = SetTimer(m_mainWindow, wendrel::kIdleTimerId, wendrel::kIdleTimerMs, nullptr);
    m_idleTimerArmed = m_idleTimerId != 0;
  }
}

HWND CTranslatorApp::GetResultWindow() { return m_mainWindow; }

void CTranslatorApp::SetProgress(int percent) {
  if (m_progressDialog != nullptr)
    m_progressDialog->SetPos(percent);
}

int CTranslatorApp::MbToWide(int codePage, const char* text, int length, WCHAR* out, int capacity) {
  if (static_cast<UINT>(codePage) == kUtf8CodePage)
    return text != nullptr && out != nullptr ? DecodeUtf8(text, out) : 0;
  return MultiByteToWideChar(static_cast<UINT>(codePage), 0, text, length, out, capacity);
}

int CTranslatorApp::WideToMb(int codePage, const WCHAR* text, int length, char* out, int capacity) {
  return WideCharToMultiByte(static_cast<UINT>(codePage), 0, text, length, out, capacity, nullptr, nullptr);
}

int CTranslatorApp::DirectionCount() { return 2; }

UINT CTranslatorApp::CodePageOf(int direction) { return CodePageOfLanguage(GetLangId(direction == 0 ? 0 : 1)); }

// --- The product layer's part ---

bool CTranslatorProduct::LoadEngine() {
  if (m_worker == nullptr)
    return false;
  return m_worker->LoadEngine(m_product.engineLibraryName);
}

WCHAR CTranslatorProduct::Cp1252ToUnicode(BYTE c) { return Cp1252ToUnicodeChar(c); }

BYTE CTranslatorProduct::UnicodeToCp1252(WCHAR c) { return UnicodeToCp1252Char(c); }
