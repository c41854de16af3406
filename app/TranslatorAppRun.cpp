// The life of the program after WinMain: the single instance, start-up,
// the message loop with its idle timer, and the end.
#include "app/TranslatorApp.h"

#include "app/DiagnosticLog.h"
#include "app/ModelessDialog.h"
#include "app/Pending.h"
#include "app/TranslatorAppWordGrabber.h"
#include "app/PromoScheduler.h"
#include "app/SessionLog.h"
#include "app/SplashWindow.h"
#include "app/TranslatorAppDocuments.h"
#include "platform/Error.h"
#include "platform/Handle.h"
#include "platform/Module.h"
#include "platform/Process.h"
#include "platform/Resource.h"
#include "platform/Sync.h"
#include "platform/controls/MessageBox.h"
#include "platform/shell/ShellFolders.h"
#include "platform/user/User.h"

namespace {

constexpr WCHAR kAlreadyRunning[] = u"Error application already running";
constexpr WCHAR kAlreadyRunningCaption[] = u"Error Pembrolite Translator 2008";
constexpr WCHAR kProgramCaption[] = u"Pembrolite Translator 2008";
constexpr UINT kLowMemoryString = 212;
constexpr UINT kEngineFailedString = 202;

// A string of the module, empty when it has none.
void LoadText(HMODULE module, UINT id, WCHAR* buffer, int capacity) {
  if (LoadStringW(module, id, buffer, capacity) <= 0)
    buffer[0] = 0;
}

size_t TextLength(LPCWSTR text) {
  size_t n = 0;
  while (text != nullptr && text[n] != 0)
    ++n;
  return n;
}

}  // namespace

bool CTranslatorApp::CheckSingleInstance() {
  if (m_singleInstanceMutex != nullptr) {
    CloseHandle(m_singleInstanceMutex);
    m_singleInstanceMutex = nullptr;
  }
  LPCWSTR name = GetWindowClassName();
  m_singleInstanceMutex = CreateMutexW(nullptr, FALSE, name);
  if (m_singleInstanceMutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
    HWND running = FindWindowW(name, nullptr);
    if (running != nullptr) {
      LPCWSTR commandLine = GetCommandLineW();
      const size_t length = TextLength(commandLine);
      auto* copy = new WCHAR[length + 1];
      for (size_t i = 0; i <= length; ++i)
        copy[i] = commandLine != nullptr ? commandLine[i] : 0;
      COPYDATASTRUCT data{};
      data.dwData = wendrel::kCopyDataCommandLine;
      data.cbData = static_cast<DWORD>((length + 1) * sizeof(WCHAR));
      data.lpData = copy;
      SendMessageW(running, WM_COPYDATA, reinterpret_cast<WPARAM>(running), reinterpret_cast<LPARAM>(&data));
      delete[] copy;
      SetForegroundWindow(running);
    } else {
      MessageBoxW(nullptr, kAlreadyRunning, kAlreadyRunningCaption, MB_OK | MB_ICONSTOP);
    }
    return true;
  }
  return m_singleInstanceMutex == nullptr;
}

void CTranslatorApp::Run() {
  DiagLogOpen(GetSettings().LogFileName.Value());
  if (CheckSingleInstance()) {
    DiagLogClose();
    return;
  }
  if (!SHCloseApps(RequiredMemory())) {
    DiagLogWrite(u"Program memory is critically low");
    WCHAR text[512];
    LoadText(m_resourceModule, kLowMemoryString, text, 512);
    MessageBoxW(nullptr, text, nullptr, MB_OK | MB_ICONEXCLAMATION);
  }
  m_splashWindow = CreateSplash(nullptr);

  WCHAR program[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
  program[length < MAX_PATH ? length : 0] = 0;
  SessionLog().SetFileName(SessionLogNameFor(program).Get());

  m_worker = std::make_unique<CTranslateWorker>(this);
  if (!LoadEngine()) {
    if (m_splashWindow != nullptr)
      CloseSplash(m_splashWindow);
    m_splashWindow = nullptr;
    WCHAR text[512];
    LoadText(m_resourceModule, kEngineFailedString, text, 512);
    MessageBoxW(nullptr, text, kProgramCaption, MB_OK | MB_ICONEXCLAMATION);
    DiagLogClose();
    return;
  }
  InitExtraControls();
  if (m_worker->kvSetLangPair != nullptr)
    m_worker->kvSetLangPair(GetSettings().LangIndex.Value());

  if (!CreateWindows()) {
    if (m_splashWindow != nullptr)
      CloseSplash(m_splashWindow);
    m_splashWindow = nullptr;
    DiagLogClose();
    return;
  }
  CreateWordGrabber(this);
  LoadInterfaceLanguage(GetSettings().InterfaceLang.Value(), true);
  UpdateWindow(m_mainWindow);
  SetForegroundWindow(m_mainWindow);
  CreateWindowExW(0, u"SIPPREF", nullptr, 0x46C00000, 0, 0, 8, 8, m_mainWindow,
                  reinterpret_cast<HMENU>(static_cast<intptr_t>(0xFFFF)), m_resourceModule, nullptr);
  SchedulePromotions(this);
  if (!ProcessCommandLine(CommandLineArguments(GetCommandLineW()).c_str()) && GetSettings().ShowTips.Value())
    PostMessageW(m_mainWindow, WM_COMMAND, 45056, 0);
  PostMessageW(m_mainWindow, wendrel::kMsgPromotionCheck, 0, 0);
  UpdateSourceToolbar(false);
  UpdateTargetToolbar(false);
  m_accelerators = LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(wendrel::kAcceleratorsId));
  if (m_splashWindow != nullptr)
    CloseSplash(m_splashWindow);
  m_splashWindow = nullptr;
  m_loopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ArmIdleTimer(true);
  RunMessageLoop();
  ArmIdleTimer(false);
  if (m_loopEvent != nullptr)
    CloseHandle(m_loopEvent);
  m_loopEvent = nullptr;
  DiagLogClose();
}

void CTranslatorApp::RunMessageLoop() {
  bool quit = false;
  while (!quit) {
    HANDLE handles[1] = {m_loopEvent};
    MsgWaitForMultipleObjectsEx(m_loopEvent != nullptr ? 1 : 0, handles, INFINITE, 0x7F, MWMO_INPUTAVAILABLE);
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message != WM_TIMER) {
        if (m_idleTimerArmed && m_idleTimerId != 0) {
          KillTimer(m_mainWindow, wendrel::kIdleTimerId);
          m_idleTimerId = 0;
        }
        m_idleTimerArmed = false;
      }
      if (message.message == WM_QUIT) {
        quit = true;
        continue;
      }
      if (m_accelerators == nullptr || TranslateAcceleratorW(message.hwnd, m_accelerators, &message) == 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
    if (!quit && m_idleTimerId == 0)
      ArmIdleTimer(true);
  }
}
