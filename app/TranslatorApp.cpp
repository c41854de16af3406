#include "app/TranslatorApp.h"

#include "app/ModelessDialog.h"
#include "app/OptionsSheet.h"
#include "app/TranslatorAppWordGrabber.h"
#include "app/ui/SpeechManager.h"
#include "app/ui/TextEntry.h"
#include "platform/Heap.h"
#include "platform/Sync.h"
#include "platform/user/User.h"

namespace {

CTranslatorApp* g_appCore = nullptr;

}  // namespace

CTranslatorApp* GetAppCore() { return g_appCore; }
void SetAppCore(CTranslatorApp* core) { g_appCore = core; }

CTranslatorApp::CTranslatorApp()
    : m_wideScreen(GetSystemMetrics(SM_CXSCREEN) >= kWideScreenWidth),
      m_progressDialog(std::make_unique<CModelessDialog>()),
      m_sourcePane(std::make_unique<CTextEntry>()),
      m_targetPane(std::make_unique<CTextEntry>()) {
  for (BYTE& flag : m_directionFlags)
    flag = 1;
  m_speech = new CSpeechManager();
}

CTranslatorApp::~CTranslatorApp() {
  // A speech that still runs is stopped and awaited first.
  delete m_speech;
  m_speech = nullptr;
  DestroyWordGrabber(this);
  // A flash-card exchange still open ends with the program.
  EndRelatedExchange();
  // A main window that outlives the run (an ended start-up, a test) no
  // longer reaches the core, and goes with it.
  if (m_mainWindow != nullptr && IsWindow(m_mainWindow)) {
    SetWindowLongPtrW(m_mainWindow, GWL_USERDATA, 0);
    if (m_splitterWindow != nullptr && IsWindow(m_splitterWindow))
      SetWindowLongPtrW(m_splitterWindow, GWL_USERDATA, 0);
    if (m_progressDialog != nullptr)
      m_progressDialog->Close();
    DestroyWindow(m_mainWindow);
  }
  m_mainWindow = nullptr;
  // An Options dialog still open went with the main window; its pictures
  // and module go with the core.
  OptionsSheet().Release();
  // The worker's destructor stops its thread and waits for it.
  m_worker.reset();
  if (m_singleInstanceMutex != nullptr) {
    CloseHandle(m_singleInstanceMutex);
    m_singleInstanceMutex = nullptr;
  }
  delete[] m_sourceTextCopy;
  m_sourceTextCopy = nullptr;
  if (m_spokenTextCopy != nullptr)
    HeapFree(m_spokenTextCopy);
  m_spokenTextCopy = nullptr;
  FreePendingCommandLine();
  // The panes own the fonts they were given.
  m_targetPane.reset();
  m_sourcePane.reset();
  m_progressDialog.reset();
  ReleaseMenuResources();
  if (m_accelerators != nullptr)
    DestroyAcceleratorTable(m_accelerators);
  if (m_icon != nullptr)
    DestroyIcon(m_icon);
  if (g_appCore == this)
    g_appCore = nullptr;
}

void CTranslatorApp::FreePendingCommandLine() {
  delete[] m_pendingCommandLine;
  m_pendingCommandLine = nullptr;
}

int CTranslatorApp::ForwardDirection() { return 0; }
int CTranslatorApp::BackwardDirection() { return 1; }
