// The related-software commands: the translator hands the selected word to
// a sibling program of the product family (the dictionary, the phrase book,
// the flash-card trainer) through the exchange library relink_8, loaded at
// run time from "<Program Files>\Pembrolite Shared\relink_8.dll".
//
// One object runs one command (Run). A sibling program that is not
// installed gets the information dialog 640 with a link to its page on the
// family's web site; a library or entry point that is missing gets the
// "File not found" box with the library's path. The flash-card variant asks
// for the translation in dialog 20050, writes the two word records into the
// block "PMWK" and starts the trainer; its block stays open until the core
// ends the exchange (EndRelatedSession).
#pragma once

#include <cstdint>

#include "exchange/Relink.h"
#include "platform/Types.h"
#include "platform/controls/Dialog.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/WindowTypes.h"

class CRelatedSoftwareDlg;

// The kinds of related product: they choose the information dialog's
// texts, product name and web page.
inline constexpr int32_t kRelatedLearning = 0;    // the flash-card trainer, command 45060
inline constexpr int32_t kRelatedPhrases = 1;     // the phrase book, 45015
inline constexpr int32_t kRelatedTalking = 2;     // the talking translator, 45009
inline constexpr int32_t kRelatedDictionary = 3;  // the dictionary, 45016

// Dialogs, their controls, pictures and strings.
inline constexpr UINT kRelatedInfoDialog = 640;
inline constexpr int kRelatedInfoTop = 20019;
inline constexpr int kRelatedInfoLink = 20012;
inline constexpr int kRelatedInfoBottom = 20011;
inline constexpr int kRelatedInfoPicture = 20018;      // narrow screens, bitmap 512
inline constexpr int kRelatedInfoWidePicture = 20022;  // 480 pixels and wider, bitmap 617
inline constexpr int kRelatedInfoExtra = 20020;
inline constexpr UINT kRelatedPictureId = 512;
inline constexpr UINT kRelatedWidePictureId = 617;
inline constexpr UINT kAddWordDialog = 20050;
inline constexpr int kAddWordWord = 20051;
inline constexpr int kAddWordTranslation = 20052;
inline constexpr UINT kRelatedNeedTextId = 57665;      // "You need to have %s installed ..."
inline constexpr UINT kRelatedVisitTextId = 57666;     // "Visit %s page"
inline constexpr UINT kRelatedHelpTextId = 57667;      // "View more info about %s in Help"
inline constexpr UINT kRelatedTalkingTextId = 57668;   // "You need to have a %s for Pocket PC ..."
inline constexpr UINT kRelatedTalkingExtraId = 57831;  // only in an interface-language library

// The flash-card exchange.
inline constexpr WCHAR kFlashCardExchange[] = u"PMWK";
inline constexpr uint32_t kFlashCardCapacity = 4096;
inline constexpr uint32_t kFlashCardKind = 14;  // the trainer's look-up
inline constexpr int32_t kFlashCardFirstRecord = 1;
inline constexpr int32_t kFlashCardSecondRecord = 2;

// The family's web site and the browser that opens its pages.
inline constexpr WCHAR kRelatedSiteAddress[] = u"http://www.pembrolite.com/";
inline constexpr WCHAR kRelatedSiteName[] = u"www.pembrolite.com";
inline constexpr WCHAR kRelatedBrowser[] = u"\\Windows\\iexplore.exe";

// The library's file below the Program Files folder.
inline constexpr WCHAR kRelatedLibraryFile[] = u"\\Pembrolite Shared\\relink_8.dll";

// The product name shown for a kind, and the page path of its web page
// (kind 2's is followed by the product id and "&"); null for another kind.
LPCWSTR RelatedProductName(int32_t kind);
LPCWSTR RelatedPagePath(int32_t kind);
// The full path of the exchange library, in a buffer of MAX_PATH units.
void GetRelatedLibraryPath(WCHAR* path);

// The creation parameter of the information dialog.
struct RelatedDialogParam {
  CRelatedSoftwareDlg* object;
  int32_t kind;
};

class CRelatedSoftwareDlg {
public:
  using InitEntry = decltype(&::InitRelated);
  using EndEntry = decltype(&::EndRelated);
  using AddWordEntry = decltype(&::AddWordInRelated);
  using PathEntry = decltype(&::GetRelatedSoftwarePath);
  using SendWordEntry = decltype(&::SendWordToRelatedSoftware);

  // The product id is cut to 31 characters; no library is loaded yet.
  CRelatedSoftwareDlg(HMODULE resourceModule, HWND owner, UINT templateId, int32_t kind, LPCWSTR productId,
                      WORD firstLanguage, WORD secondLanguage);
  // Releases the dialog parameter and unloads the library.
  virtual ~CRelatedSoftwareDlg();
  CRelatedSoftwareDlg(const CRelatedSoftwareDlg&) = delete;
  CRelatedSoftwareDlg& operator=(const CRelatedSoftwareDlg&) = delete;

  // The command for the word (none for kind 2) in its language (a primary
  // language id).
  virtual bool Run(LPCWSTR word, WORD wordLanguage) = 0;
  // The information dialog's procedure.
  virtual INT_PTR InfoDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

  // Loads the library and binds its five entries; false (after the "File
  // not found" box) when the library or an entry is missing. A library
  // that loaded without all entries stays loaded until the object goes.
  bool LoadExchangeLibrary();
  void FreeExchangeLibrary();
  // Runs dialog 640 modally; what it ended with, -1 when it could not run.
  INT_PTR ShowInfoDialog();

  // The static procedures: the object from the dialog's user data.
  static INT_PTR StaticInfoDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

  // --- Fields (the core's EndRelatedSession uses the library and the end entry) ---
  InitEntry m_initRelated = nullptr;
  EndEntry m_endRelated = nullptr;
  AddWordEntry m_addWordInRelated = nullptr;
  PathEntry m_getRelatedSoftwarePath = nullptr;
  SendWordEntry m_sendWordToRelatedSoftware = nullptr;
  HMODULE m_resourceModule = nullptr;
  UINT m_templateId = 0;
  int32_t m_kind = 0;
  RelatedDialogParam* m_dialogParam = nullptr;
  HWND m_owner = nullptr;
  WCHAR m_productId[32] = {};
  WORD m_firstLanguage = 0;
  WORD m_secondLanguage = 0;
  WCHAR m_siblingPath[260] = {};
  HMODULE m_library = nullptr;

protected:
  // Replaces the dialog parameter with {this, kind}.
  bool MakeDialogParam();

private:
  void InitInfoDialog(HWND dialog, LPARAM lParam);
  void DrawLink(const DRAWITEMSTRUCT* item);
  void OpenProductPage();

  HFONT m_linkFont = nullptr;  // while the information dialog is open
  int32_t m_dialogKind = 0;
};

// The flash-card trainer (kind 0).
class CRelatedLearningDlg : public CRelatedSoftwareDlg {
public:
  static constexpr int kBufferUnits = 256;
  CRelatedLearningDlg(HMODULE resourceModule, HWND owner, UINT templateId, int32_t kind, LPCWSTR productId,
                      WORD firstLanguage, WORD secondLanguage);
  ~CRelatedLearningDlg() override;

  bool Run(LPCWSTR word, WORD wordLanguage) override;
  virtual INT_PTR AddWordDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  static INT_PTR StaticAddWordDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

  WCHAR* m_word = nullptr;
  WCHAR* m_translation = nullptr;
  int32_t m_bufferUnits = kBufferUnits;

private:
  void FreeBuffers();
};

// The phrase book (kind 1).
class CRelatedPhrasesDlg : public CRelatedSoftwareDlg {
public:
  using CRelatedSoftwareDlg::CRelatedSoftwareDlg;
  bool Run(LPCWSTR word, WORD wordLanguage) override;
};

// The talking translator's page (kind 2): the information dialog only.
class CRelatedTalkingDlg : public CRelatedSoftwareDlg {
public:
  using CRelatedSoftwareDlg::CRelatedSoftwareDlg;
  bool Run(LPCWSTR word, WORD wordLanguage) override;
};

// The dictionary (kind 3).
class CRelatedDictionaryDlg : public CRelatedSoftwareDlg {
public:
  using CRelatedSoftwareDlg::CRelatedSoftwareDlg;
  bool Run(LPCWSTR word, WORD wordLanguage) override;
};
