#include "app/ui/RelatedSoftwareDlg.h"

#include <string>

#include "app/ui/DisplayUtils.h"
#include "platform/ChildProcess.h"
#include "platform/Format.h"
#include "platform/Handle.h"
#include "platform/Module.h"
#include "platform/Resource.h"
#include "platform/controls/Button.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/Edit.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/Static.h"
#include "platform/gdi/Gdi.h"
#include "platform/shell/ShellDialog.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/User.h"

namespace {

struct SRelatedKind {
  LPCWSTR productName;
  LPCWSTR pagePath;
};
constexpr SRelatedKind kRelatedKinds[] = {
    {u"Pembrolite Mornvell", u"Pocket-PC-Language-Learning-Software-items/?"},
    {u"Pembrolite Quorlina", u"Pocket-PC-Travel-Software-items/?"},
    {u"Pembrolite Talking Translator 2008", u"Software-For-Pocket-PC/?softId="},
    {u"Pembrolite Dictionary", u"Pocket-PC-Dictionary-Software-items/?"},
};

constexpr uint32_t kDictionaryLookUp = 12;
constexpr uint32_t kPhraseBookLookUp = 13;
constexpr int kLinkTextUnits = 400;
constexpr int kSquareShift = 20;       // pixels the texts move up on the square screen
constexpr int kSquareShorter = 22;     // pixels the dialog loses there
constexpr COLORREF kLinkColour = RGB(0, 0, 255);

bool SquareScreen() { return GetSystemMetrics(SM_CXSCREEN) == 320 && GetSystemMetrics(SM_CYSCREEN) == 320; }

// The text of string `id` with every "%s" replaced by `name` ("%%" gives
// '%'); empty when the module lacks the string. The string is not used
// as a format, so a translated text with other '%' signs reads nothing.
std::u16string FormatWithName(HMODULE module, UINT id, LPCWSTR name) {
  WCHAR text[kFormatBufferUnits] = {};
  if (LoadStringW(module, id, text, kFormatBufferUnits) <= 0)
    return std::u16string();
  std::u16string out;
  for (const WCHAR* at = text; *at != 0; ++at) {
    if (at[0] == u'%' && at[1] == u's') {
      out += name;
      ++at;
    } else if (at[0] == u'%' && at[1] == u'%') {
      out += u'%';
      ++at;
    } else {
      out += *at;
    }
  }
  return out;
}

// A control's rectangle in the dialog's client coordinates.
RECT ItemRect(HWND dialog, int id) {
  RECT rect{};
  HWND item = GetDlgItem(dialog, id);
  if (item == nullptr)
    return rect;
  GetWindowRect(item, &rect);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

void PlaceItem(HWND dialog, int id, const RECT& rect) {
  if (HWND item = GetDlgItem(dialog, id))
    MoveWindow(item, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

void MoveItemUp(HWND dialog, int id, int pixels) {
  RECT rect = ItemRect(dialog, id);
  rect.top -= pixels;
  rect.bottom -= pixels;
  PlaceItem(dialog, id, rect);
}

void MakeDialogShorter(HWND dialog, int pixels) {
  RECT rect{};
  GetWindowRect(dialog, &rect);
  SetWindowPos(dialog, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top - pixels,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ShowItem(HWND dialog, int id, bool show) {
  if (HWND item = GetDlgItem(dialog, id))
    ShowWindow(item, show ? SW_SHOW : SW_HIDE);
}

// Runs the RT_DIALOG template `id` of the module modally; -1 when the
// module does not hold it.
INT_PTR RunDialog(HMODULE module, UINT id, HWND owner, DLGPROC procedure, LPARAM parameter) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(static_cast<WORD>(id)), RT_DIALOG);
  if (found == nullptr)
    return -1;
  HGLOBAL loaded = LoadResource(module, found);
  const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (bytes == nullptr)
    return -1;
  return DialogBoxIndirectParamSized(module, bytes, SizeofResource(module, found), owner, procedure, parameter);
}

// A text of an edit into a buffer of `units` units (NUL included).
void ReadItem(HWND dialog, int id, WCHAR* buffer, int units) {
  if (buffer == nullptr)
    return;
  buffer[0] = 0;
  GetDlgItemTextW(dialog, id, buffer, units);
  buffer[units - 1] = 0;
}

}  // namespace

LPCWSTR RelatedProductName(int32_t kind) {
  return kind >= 0 && kind < 4 ? kRelatedKinds[kind].productName : nullptr;
}

LPCWSTR RelatedPagePath(int32_t kind) { return kind >= 0 && kind < 4 ? kRelatedKinds[kind].pagePath : nullptr; }

void GetRelatedLibraryPath(WCHAR* path) {
  GetProgramFilesFolder(path);
  std::u16string full = path;
  full += kRelatedLibraryFile;
  if (full.size() >= MAX_PATH)
    full.resize(MAX_PATH - 1);
  full.copy(path, full.size());
  path[full.size()] = 0;
}

// --- The base ---

CRelatedSoftwareDlg::CRelatedSoftwareDlg(HMODULE resourceModule, HWND owner, UINT templateId, int32_t kind,
                                         LPCWSTR productId, WORD firstLanguage, WORD secondLanguage)
    : m_resourceModule(resourceModule),
      m_templateId(templateId),
      m_kind(kind),
      m_owner(owner),
      m_firstLanguage(firstLanguage),
      m_secondLanguage(secondLanguage) {
  if (productId != nullptr) {
    int i = 0;
    for (; i < 31 && productId[i] != 0; ++i)
      m_productId[i] = productId[i];
    m_productId[i] = 0;
  }
}

CRelatedSoftwareDlg::~CRelatedSoftwareDlg() {
  delete m_dialogParam;
  m_dialogParam = nullptr;
  FreeExchangeLibrary();
}

bool CRelatedSoftwareDlg::MakeDialogParam() {
  delete m_dialogParam;
  m_dialogParam = new RelatedDialogParam{this, m_kind};
  return true;
}

void CRelatedSoftwareDlg::FreeExchangeLibrary() {
  if (m_library != nullptr)
    FreeLibrary(m_library);
  m_library = nullptr;
  m_initRelated = nullptr;
  m_endRelated = nullptr;
  m_addWordInRelated = nullptr;
  m_getRelatedSoftwarePath = nullptr;
  m_sendWordToRelatedSoftware = nullptr;
}

bool CRelatedSoftwareDlg::LoadExchangeLibrary() {
  FreeExchangeLibrary();
  WCHAR path[MAX_PATH] = {};
  GetRelatedLibraryPath(path);
  m_library = LoadLibraryW(path);
  bool bound = false;
  if (m_library != nullptr) {
    // All five are needed; the look-up stops at the first one missing.
    bound = (m_initRelated = reinterpret_cast<InitEntry>(GetProcAddress(m_library, "InitRelated"))) != nullptr &&
            (m_endRelated = reinterpret_cast<EndEntry>(GetProcAddress(m_library, "EndRelated"))) != nullptr &&
            (m_addWordInRelated =
                 reinterpret_cast<AddWordEntry>(GetProcAddress(m_library, "AddWordInRelated"))) != nullptr &&
            (m_getRelatedSoftwarePath =
                 reinterpret_cast<PathEntry>(GetProcAddress(m_library, "GetRelatedSoftwarePath"))) != nullptr &&
            (m_sendWordToRelatedSoftware = reinterpret_cast<SendWordEntry>(
                 GetProcAddress(m_library, "SendWordToRelatedSoftware"))) != nullptr;
  }
  if (bound)
    return MakeDialogParam();
  MessageBoxW(m_owner, path, u"File not found", MB_OK | MB_SETFOREGROUND);
  return false;
}

INT_PTR CRelatedSoftwareDlg::ShowInfoDialog() {
  if (m_dialogParam == nullptr && !MakeDialogParam())
    return -1;
  return RunDialog(m_resourceModule, m_templateId, m_owner, &CRelatedSoftwareDlg::StaticInfoDialogProc,
                   reinterpret_cast<LPARAM>(m_dialogParam));
}

INT_PTR CRelatedSoftwareDlg::StaticInfoDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* object = reinterpret_cast<CRelatedSoftwareDlg*>(GetWindowLongPtrW(dialog, GWL_USERDATA));
  if (object == nullptr && message == WM_INITDIALOG && lParam != 0) {
    object = reinterpret_cast<RelatedDialogParam*>(lParam)->object;
    SetWindowLongPtrW(dialog, GWL_USERDATA, reinterpret_cast<LONG_PTR>(object));
  }
  return object != nullptr ? object->InfoDialogProc(dialog, message, wParam, lParam) : FALSE;
}

void CRelatedSoftwareDlg::InitInfoDialog(HWND dialog, LPARAM lParam) {
  const auto* param = reinterpret_cast<const RelatedDialogParam*>(lParam);
  m_dialogKind = param != nullptr ? param->kind : m_kind;
  const bool square = SquareScreen();

  // The pictures come from the program itself.
  HBITMAP picture = LoadBitmapW(nullptr, MAKEINTRESOURCEW(kRelatedPictureId));
  HBITMAP widePicture = LoadBitmapW(nullptr, MAKEINTRESOURCEW(kRelatedWidePictureId));
  SendDlgItemMessageW(dialog, kRelatedInfoPicture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
  SendDlgItemMessageW(dialog, kRelatedInfoWidePicture, STM_SETIMAGE, IMAGE_BITMAP,
                      reinterpret_cast<LPARAM>(widePicture));
  if (square && picture != nullptr) {
    BITMAP info{};
    GetObjectW(picture, sizeof info, &info);
    RECT client{};
    GetClientRect(dialog, &client);
    RECT rect = ItemRect(dialog, kRelatedInfoPicture);
    rect.left = (client.right - info.bmWidth) / 2;
    rect.right = rect.left + info.bmWidth;
    rect.bottom = rect.top + info.bmHeight;
    PlaceItem(dialog, kRelatedInfoPicture, rect);
  }

  // The link's font: that of the bottom text (the system font without
  // one), 3 units smaller on the square screen.
  HFONT base = reinterpret_cast<HFONT>(SendDlgItemMessageW(dialog, kRelatedInfoBottom, WM_GETFONT, 0, 0));
  if (base == nullptr)
    base = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  LOGFONTW face{};
  GetObjectW(base, sizeof face, &face);
  if (square)
    face.lfHeight += face.lfHeight < 0 ? 3 : -3;
  m_linkFont = CreateFontIndirectW(&face);
  SendDlgItemMessageW(dialog, kRelatedInfoLink, WM_SETFONT, reinterpret_cast<WPARAM>(m_linkFont), FALSE);
  if (square) {
    for (int id : {kRelatedInfoTop, kRelatedInfoBottom, kRelatedInfoExtra})
      SendDlgItemMessageW(dialog, id, WM_SETFONT, reinterpret_cast<WPARAM>(m_linkFont), FALSE);
  }

  LPCWSTR name = RelatedProductName(m_dialogKind);
  if (name == nullptr)
    name = u"";
  if (m_dialogKind != kRelatedTalking) {
    SetDlgItemTextW(dialog, kRelatedInfoTop, FormatWithName(m_resourceModule, kRelatedNeedTextId, name).c_str());
    SetDlgItemTextW(dialog, kRelatedInfoLink, FormatWithName(m_resourceModule, kRelatedVisitTextId, name).c_str());
    SetDlgItemTextW(dialog, kRelatedInfoBottom,
                    FormatWithName(m_resourceModule, kRelatedHelpTextId, name).c_str());
    if (square) {
      for (int id : {kRelatedInfoTop, kRelatedInfoLink, kRelatedInfoBottom})
        MoveItemUp(dialog, id, kSquareShift);
      MakeDialogShorter(dialog, kSquareShorter);
    }
  } else {
    SetDlgItemTextW(dialog, kRelatedInfoTop,
                    FormatWithName(m_resourceModule, kRelatedTalkingTextId, name).c_str());
    SetDlgItemTextW(dialog, kRelatedInfoLink, kRelatedSiteName);
    SetDlgItemTextW(dialog, kRelatedInfoBottom, u"");
    // The link keeps its size, centred in the bottom text's area; the top
    // text grows by the link's height.
    RECT link = ItemRect(dialog, kRelatedInfoLink);
    const RECT area = ItemRect(dialog, kRelatedInfoBottom);
    const int linkWidth = link.right - link.left;
    const int linkHeight = link.bottom - link.top;
    link.left = area.left + ((area.right - area.left) - linkWidth) / 2;
    link.top = area.top + ((area.bottom - area.top) - linkHeight) / 2;
    link.right = link.left + linkWidth;
    link.bottom = link.top + linkHeight;
    RECT top = ItemRect(dialog, kRelatedInfoTop);
    top.bottom += linkHeight;
    PlaceItem(dialog, kRelatedInfoTop, top);
    const std::u16string extra = FormatWithName(m_resourceModule, kRelatedTalkingExtraId, name);
    if (!extra.empty()) {
      // The link as wide as the site's name, under the top text, and the
      // extra text beside it in the same line.
      SIZE size{};
      if (HDC dc = GetDC(dialog)) {
        HGDIOBJ old = SelectObject(dc, m_linkFont);
        GetTextExtentPoint32W(dc, kRelatedSiteName, static_cast<int>(std::u16string(kRelatedSiteName).size()),
                              &size);
        SelectObject(dc, old);
        ReleaseDC(dialog, dc);
      }
      link.left = top.left;
      link.right = link.left + size.cx;
      link.top = top.bottom;
      link.bottom = link.top + linkHeight;
      ShowItem(dialog, kRelatedInfoBottom, false);
      SetDlgItemTextW(dialog, kRelatedInfoExtra, extra.c_str());
      RECT beside = link;
      beside.left = link.right;
      beside.right = top.right;
      PlaceItem(dialog, kRelatedInfoExtra, beside);
      ShowItem(dialog, kRelatedInfoExtra, true);
    }
    PlaceItem(dialog, kRelatedInfoLink, link);
    if (square) {
      for (int id : {kRelatedInfoTop, kRelatedInfoLink, kRelatedInfoBottom, kRelatedInfoExtra})
        MoveItemUp(dialog, id, kSquareShift);
      MakeDialogShorter(dialog, kSquareShorter);
    }
  }

  SHINITDLGINFO info{};
  info.dwMask = SHIDIM_FLAGS;
  info.hDlg = dialog;
  info.dwFlags = 0;
  SHInitDialog(&info);
  const bool narrow = GetSystemMetrics(SM_CXSCREEN) < 480;
  ShowItem(dialog, kRelatedInfoPicture, narrow);
  ShowItem(dialog, kRelatedInfoWidePicture, !narrow);
}

void CRelatedSoftwareDlg::DrawLink(const DRAWITEMSTRUCT* item) {
  FillRectSolid(item->hDC, item->rcItem, GetSysColor(COLOR_MENU));
  WCHAR text[kLinkTextUnits + 1] = {};
  GetWindowTextW(item->hwndItem, text, kLinkTextUnits);
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(item->hwndItem, WM_GETFONT, 0, 0));
  if (font == nullptr)
    font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  HFONT underlined = nullptr;
  if ((item->itemState & ODS_SELECTED) != 0) {
    LOGFONTW face{};
    GetObjectW(font, sizeof face, &face);
    face.lfUnderline = TRUE;
    underlined = CreateFontIndirectW(&face);
  }
  HGDIOBJ old = SelectObject(item->hDC, underlined != nullptr ? underlined : font);
  SetTextColor(item->hDC, kLinkColour);
  SetBkMode(item->hDC, TRANSPARENT);
  RECT rect = item->rcItem;
  DrawTextW(item->hDC, text, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SelectObject(item->hDC, old);
  if (underlined != nullptr)
    DeleteObject(underlined);
}

void CRelatedSoftwareDlg::OpenProductPage() {
  std::u16string line = kRelatedSiteAddress;
  line += RelatedPagePath(m_dialogKind) != nullptr ? RelatedPagePath(m_dialogKind) : u"";
  if (m_dialogKind == kRelatedTalking) {
    line += m_productId;
    line += u"&";
  }
  line += u"mobile=yes";
  PROCESS_INFORMATION started{};
  if (CreateProcessW(kRelatedBrowser, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                     &started)) {
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
  }
}

INT_PTR CRelatedSoftwareDlg::InfoDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_INITDIALOG:
    InitInfoDialog(dialog, lParam);
    return TRUE;
  case WM_DRAWITEM: {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (item == nullptr || item->CtlID != static_cast<UINT>(kRelatedInfoLink))
      return FALSE;
    DrawLink(item);
    return TRUE;
  }
  case WM_CTLCOLORSTATIC:
    return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_WINDOW));
  case WM_COMMAND: {
    const int id = LOWORD(wParam);
    if (id == kRelatedInfoLink) {
      EndDialog(dialog, kRelatedInfoLink);
      OpenProductPage();
      return TRUE;
    }
    if (id == IDOK || id == IDCANCEL) {
      EndDialog(dialog, id);
      return TRUE;
    }
    return FALSE;
  }
  case WM_HELP:
    // The help record lives only while this message is handled.
    PostMessageW(m_owner, WM_HELP, wParam, 0);
    return TRUE;
  case WM_DESTROY: {
    for (int id : {kRelatedInfoPicture, kRelatedInfoWidePicture}) {
      HGDIOBJ picture =
          reinterpret_cast<HGDIOBJ>(SendDlgItemMessageW(dialog, id, STM_SETIMAGE, IMAGE_BITMAP, 0));
      if (picture != nullptr)
        DeleteObject(picture);
    }
    if (m_linkFont != nullptr)
      DeleteObject(m_linkFont);
    m_linkFont = nullptr;
    return TRUE;
  }
  default:
    return FALSE;
  }
}

// --- The flash-card trainer ---

CRelatedLearningDlg::CRelatedLearningDlg(HMODULE resourceModule, HWND owner, UINT templateId, int32_t kind,
                                         LPCWSTR productId, WORD firstLanguage, WORD secondLanguage)
    : CRelatedSoftwareDlg(resourceModule, owner, templateId, kind, productId, firstLanguage, secondLanguage) {}

CRelatedLearningDlg::~CRelatedLearningDlg() { FreeBuffers(); }

void CRelatedLearningDlg::FreeBuffers() {
  delete[] m_word;
  m_word = nullptr;
  delete[] m_translation;
  m_translation = nullptr;
}

bool CRelatedLearningDlg::Run(LPCWSTR word, WORD wordLanguage) {
  if (!LoadExchangeLibrary())
    return false;
  WORD first = m_firstLanguage;
  WORD second = m_secondLanguage;
  if (m_getRelatedSoftwarePath(kFlashCardKind, &first, &second, m_siblingPath) != kRelatedOk) {
    ShowInfoDialog();
    return false;
  }
  FreeBuffers();
  m_word = new WCHAR[m_bufferUnits]();
  m_translation = new WCHAR[m_bufferUnits]();
  if (word != nullptr) {
    while (*word == u'\r' || *word == u'\n')
      ++word;
    for (int i = 0; i < m_bufferUnits - 1 && word[i] != 0; ++i)
      m_word[i] = word[i];
  }
  const INT_PTR answer = RunDialog(m_resourceModule, kAddWordDialog, m_owner,
                                   &CRelatedLearningDlg::StaticAddWordDialogProc, reinterpret_cast<LPARAM>(this));
  if (answer != IDOK || m_word[0] == 0 || m_translation[0] == 0)
    return false;

  WCHAR title[256] = {};
  GetWindowTextW(m_owner, title, 256);
  m_initRelated(title, kFlashCardExchange, kFlashCardCapacity);
  const bool wordFirst = wordLanguage == m_firstLanguage;
  RelatedWord record{m_firstLanguage, wordFirst ? m_word : m_translation, nullptr, nullptr, nullptr};
  m_addWordInRelated(&record, kFlashCardFirstRecord);
  record = RelatedWord{m_secondLanguage, wordFirst ? m_translation : m_word, nullptr, nullptr, nullptr};
  m_addWordInRelated(&record, kFlashCardSecondRecord);

  PROCESS_INFORMATION started{};
  if (CreateProcessW(m_siblingPath, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &started)) {
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
  }
  FreeBuffers();
  return true;
}

INT_PTR CRelatedLearningDlg::StaticAddWordDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* object = reinterpret_cast<CRelatedLearningDlg*>(GetWindowLongPtrW(dialog, GWL_USERDATA));
  if (object == nullptr && message == WM_INITDIALOG && lParam != 0) {
    object = reinterpret_cast<CRelatedLearningDlg*>(lParam);
    SetWindowLongPtrW(dialog, GWL_USERDATA, reinterpret_cast<LONG_PTR>(object));
  }
  return object != nullptr ? object->AddWordDialogProc(dialog, message, wParam, lParam) : FALSE;
}

INT_PTR CRelatedLearningDlg::AddWordDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
  case WM_INITDIALOG:
    SetDlgItemTextW(dialog, kAddWordWord, m_word != nullptr ? m_word : u"");
    EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
    return TRUE;
  case WM_COMMAND: {
    const int id = LOWORD(wParam);
    if (id == kAddWordTranslation && HIWORD(wParam) == EN_CHANGE) {
      EnableWindow(GetDlgItem(dialog, IDOK), GetWindowTextLengthW(GetDlgItem(dialog, kAddWordTranslation)) > 0);
      return TRUE;
    }
    if (id == IDOK || id == IDCANCEL) {
      ReadItem(dialog, kAddWordWord, m_word, m_bufferUnits);
      ReadItem(dialog, kAddWordTranslation, m_translation, m_bufferUnits);
      EndDialog(dialog, id);
      return TRUE;
    }
    return FALSE;
  }
  case WM_HELP:
    PostMessageW(m_owner, WM_HELP, wParam, 0);
    return TRUE;
  case WM_DESTROY:
    return TRUE;
  default:
    return FALSE;
  }
}

// --- The dictionary, the phrase book and the talking translator ---

namespace {

bool SendWord(CRelatedSoftwareDlg& object, uint32_t lookUp, LPCWSTR word, WORD wordLanguage) {
  if (!object.LoadExchangeLibrary())
    return false;
  WORD first = object.m_firstLanguage;
  WORD second = object.m_secondLanguage;
  if (object.m_sendWordToRelatedSoftware(lookUp, &first, &second, wordLanguage, word != nullptr ? word : u"") == 1)
    return true;
  object.ShowInfoDialog();
  return true;
}

}  // namespace

bool CRelatedDictionaryDlg::Run(LPCWSTR word, WORD wordLanguage) {
  return SendWord(*this, kDictionaryLookUp, word, wordLanguage);
}

bool CRelatedPhrasesDlg::Run(LPCWSTR word, WORD wordLanguage) {
  return SendWord(*this, kPhraseBookLookUp, word, wordLanguage);
}

bool CRelatedTalkingDlg::Run(LPCWSTR, WORD) {
  if (!MakeDialogParam())
    return false;
  ShowInfoDialog();
  return true;
}
