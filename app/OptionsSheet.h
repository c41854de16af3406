// The Options dialog: a modeless full-screen dialog with a Done button and
// no Cancel, whose three child pages (General, Font, Appearance) sit above
// an owner-drawn tab strip at the bottom. Done sends every page IDOK in
// page order: each page writes its settings, applies them and destroys
// itself; then the dialog is destroyed.
//
// The pages' own work (filling, saving, layout, scrolling) is done by the
// core's page procedures (CTranslatorApp::GeneralPageProc and its
// siblings, TranslatorAppOptions.cpp); the helpers below serve them.
#pragma once

#include "platform/Types.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/ImageList.h"
#include "platform/user/WindowTypes.h"

class CTranslatorApp;

inline constexpr int kOptionsPageCount = 3;
inline constexpr int kOptionsSheetTemplate = 2009;
inline constexpr int kOptionsTabControlId = 100;
inline constexpr int kOptionsTextLength = 200;
// The tab pictures: 15 pixels wide, or 30 on wide screens; the colour
// that shows through.
inline constexpr int kOptionsTabPictures = 514;
inline constexpr int kOptionsTabPicturesWide = 626;
inline constexpr COLORREF kOptionsTabMask = 0xB5AEAD;

// One page of the sheet. The scroll offset and the layout depth are the
// page's own state while it exists.
struct COptionsPage {
  int templateId;
  DLGPROC procedure;
  WCHAR caption[kOptionsTextLength];  // the header band's text
  WCHAR tabText[kOptionsTextLength];
  int image;
  HWND window;
  int scrollOffset;  // pixels the content is scrolled up
  int layoutDepth;   // layouts under way
};

class COptionsSheet {
public:
  COptionsSheet();
  ~COptionsSheet();
  COptionsSheet(const COptionsSheet&) = delete;
  COptionsSheet& operator=(const COptionsSheet&) = delete;

  // Makes this the active sheet, keeps the owner and creates the dialog of
  // the template from the resource module as a modeless dialog; null when
  // the template is absent.
  HWND Create(HWND parent, int templateId, CTranslatorApp* owner);
  // Shows page `index`, hides the others, selects its tab and repaints.
  void ShowPage(int index);
  // Sends IDOK to every page in order and forgets their windows.
  void SavePages();
  // A new image list from the module's bitmap; the module becomes the
  // resource module; the current page becomes 0 and the owner none.
  void LoadTabImages(HMODULE module, int bitmapId, int imageWidth, COLORREF maskColour);
  // Frees the image list and forgets everything (the state of a sheet
  // never loaded).
  void Release();
  // Sets the header and tab texts of a page.
  void SetPageTexts(int index, LPCWSTR caption, LPCWSTR tabText);

  COptionsPage& Page(int index) { return m_pages[index]; }
  // The page whose window this is, or -1.
  int PageOf(HWND window) const;
  HWND Window() const { return m_window; }
  HWND TabControl() const { return m_tabControl; }
  int CurrentPage() const { return m_currentPage; }
  CTranslatorApp* Owner() const { return m_owner; }
  HMODULE ResourceModule() const { return m_resourceModule; }
  HIMAGELIST ImageList() const { return m_imageList; }

  static INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

private:
  INT_PTR OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  void OnInitDialog(HWND dialog);
  // Places the tab control and the pages for a client area of w x h.
  void Layout(int width, int height);
  void PaintHeader(HWND dialog);

  COptionsPage m_pages[kOptionsPageCount];
  HIMAGELIST m_imageList = nullptr;
  HMODULE m_resourceModule = nullptr;
  HWND m_window = nullptr;
  HWND m_tabControl = nullptr;
  int m_currentPage = 0;
  CTranslatorApp* m_owner = nullptr;
};

// The program's one sheet.
COptionsSheet& OptionsSheet();

// A tab control whose strip the program paints itself (flat tabs with
// their pictures, the selected one white); every other message goes to
// the class's procedure. Null when the control cannot be made.
HWND CreateOwnerDrawnTabControl(HWND parent, int id, DWORD style, int x, int y, int width, int height);

// The main window's Options command: the page texts from the resource
// module of the core, then the sheet over the main window.
void ShowOptionsSheet(CTranslatorApp* core);
// The tab pictures of the module (626 at 30 pixels on wide screens, else
// 514 at 15).
void LoadOptionsTabImages(HMODULE module, bool wideScreen);

// The sample of the Appearance page: paints the unknown-word text as the
// page's two lists choose, then hands every message to the static's
// procedure the core keeps.
LRESULT UnknownWordSampleProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// --- The pages' layout and scrolling ---

// A control's rectangle in its page's client terms (empty when missing).
RECT PageControlRect(HWND page, int id);
// Moves a control to x, y with width and height, without repainting.
void PlacePageControl(HWND page, int id, int x, int y, int width, int height);
// After a layout: shows, sets or removes the page's scroll bar for a
// content `contentHeight` high and moves the controls so that no empty
// band stays below the content.
void UpdatePageScroll(HWND page, COptionsPage& state, int contentHeight, const int* ids, int count);
// WM_VSCROLL of a page.
void ScrollPage(HWND page, COptionsPage& state, WPARAM wParam, int contentHeight, const int* ids, int count);
