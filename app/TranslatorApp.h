// The translator program's core: the one application object's main part.
//
// CTranslatorApp owns the main window, the two text panes, the splitter, the
// translation worker, the progress dialog and the idle timer, and runs the
// program (Run). Every operation is virtual: CTranslatorProduct (the product
// layer, app/TranslatorProduct.h) fills the language-dependent ones, and
// tests replace the ones that reach the outside.
//
// The class's source is split by concern: TranslatorApp.cpp (construction,
// destruction, helpers), TranslatorAppRun.cpp (Run, the single instance, the
// message loop), TranslatorAppWindow.cpp (windows, layout, splitter, fonts),
// TranslatorAppCommands.cpp (the main window's procedure and commands),
// TranslatorAppTranslate.cpp (the translation request and result, the code
// pages), TranslatorAppLanguage.cpp (interface languages, caption, help,
// font settings) and Pending.cpp (operations that answer "nothing done" for
// now).
#pragma once

#include <cstdint>
#include <memory>

#include "app/AppSettings.h"
#include "app/CoreHelpers.h"
#include "app/InterfaceLanguage.h"
#include "app/MenuImages.h"
#include "app/ProductInfo.h"
#include "app/TranslateWorker.h"
#include "platform/Types.h"
#include "platform/com/Com.h"
#include "platform/com/InputPanel.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/Dialog.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/WindowTypes.h"

class CPromoScheduler;
class CTextEntry;
class CModelessDialog;
class CSpeechManager;
class CWordGrabber;
class CRelatedSoftwareDlg;

// Message numbers and commands shared by the core's parts.
namespace wendrel {

inline constexpr UINT kMsgHidden = WM_USER + 16;           // clears the hide flag
inline constexpr UINT kMsgPromotionCheck = WM_USER + 17;   // the promotion check
inline constexpr UINT kMsgTranslationDone = WM_USER + 70;  // the worker's result
inline constexpr UINT kMsgTranslationFailed = WM_USER + 71;
inline constexpr UINT kMsgSpeechDone = WM_USER + 80;
inline constexpr UINT kMsgSpeechFailed = WM_USER + 81;
inline constexpr UINT kMsgRelatedReply = 0x631;

// Room for the product identifier with its NUL: GetProductId writes no
// more, a longer identifier is cut.
inline constexpr size_t kProductIdUnits = 64;

inline constexpr UINT_PTR kIdleTimerId = 10;
inline constexpr UINT kIdleTimerMs = 7000;
inline constexpr DWORD kCopyDataCommandLine = 10;  // WM_COPYDATA kind of a command line

inline constexpr int kCmdAutotranslate = 650;
inline constexpr int kCmdTranslate = 651;
inline constexpr int kCmdCut = 652;
inline constexpr int kCmdCopy = 653;
inline constexpr int kCmdPaste = 654;
inline constexpr int kCmdSave = 655;
inline constexpr int kCmdClear = 656;
inline constexpr int kCmdCopyAndClose = 657;
inline constexpr int kCmdCancelTranslation = 20025;
inline constexpr int kCmdSay = 45054;

inline constexpr int kProgressDialogId = 662;
inline constexpr int kProgressBarId = 20029;
inline constexpr int kAcceleratorsId = 563;
inline constexpr int kIconId = 562;
inline constexpr int kMenuBarId = 45052;
inline constexpr int kMenuId = 664;
inline constexpr int kSplashPictureId = 1011;

}  // namespace wendrel

// Where a layout puts the splitter bar: the clamped vertical position (from
// the top of the client area), the clamped horizontal position (from the
// left) and the bar's thickness. The vertical position keeps 41 pixels
// (82 on wide screens) below the bar and at least 40 (80) above it; the
// horizontal one stays between three scroll-bar widths from the left and
// three widths and 8 pixels from the right.
struct SSplitPlace {
  int y;
  int x;
  int thickness;
};
SSplitPlace PlaceSplit(const RECT& client, int y, int x, int scrollBarWidth, bool wideScreen);

class CTranslatorApp : public CTranslateOwner {
public:
  CTranslatorApp();
  virtual ~CTranslatorApp();
  CTranslatorApp(const CTranslatorApp&) = delete;
  CTranslatorApp& operator=(const CTranslatorApp&) = delete;

  // --- The table of operations, in the order of the class's table ---

  // Interface languages, fonts (TranslatorAppLanguage.cpp).
  virtual void GetFontSettings(int pane, WCHAR* faceName, int* size, bool* clearType);
  virtual void SetFontSettings(int pane, LPCWSTR faceName, int size, bool clearType);
  virtual bool LoadInterfaceLanguage(int languageId, bool rebuildMenus);
  virtual bool ReadExchangeClipboard();
  // Row i of the interface-language table: language id, null past the end.
  virtual const UiLanguageRecord* GetUiLanguage(int i);

  virtual void Run();
  virtual DWORD RequiredMemory();

  // Filled by the product layer.
  virtual LPCWSTR GetWindowClassName() = 0;
  virtual bool GetVersion(int* major, int* minor, int* build) = 0;
  virtual bool IsTalking() = 0;
  virtual CAppSettings& GetSettings() = 0;
  virtual CPromoScheduler* GetPromotions() = 0;

  virtual bool CheckSingleInstance();
  virtual LPCWSTR GetCaption();
  virtual UINT LangNameId(int i) = 0;
  virtual UINT ShortLangNameId(int i) = 0;
  virtual const GUID* KeyboardClsid(int direction) = 0;
  virtual void UpdateSip();
  virtual void SetRecentFile(LPCWSTR path, int i);
  virtual LPCWSTR GetRecentFile(int i);
  virtual void BuildRecentFilesMenu(HMENU menu);
  virtual int AddRecentFile(LPCWSTR path);
  virtual LPCWSTR GetHelpPage() = 0;
  virtual void ShowHelp(LPCWSTR page, LPCWSTR topic);
  virtual WORD GetLangId(int i) = 0;
  virtual bool IsSecondLang(WORD languageId) = 0;
  virtual HFONT GetSourceFont();
  virtual void CreateFonts();
  virtual int MenuBarId();
  virtual void SetDirection(int direction);
  virtual bool CreateWindows();
  virtual LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  virtual void OnTimer(UINT_PTR id);
  virtual void LayoutPanes();
  virtual LRESULT SplitterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT SourceEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT TargetEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  virtual INT_PTR GeneralPageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  virtual INT_PTR FontPageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  virtual INT_PTR AppearancePageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  // Into room for kProductIdUnits units.
  virtual LPWSTR GetProductId(LPWSTR buffer) = 0;
  virtual bool KeyboardMissing() = 0;
  virtual WCHAR Cp1252ToUnicode(BYTE c) = 0;
  virtual BYTE UnicodeToCp1252(WCHAR c) = 0;
  virtual int ForwardDirection();
  virtual int BackwardDirection();
  virtual int MenuBarHeight();
  virtual void LoadHiResImages();
  virtual bool LoadEngine() = 0;
  // Translation request and result (TranslatorAppTranslate.cpp).
  virtual void Translate(bool selectionOnly);
  virtual bool SaveText(CTextEntry* pane, bool askName);
  virtual bool NewDocument(bool promptOnly);
  virtual bool ProcessCommandLine(LPCWSTR commandLine);
  virtual bool IsSpeechLanguage(WORD languageId);
  virtual LRESULT Say(HWND edit, WORD languageId);
  virtual int MbToWide(int direction, const char* text, int length, WCHAR* out, int capacity);
  virtual int WideToMb(int direction, const WCHAR* text, int length, char* out, int capacity);
  virtual int DirectionCount();
  virtual UINT CodePageOf(int direction);

  // --- Further operations the parts call ---

  virtual LRESULT OnTranslationDone(UINT message, WPARAM wParam, LPARAM lParam);
  // Arms (or, with false, only stops) the idle timer.
  virtual void ArmIdleTimer(bool arm);
  virtual int CurrentSplitSetting();  // the value of the split setting that applies now
  virtual void SetCurrentSplitSetting(int value);
  virtual void LoadHiResPaneImages();
  virtual void ApplyInterfaceSettings(int languageId, bool reload);
  virtual void UpdateSourceToolbar(bool busy);
  virtual void UpdateTargetToolbar(bool busy);
  virtual LRESULT OnSpeechDone(WPARAM wParam, LPARAM lParam);
  virtual LRESULT OnDrawItem(const DRAWITEMSTRUCT* item);
  virtual LRESULT OnMeasureItem(MEASUREITEMSTRUCT* item);
  virtual void OnRelatedSoftwareCommand(WPARAM wParam, LPARAM lParam);
  virtual void EnableRelatedSoftwareItems(HMENU menu);
  virtual void EndRelatedExchange();
  virtual LPCWSTR GetHelpPageStem();
  virtual LRESULT OnSourcePaneCommand(WPARAM wParam);
  virtual LPCWSTR GetTitle();
  virtual bool HasMenuIcon(UINT command);
  virtual void OwnerDrawToolsMenu(HMENU menu);
  virtual void OwnerDrawEditMenu(HMENU menu);
  virtual void OwnerDrawPopupMenu(HMENU menu, int count);
  // One item of `menu` owner-drawn: a separator with `separatorId` (its
  // data 3 in the Tools menu, 1 elsewhere), another item with `text` (a
  // block of the menu heap) as its data.
  virtual void MakeItemOwnerDrawn(HMENU menu, UINT item, LPWSTR text, bool byPosition, UINT separatorId);
  // Blocks of the core's private heap (zeroed).
  virtual void* HeapAlloc(SIZE_T size);
  virtual void HeapFree(void* block);

  // The translation worker's owner: the result window and the progress bar.
  HWND GetResultWindow() override;
  void SetProgress(int percent) override;
  virtual LRESULT OnTargetPaneCommand(WPARAM wParam);

  // The small procedures of the program's windows: each finds its core in
  // the window's user data and passes the message on.
  static LRESULT MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT SplitterWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT SourceEditWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT TargetEditWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  // --- Fields (read by the panes and dialogs) ---

  HMODULE m_resourceModule = nullptr;  // interface-language library or the program
  HWND m_mainWindow = nullptr;
  HWND m_splitterWindow = nullptr;
  HWND m_menuBarWindow = nullptr;
  HMENU m_toolsMenu = nullptr;
  HMENU m_editMenu = nullptr;
  bool m_wideScreen = false;  // the screen is at least 480 pixels wide

  GUID m_directionInputMethods[100] = {};
  BYTE m_directionFlags[10] = {};
  bool m_switchingInputMethod = false;

  HFONT m_sourceFont = nullptr;
  HFONT m_targetFont = nullptr;

  bool m_dragging = false;
  int m_grabOffset = 0;

  CWordGrabber* m_wordGrabber = nullptr;  // none until the word grabber exists
  std::unique_ptr<CModelessDialog> m_progressDialog;
  std::unique_ptr<CTextEntry> m_sourcePane;
  std::unique_ptr<CTextEntry> m_targetPane;
  WNDPROC m_sourceEditPrevious = nullptr;  // the edits' class procedures
  WNDPROC m_targetEditPrevious = nullptr;
  std::unique_ptr<CTranslateWorker> m_worker;
  CSpeechManager* m_speech = nullptr;  // the speech controller, made with the core
  CRelatedSoftwareDlg* m_relatedSoftware = nullptr;

  WCHAR* m_sourceTextCopy = nullptr;  // the text handed to the worker
  WCHAR* m_spokenTextCopy = nullptr;
  HWND m_splashWindow = nullptr;
  HACCEL m_accelerators = nullptr;
  HICON m_icon = nullptr;  // of the main window's class

  UINT_PTR m_idleTimerId = 0;
  bool m_idleTimerArmed = false;
  bool m_sourceTranslated = false;
  HANDLE m_singleInstanceMutex = nullptr;
  CCoreHeap m_coreHeap;
  HANDLE m_loopEvent = nullptr;
  int m_menuBarHeight = 0;

  // The window procedure's own state.
  WCHAR* m_pendingCommandLine = nullptr;  // handed over by a second instance
  bool m_copyAndClose = false;
  bool m_hideFlag = false;
  bool m_fileDialogUp = false;
  HWND m_focusAtDeactivation = nullptr;
  int m_panelInfoDepth = 0;
  WCHAR m_pathBuffer[260] = {};

  // The Options dialog: the unknown-word sample's own procedure.
  WNDPROC m_sampleProcPrevious = nullptr;
  // --- Owner-drawn menus (TranslatorAppMenus.cpp) ---
  // Destroys the menu bar and makes it again from the resource module,
  // with owner-drawn Tools and Edit menus and the menu pictures.
  virtual void RebuildMenuBar();
  // The menu heap, the banner and the icon lists (the destructor).
  void ReleaseMenuResources();
  HANDLE m_menuHeap = nullptr;  // the owner-drawn items' texts
  CMenuImages m_banner;
  HBITMAP m_bannerBitmap = nullptr;
  HIMAGELIST m_menuIcons = nullptr;
  HIMAGELIST m_menuIconsGrayed = nullptr;

protected:
  // The message loop of Run's step 23; returns when WM_QUIT was seen.
  void RunMessageLoop();
  // The parts of the main window's procedure.
  LRESULT OnCopyData(const COPYDATASTRUCT* data);
  void OnCommand(WPARAM wParam, LPARAM lParam);
  void OnActivate(WORD state, HWND other);
  LRESULT OnClose(HWND window, WPARAM wParam, LPARAM lParam);
  void OnInitMenuPopup(HMENU menu, WORD button);
  // Installs the core's procedures on the two pane edits.
  void SubclassPaneEdits();
  // The input panel is up (its information read from the shell).
  bool InputPanelShown();
  void FreePendingCommandLine();
};

// The application object: the core with the settings, filled from the
// product record (which outlives it).
class CTranslatorProduct : public virtual CTranslatorApp, public CAppSettings {
public:
  explicit CTranslatorProduct(const CProductInfo& product);
  ~CTranslatorProduct() override;

  LPCWSTR GetWindowClassName() override;
  bool GetVersion(int* major, int* minor, int* build) override;
  bool IsTalking() override;
  CAppSettings& GetSettings() override;
  CPromoScheduler* GetPromotions() override;
  UINT LangNameId(int i) override;
  UINT ShortLangNameId(int i) override;
  const GUID* KeyboardClsid(int direction) override;
  LPCWSTR GetHelpPage() override;
  WORD GetLangId(int i) override;
  bool IsSecondLang(WORD languageId) override;
  LPWSTR GetProductId(LPWSTR buffer) override;
  bool KeyboardMissing() override;
  WCHAR Cp1252ToUnicode(BYTE c) override;
  BYTE UnicodeToCp1252(WCHAR c) override;
  bool LoadEngine() override;

  // The second language's keyboard, null when it has none or it is missing.
  virtual const CLSID* GetKeyboardClsid();
  // True unless the keyboard was found missing.
  virtual bool KeyboardInstalled();

  const CProductInfo& Product() const { return m_product; }

private:
  static int EnumInputMethodsProc(IMENUMINFO* info);

  const CProductInfo& m_product;
  int m_keyboardState = -1;  // -1 undetermined, 1 installed, 0 missing
  // The promotion pages and their times.
  std::unique_ptr<CPromoScheduler> m_promotions;
};

// The core part of the one application object, null when there is none.
CTranslatorApp* GetAppCore();
void SetAppCore(CTranslatorApp* core);
