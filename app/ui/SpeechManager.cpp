#include "app/ui/SpeechManager.h"

#include <cstring>
#include <memory>

#include "platform/CodePage.h"
#include "platform/Handle.h"
#include "platform/Thread.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/Window.h"

namespace {

struct SVoiceRow {
  WORD primaryLanguage;
  const WCHAR* file;
};

// The speech library of each language; a language not here has no speech.
constexpr SVoiceRow kVoiceLibraries[] = {
    {7, u"Voice_Ger.dll"},  {8, u"Voice_Gre.dll"},  {9, u"Voice_Eng.dll"},  {10, u"Voice_Spa.dll"},
    {12, u"Voice_Fre.dll"}, {13, u"Voice_Heb.dll"}, {16, u"Voice_Ita.dll"}, {19, u"Voice_Dut.dll"},
    {21, u"Voice_Pol.dll"}, {22, u"Voice_Por.dll"}, {25, u"Voice_Rus.dll"},
};
constexpr size_t kVoiceCount = sizeof(kVoiceLibraries) / sizeof(kVoiceLibraries[0]);

WORD PrimaryLanguage(WORD languageId) { return static_cast<WORD>(languageId & 0x3FF); }

int RowOf(WORD languageId) {
  const WORD primary = PrimaryLanguage(languageId);
  for (size_t i = 0; i < kVoiceCount; ++i)
    if (kVoiceLibraries[i].primaryLanguage == primary)
      return static_cast<int>(i);
  return -1;
}

// The process's library objects (made on first use) and the program's
// folder (worked out on the first request), under one lock: the speech
// thread and the interface thread both ask.
struct SVoiceState {
  std::unique_ptr<CVoiceLibrary> libraries[kVoiceCount];
  WCHAR folder[MAX_PATH + 1] = {};
  bool folderKnown = false;
  CRITICAL_SECTION lock;
  SVoiceState() { InitializeCriticalSection(&lock); }
  // At the end of the process the libraries stay mapped: a library keeps
  // state for the speech threads that called it, which it frees only as
  // the process ends.
  ~SVoiceState() {
    for (auto& library : libraries)
      if (library != nullptr)
        library->Forget();
    DeleteCriticalSection(&lock);
  }
};

SVoiceState& VoiceState() {
  static SVoiceState state;
  return state;
}

void FindProgramFolder(SVoiceState& state) {
  if (state.folderKnown)
    return;
  WCHAR path[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  path[length < MAX_PATH ? length : MAX_PATH] = 0;
  size_t cut = 0;
  for (size_t i = 0; path[i] != 0; ++i)
    if (path[i] == u'\\')
      cut = i + 1;
  path[cut] = 0;
  std::memcpy(state.folder, path, sizeof(path));
  state.folderKnown = true;
}

using InitProc = int (*)();

// One piece through a voice library: Init_TTS, the say entry named with
// the text, DeInit_TTS. 0 when the library or an entry is missing or the
// library answers 0 (DeInit_TTS is then not called).
template <class TChar>
int SayThrough(CVoiceLibrary* library, const char* sayName, TChar* text) {
  if (library == nullptr)
    return 0;
  auto init = reinterpret_cast<InitProc>(library->GetProc("Init_TTS"));
  auto deinit = reinterpret_cast<InitProc>(library->GetProc("DeInit_TTS"));
  auto say = reinterpret_cast<int (*)(TChar*)>(library->GetProc(sayName));
  if (init == nullptr || deinit == nullptr || say == nullptr)
    return 0;
  if (init() == 0)
    return 0;
  if (say(text) == 0)
    return 0;
  deinit();
  return 1;
}

size_t Length(LPCWSTR text) { return text != nullptr ? std::char_traits<char16_t>::length(text) : 0; }

}  // namespace

// --- CNarrowText ---

CNarrowText::CNarrowText(LPCWSTR text, UINT codePage) : m_codePage(codePage) {
  const size_t count = Length(text);
  if (count == 0)
    return;
  const size_t size = (count + 1 + 7) / 8 * 8;
  m_bytes = new (std::nothrow) char[size]();
  if (m_bytes == nullptr)
    return;
  WideCharToMultiByte(m_codePage, 0, text, static_cast<int>(count), m_bytes, static_cast<int>(size - 1), nullptr,
                      nullptr);
}

CNarrowText::~CNarrowText() { delete[] m_bytes; }

// --- CVoiceLibrary ---

CVoiceLibrary::~CVoiceLibrary() {
  if (m_library != nullptr)
    FreeLibrary(m_library);
}

FARPROC CVoiceLibrary::GetProc(const char* name) const {
  return m_library != nullptr ? GetProcAddress(m_library, name) : nullptr;
}

HMODULE CVoiceLibrary::Load(LPCWSTR path) {
  if (m_library == nullptr)
    m_library = LoadLibraryW(path);
  return m_library;
}

// --- The library table ---

CVoiceLibrary* GetVoiceLibrary(const CTtsSpeaker& speaker) {
  const int row = RowOf(speaker.Language());
  if (row < 0)
    return nullptr;
  SVoiceState& state = VoiceState();
  EnterCriticalSection(&state.lock);
  std::unique_ptr<CVoiceLibrary>& library = state.libraries[row];
  if (library == nullptr)
    library.reset(new (std::nothrow) CVoiceLibrary());
  CVoiceLibrary* answer = library.get();
  if (answer != nullptr && answer->Handle() == nullptr) {
    FindProgramFolder(state);
    WCHAR path[MAX_PATH + 32];
    const size_t folderLength = Length(state.folder);
    const size_t fileLength = Length(kVoiceLibraries[row].file);
    std::memcpy(path, state.folder, folderLength * sizeof(WCHAR));
    std::memcpy(path + folderLength, kVoiceLibraries[row].file, (fileLength + 1) * sizeof(WCHAR));
    if (answer->Load(path) == nullptr)
      answer = nullptr;
  }
  LeaveCriticalSection(&state.lock);
  return answer;
}

bool HasVoiceLibrary(WORD languageId) {
  CTtsSpeaker speaker(nullptr, languageId);
  return GetVoiceLibrary(speaker) != nullptr;
}

LPCWSTR VoiceLibraryFile(WORD languageId) {
  const int row = RowOf(languageId);
  return row < 0 ? nullptr : kVoiceLibraries[row].file;
}

void ReleaseVoiceLibraries() {
  SVoiceState& state = VoiceState();
  EnterCriticalSection(&state.lock);
  for (auto& library : state.libraries)
    library.reset();
  state.folderKnown = false;
  state.folder[0] = 0;
  LeaveCriticalSection(&state.lock);
}

bool IsSpeechSeparator(WCHAR c) {
  if (c >= 0xC0)
    return false;
  const bool digit = c >= u'0' && c <= u'9';
  const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
  return !digit && !letter && c != u'\r' && c != u'\n' && c != u'\t';
}

bool IsClausePunctuation(WCHAR c) { return c == u',' || c == u'.' || c == u';'; }

// --- CTtsSpeaker ---

namespace {
UINT CodePageOf(WORD languageId) {
  switch (PrimaryLanguage(languageId)) {
    case 8:
      return 1253;
    case 13:
      return 1255;
    case 21:
      return 1250;
    case 25:
      return 1251;
    default:
      return 1252;
  }
}
}  // namespace

CTtsSpeaker::CTtsSpeaker(LPCWSTR text, WORD languageId)
    : m_text(text), m_codePage(CodePageOf(languageId)), m_language(languageId) {}

CTtsSpeaker::CTtsSpeaker(LPCWSTR text, WORD languageId, UINT codePage)
    : m_text(text), m_codePage(codePage), m_language(languageId) {}

int CTtsSpeaker::Say() {
  if (!HasVoiceLibrary(m_language))
    return 0;
  return SayNarrow();
}

int CTtsSpeaker::SayNarrow() {
  if (m_codePage != 1252)
    return SayWide();
  CNarrowText narrow(m_text, m_codePage);
  if (narrow.Text() == nullptr)
    return 0;
  return SayThrough(GetVoiceLibrary(*this), "Say_TTS", narrow.Text());
}

int CTtsSpeaker::SayWide() {
  const size_t count = Length(m_text);
  if (count == 0)
    return 0;
  // The library may work on the text in place: it gets a copy.
  std::unique_ptr<WCHAR[]> copy(new (std::nothrow) WCHAR[count + 1]);
  if (copy == nullptr)
    return 0;
  std::memcpy(copy.get(), m_text, (count + 1) * sizeof(WCHAR));
  return SayThrough(GetVoiceLibrary(*this), "Say_TTS_W", copy.get());
}

// --- CSpeechManager ---

CSpeechManager::CSpeechManager() { InitializeCriticalSection(&m_lock); }

CSpeechManager::~CSpeechManager() {
  Stop();
  EnterCriticalSection(&m_lock);
  m_owner = nullptr;  // the end message of a running speech is dropped
  HANDLE thread = m_thread;
  m_thread = nullptr;
  LeaveCriticalSection(&m_lock);
  if (thread != nullptr) {
    // The thread may be sending its end message already: take it while
    // waiting.
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
      MSG message;
      PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    }
    CloseHandle(thread);
  }
  delete[] m_text;
  DeleteCriticalSection(&m_lock);
}

int CSpeechManager::Speak(LPCWSTR text, WORD languageId, HWND owner) {
  EnterCriticalSection(&m_lock);
  if (m_speaking || !HasVoiceLibrary(languageId)) {
    LeaveCriticalSection(&m_lock);
    return 0;
  }
  const size_t count = Length(text);
  WCHAR* copy = new (std::nothrow) WCHAR[count + 1];
  if (copy == nullptr) {
    LeaveCriticalSection(&m_lock);
    return 0;
  }
  if (count != 0)
    std::memcpy(copy, text, count * sizeof(WCHAR));
  copy[count] = 0;
  m_owner = owner;
  m_speaking = true;
  m_cancel = false;
  m_language = languageId;
  if (m_thread != nullptr) {
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    m_thread = nullptr;
  }
  delete[] m_text;
  m_text = copy;
  m_thread = CreateThread(nullptr, 0, ThreadStart, this, 0, &m_threadId);
  if (m_thread == nullptr) {
    delete[] m_text;
    m_text = nullptr;
    m_speaking = false;
    LeaveCriticalSection(&m_lock);
    return 0;
  }
  LeaveCriticalSection(&m_lock);
  return 1;
}

int CSpeechManager::Stop() {
  EnterCriticalSection(&m_lock);
  m_cancel = true;
  LeaveCriticalSection(&m_lock);
  return 1;
}

bool CSpeechManager::IsSpeaking() {
  EnterCriticalSection(&m_lock);
  const bool speaking = m_speaking;
  LeaveCriticalSection(&m_lock);
  return speaking;
}

bool CSpeechManager::IsCancelled() {
  EnterCriticalSection(&m_lock);
  const bool cancelled = m_cancel;
  LeaveCriticalSection(&m_lock);
  return cancelled;
}

DWORD CSpeechManager::ThreadStart(LPVOID self) { return static_cast<CSpeechManager*>(self)->ThreadMain(); }

DWORD CSpeechManager::ThreadMain() {
  EnterCriticalSection(&m_lock);
  const bool cancelled = m_cancel;
  const WCHAR* text = m_text;
  const WORD language = m_language;
  LeaveCriticalSection(&m_lock);
  if (!cancelled && text != nullptr) {
    const size_t total = Length(text);
    size_t position = 0;
    while (position < total && !m_cancel.load()) {
      WCHAR window[kSpeechWindow + 1] = {};
      size_t read = 0;
      size_t cut = 0;
      bool word = false;
      bool early = false;
      for (size_t i = 0; i < static_cast<size_t>(kSpeechWindow); ++i) {
        if (position + i >= total) {
          cut = i;  // the end of the text is a separator
          break;
        }
        const WCHAR c = text[position + i];
        window[i] = c;
        read = i + 1;
        if (IsClausePunctuation(c) && word) {
          cut = i;
          early = true;
          break;
        }
        if (IsSpeechSeparator(c))
          cut = i;
        else
          word = true;
      }
      if (!word) {
        position += read;
        continue;
      }
      if (cut > 0)
        window[cut] = 0;
      CTtsSpeaker speaker(window, language);
      speaker.Say();
      if (early)
        Sleep(10);
      position += cut > 0 ? cut : read;
    }
  }
  EnterCriticalSection(&m_lock);
  delete[] m_text;
  m_text = nullptr;
  const HWND owner = m_owner;
  LeaveCriticalSection(&m_lock);
  if (owner != nullptr && IsWindow(owner))
    SendMessageW(owner, kSpeechDoneMessage, 0, static_cast<LPARAM>(language));
  EnterCriticalSection(&m_lock);
  m_speaking = false;
  LeaveCriticalSection(&m_lock);
  return 0;
}

// --- The core's calls ---

bool SpeechHasVoice(CSpeechManager* speech, WORD languageId) {
  return speech != nullptr && speech->HasVoice(languageId);
}
bool SpeechIsSpeaking(CSpeechManager* speech) { return speech != nullptr && speech->IsSpeaking(); }
bool SpeechIsCancelled(CSpeechManager* speech) { return speech != nullptr && speech->IsCancelled(); }
void SpeechStop(CSpeechManager* speech) {
  if (speech != nullptr)
    speech->Stop();
}
bool SpeechSpeak(CSpeechManager* speech, LPCWSTR text, WORD languageId, HWND notify) {
  return speech != nullptr && speech->Speak(text, languageId, notify) != 0;
}
