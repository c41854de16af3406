// Reading a pane aloud: the speech controller speaks a text on a thread of
// its own, in pieces of at most 80 characters cut at word and clause
// boundaries, each through the speech library of the text's language. The
// libraries lie in the program's folder ("Voice_Spa.dll", ...), are loaded
// on first use and stay loaded until the program ends. A library exports
// Init_TTS, Say_TTS and DeInit_TTS, and may export Say_TTS_W for UTF-16;
// Say_TTS and Say_TTS_W return once the sound has been played.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/Module.h"
#include "platform/Sync.h"
#include "platform/Types.h"
#include "platform/user/WindowTypes.h"

// Sent to the owner window when a speech ends: wParam 0, lParam the
// language id.
inline constexpr UINT kSpeechDoneMessage = WM_USER + 80;
// The most characters of one piece.
inline constexpr int kSpeechWindow = 80;

// A text in a code page: a zero-filled block of the smallest multiple of 8
// bytes that holds the characters and a NUL; characters the code page
// lacks become its default character. None for an absent or empty text.
class CNarrowText {
public:
  CNarrowText(LPCWSTR text, UINT codePage);
  virtual ~CNarrowText();
  CNarrowText(const CNarrowText&) = delete;
  CNarrowText& operator=(const CNarrowText&) = delete;
  virtual char* Text() const { return m_bytes; }

private:
  UINT m_codePage;
  char* m_bytes = nullptr;
};

// One loaded speech library.
class CVoiceLibrary {
public:
  CVoiceLibrary() = default;
  virtual ~CVoiceLibrary();
  CVoiceLibrary(const CVoiceLibrary&) = delete;
  CVoiceLibrary& operator=(const CVoiceLibrary&) = delete;
  virtual FARPROC GetProc(const char* name) const;
  // Loads the library from the path unless it is loaded already.
  virtual HMODULE Load(LPCWSTR path);
  virtual HMODULE Handle() const { return m_library; }
  // Drops the handle without freeing the library (the end of the process).
  void Forget() { m_library = nullptr; }

private:
  HMODULE m_library = nullptr;
};

// Speaks one piece: the 8-bit path in code page 1252 (Say_TTS), the UTF-16
// path for every other code page (Say_TTS_W). Every piece looks the entry
// points up again and runs its own Init_TTS / DeInit_TTS pair.
class CTtsSpeaker {
public:
  // The code page from the primary language: Greek 1253, Hebrew 1255,
  // Polish 1250, Russian 1251, every other 1252.
  CTtsSpeaker(LPCWSTR text, WORD languageId);
  CTtsSpeaker(LPCWSTR text, WORD languageId, UINT codePage);
  virtual ~CTtsSpeaker() = default;
  // 1 when the piece was spoken, else 0.
  virtual int Say();
  virtual int SayNarrow();
  virtual int SayWide();
  WORD Language() const { return m_language; }
  UINT CodePage() const { return m_codePage; }

private:
  LPCWSTR m_text;
  UINT m_codePage;
  WORD m_language;
};

// The library of the speaker's language, loaded first when needed (a
// failed load is tried again next time); none outside the table or when
// it cannot be loaded.
CVoiceLibrary* GetVoiceLibrary(const CTtsSpeaker& speaker);
bool HasVoiceLibrary(WORD languageId);
// The file of the language's library ("Voice_Spa.dll"), null outside the
// table.
LPCWSTR VoiceLibraryFile(WORD languageId);
// Frees every loaded library and forgets the program folder (tests; at
// the end of the process the libraries stay loaded).
void ReleaseVoiceLibraries();

// Whether a character ends a piece's words: below U+00C0 and neither an
// ASCII letter or digit nor CR, LF or TAB.
bool IsSpeechSeparator(WCHAR c);
// ',', '.' and ';'.
bool IsClausePunctuation(WCHAR c);

class CSpeechManager {
public:
  CSpeechManager();
  // Stops a speech that still runs and waits for its thread; its end
  // message is dropped.
  virtual ~CSpeechManager();
  CSpeechManager(const CSpeechManager&) = delete;
  CSpeechManager& operator=(const CSpeechManager&) = delete;

  // 1 when a speech thread was started; 0 while one speaks, without a
  // voice for the language, or when the copy or thread cannot be made.
  int Speak(LPCWSTR text, WORD languageId, HWND owner);
  // Asks a running speech to end after its current piece; always 1.
  int Stop();
  bool IsSpeaking();
  bool IsCancelled();
  bool HasVoice(WORD languageId) { return HasVoiceLibrary(languageId); }

  // The speech thread's body.
  DWORD ThreadMain();

private:
  static DWORD ThreadStart(LPVOID self);

  HANDLE m_thread = nullptr;
  DWORD m_threadId = 0;
  WCHAR* m_text = nullptr;
  CRITICAL_SECTION m_lock;
  bool m_speaking = false;
  std::atomic<bool> m_cancel{false};
  HWND m_owner = nullptr;
  WORD m_language = 0;
};

// The core's calls: each answers "nothing" for a missing controller.
bool SpeechHasVoice(CSpeechManager* speech, WORD languageId);
bool SpeechIsSpeaking(CSpeechManager* speech);
bool SpeechIsCancelled(CSpeechManager* speech);
void SpeechStop(CSpeechManager* speech);
bool SpeechSpeak(CSpeechManager* speech, LPCWSTR text, WORD languageId, HWND notify);
