#include "app/ui/AboutDialog.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "app/ui/SiteSettings.h"
#include "platform/ChildProcess.h"
#include "platform/Handle.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/Static.h"
#include "platform/gdi/Gdi.h"
#include "platform/shell/MenuBar.h"
#include "platform/shell/ShellDialog.h"
#include "platform/user/User.h"

namespace {

constexpr COLORREF kBackground = 0xCCFFFF;
constexpr COLORREF kLinkColour = 0xFF0000;
constexpr UINT kScreenReset = 0x3002;  // WM_SETTINGCHANGE after a rotation
constexpr size_t kCommandLineChars = 256;

struct STextGroup {
  int language;
  UINT base;
};
constexpr STextGroup kAboutTextGroups[] = {{9, 20200},  {7, 20210},  {10, 20220}, {12, 20230}, {25, 20240},
                                           {19, 20320}, {16, 20330}, {21, 20340}, {22, 20350}, {31, 20360}};

constexpr int kLogos[4] = {kAboutTopLogo, kAboutTopLogoWide, kAboutSideLogo, kAboutSideLogoWide};

std::u16string LoadText(HMODULE module, UINT id) {
  WCHAR text[512];
  const int length = LoadStringW(module, id, text, 512);
  return length > 0 ? std::u16string(text, static_cast<size_t>(length)) : std::u16string();
}

bool WideScreen() { return GetSystemMetrics(SM_CXSCREEN) >= 480; }
bool Portrait() { return GetSystemMetrics(SM_CYSCREEN) > GetSystemMetrics(SM_CXSCREEN); }

// The product identifier as it may stand in a query or a mail: letters,
// digits and "-_.~" as they are, every other unit as %XX of its low byte
// (a unit above 0xFF as '?'), so that the identifier cannot add to the
// address.
std::u16string EscapedForAddress(LPCWSTR text) {
  static const char16_t kHex[] = u"0123456789ABCDEF";
  std::u16string out;
  for (; *text != 0; ++text) {
    const char16_t c = *text;
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' ||
        c == u'.' || c == u'~') {
      out += c;
    } else if (c > 0xFF) {
      out += u'?';
    } else {
      out += u'%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

UINT AboutTextGroup(int primaryLanguage) {
  for (const STextGroup& group : kAboutTextGroups)
    if (group.language == primaryLanguage)
      return group.base;
  return kAboutTextGroups[0].base;
}

std::u16string VersionFromProductId(LPCWSTR productId) {
  if (productId == nullptr)
    return {};
  const std::u16string id(productId);
  if (id.size() < 2)
    return {};
  // The scan starts at the second-to-last character, so a '-' that ends
  // the identifier is not taken.
  const size_t dash = id.find_last_of(u'-', id.size() - 2);
  if (dash == std::u16string::npos || id.size() - dash - 1 < 4)
    return {};
  const char16_t* d = id.c_str() + dash + 1;
  return std::u16string{d[0], u'.', d[1], u'.', d[2], d[3]};
}

CAboutDialog::CAboutDialog() = default;

CAboutDialog::~CAboutDialog() {
  if (m_background != nullptr)
    DeleteObject(m_background);
  if (m_linkPicture != nullptr)
    DeleteObject(m_linkPicture);
  for (HBITMAP logo : m_logos)
    if (logo != nullptr)
      DeleteObject(logo);
  delete[] m_title;
  if (m_font != nullptr)
    DeleteObject(m_font);
}

void CAboutDialog::SetContents(LPCWSTR title, LPCWSTR productId, int language, LPCWSTR suffix) {
  delete[] m_title;
  const size_t length = title != nullptr ? std::char_traits<char16_t>::length(title) : 0;
  m_title = new WCHAR[length + 1];
  if (length > 0)
    std::memcpy(m_title, title, length * sizeof(WCHAR));
  m_title[length] = 0;
  const size_t idLength =
      productId != nullptr ? std::min<size_t>(std::char_traits<char16_t>::length(productId), 127) : 0;
  if (idLength > 0)
    std::memcpy(m_productId, productId, idLength * sizeof(WCHAR));
  m_productId[idLength] = 0;
  m_language = language;
  m_suffix = suffix;
}

// --- Control helpers (a control the template lacks is skipped) ---

HWND CAboutDialog::Item(int id) const { return GetDlgItem(m_window, id); }

RECT CAboutDialog::ItemRect(int id) const {
  RECT r{};
  HWND item = Item(id);
  if (item == nullptr)
    return r;
  GetWindowRect(item, &r);
  MapWindowPoints(nullptr, m_window, reinterpret_cast<LPPOINT>(&r), 2);
  return r;
}

void CAboutDialog::MoveItem(int id, int x, int y, int width, int height) const {
  if (HWND item = Item(id))
    SetWindowPos(item, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CAboutDialog::MoveBy(int id, int dx, int dy) const {
  if (Item(id) == nullptr)
    return;
  const RECT r = ItemRect(id);
  MoveItem(id, r.left + dx, r.top + dy, r.right - r.left, r.bottom - r.top);
}

std::u16string CAboutDialog::TextOf(int id) const {
  WCHAR text[512] = {};
  if (HWND item = Item(id))
    GetWindowTextW(item, text, 512);
  return text;
}

int CAboutDialog::TextWidth(const std::u16string& text) const {
  HDC dc = GetDC(m_window);
  HGDIOBJ old = SelectObject(dc, m_font != nullptr ? m_font : GetStockObject(SYSTEM_FONT));
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, old);
  ReleaseDC(m_window, dc);
  return extent.cx;
}

int CAboutDialog::LineHeight() const {
  HDC dc = GetDC(m_window);
  HGDIOBJ old = SelectObject(dc, m_font != nullptr ? m_font : GetStockObject(SYSTEM_FONT));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(m_window, dc);
  return metrics.tmHeight;
}

void CAboutDialog::ShowLogos(bool portrait) {
  const bool wide = WideScreen();
  const int shown = portrait ? (wide ? kAboutTopLogoWide : kAboutTopLogo) : (wide ? kAboutSideLogoWide : kAboutSideLogo);
  for (int id : kLogos)
    if (HWND logo = Item(id))
      ShowWindow(logo, id == shown ? SW_SHOW : SW_HIDE);
}

int CAboutDialog::SideLogoRight() const { return ItemRect(WideScreen() ? kAboutSideLogoWide : kAboutSideLogo).right; }

// --- Initialisation ---

INT_PTR CAboutDialog::OnInitDialog(LPARAM) {
  const int cx = GetSystemMetrics(SM_CXSCREEN);
  const int cy = GetSystemMetrics(SM_CYSCREEN);
  HGDIOBJ base = Item(kAboutNotice) != nullptr
                     ? reinterpret_cast<HGDIOBJ>(SendMessageW(Item(kAboutNotice), WM_GETFONT, 0, 0))
                     : nullptr;
  if (base == nullptr)
    base = GetStockObject(SYSTEM_FONT);
  LOGFONTW description{};
  GetObjectW(base, sizeof description, &description);
  const int smaller = cx == cy && cx == 240 ? 2 : cx == cy && (cx == 320 || cx == 480) ? 3 : 0;
  if (description.lfHeight < 0)
    description.lfHeight = std::min<LONG>(description.lfHeight + smaller, -1);
  else if (description.lfHeight > 0)
    description.lfHeight = std::max<LONG>(description.lfHeight - smaller, 1);
  m_font = CreateFontIndirectW(&description);
  for (int id : {kAboutNotice, kAboutSupportLine, kAboutTitle, kAboutProductIdLabel, kAboutProductId, kAboutWebLink,
                 kAboutSupportLink})
    if (HWND item = Item(id))
      SendMessageW(item, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);

  m_background = CreateSolidBrush(kBackground);
  m_linkPicture = LoadBitmapW(m_module, MAKEINTRESOURCEW(cx >= 480 ? kAboutLinkPictureWide : kAboutLinkPicture));
  for (int i = 0; i < 4; ++i)
    if (HWND logo = Item(kLogos[i])) {
      m_logos[i] = LoadBitmapW(m_module, MAKEINTRESOURCEW(kAboutLogoPictures[i]));
      SendMessageW(logo, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_logos[i]));
    }

  SHMENUBARINFO bar{};
  bar.cbSize = sizeof bar;
  bar.hwndParent = m_window;
  bar.dwFlags = SHCMBF_EMPTYBAR | SHCMBF_HIDESIPBUTTON;
  bar.hInstRes = m_module;
  m_menuBar = SHCreateMenuBar(&bar) ? bar.hwndMB : nullptr;
  SHINITDLGINFO shell{};
  shell.dwMask = SHIDIM_FLAGS;
  shell.hDlg = m_window;
  shell.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN;
  SHInitDialog(&shell);

  const UINT group = AboutTextGroup(m_language);
  // An identifier without a version gives the title without the version
  // word.
  std::u16string title = m_title != nullptr ? m_title : u"";
  const std::u16string version = VersionFromProductId(m_productId);
  if (!version.empty())
    title += u" " + LoadText(m_module, group) + u" " + version;
  if (m_suffix != nullptr)
    title += m_suffix;
  title += u'\n';
  SetDlgItemTextW(m_window, kAboutTitle, title.c_str());
  SetDlgItemTextW(m_window, kAboutMoreInfo, LoadText(m_module, group + 3).c_str());
  const std::u16string support = LoadText(m_module, group + 4) + u" " + site::kSupportAddress;
  SetDlgItemTextW(m_window, kAboutSupportLine, support.c_str());
  SetDlgItemTextW(m_window, kAboutSupportLink, site::kSupportAddress);
  // The notice's "%s" is the site's name, as the web link over it shows it.
  std::u16string notice = LoadText(m_module, group + 5);
  if (const size_t mark = notice.find(u"%s"); mark != std::u16string::npos)
    notice.replace(mark, 2, site::kWebSiteName);
  SetDlgItemTextW(m_window, kAboutNotice, notice.c_str());
  SetDlgItemTextW(m_window, kAboutWebLink, site::kWebSiteName);
  SetDlgItemTextW(m_window, kAboutProductIdLabel, LoadText(m_module, group + 6).c_str());

  ShowLogos(cy > cx);
  if (Item(kAboutSupportLine) != nullptr) {
    const RECT line = ItemRect(kAboutSupportLine);
    MoveItem(kAboutSupportLine, line.left, line.top, line.right - line.left, 2 * (line.bottom - line.top));
  }
  InitSupportText();
  // The links lie over words of the texts: they go to the end of the Z
  // order, so that they are painted after those texts.
  for (int id : {kAboutMoreInfo, kAboutSupportLink, kAboutWebLink}) {
    FitLinkToText(id);
    if (HWND link = Item(id))
      SetWindowPos(link, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  SubclassLogos();
  SetDlgItemTextW(m_window, kAboutProductId, m_productId);
  FitToWorkArea(true);
  return TRUE;
}

void CAboutDialog::InitSupportText() { SplitSupportText(true); }

void CAboutDialog::SplitSupportText(bool lineBreak) {
  std::u16string text = TextOf(kAboutSupportLine);
  const std::u16string address = TextOf(kAboutSupportLink);
  if (!address.empty() && text.size() > address.size() &&
      text.compare(text.size() - address.size(), address.size(), address) == 0) {
    text[text.size() - address.size() - 1] = lineBreak ? u'\n' : u' ';
    SetDlgItemTextW(m_window, kAboutSupportLine, text.c_str());
  }
  PlaceLinks(true);
}

void CAboutDialog::FitLinkToText(int controlId) {
  HWND link = Item(controlId);
  if (link == nullptr)
    return;
  auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(link, WM_GETFONT, 0, 0));
  const std::u16string text = TextOf(controlId);
  HDC dc = GetDC(m_window);
  HGDIOBJ old = SelectObject(dc, font != nullptr ? font : GetStockObject(SYSTEM_FONT));
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, old);
  ReleaseDC(m_window, dc);
  SetWindowPos(link, nullptr, 0, 0, extent.cx + 4, extent.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CAboutDialog::PlaceLinks(bool supportOnly) {
  const int lineHeight = LineHeight();
  if (Item(kAboutSupportLine) != nullptr && Item(kAboutSupportLink) != nullptr) {
    const std::u16string text = TextOf(kAboutSupportLine);
    const std::u16string address = TextOf(kAboutSupportLink);
    const RECT line = ItemRect(kAboutSupportLine);
    const RECT link = ItemRect(kAboutSupportLink);
    const int width = line.right - line.left;
    int x = 0, y = 0;
    if (text.find(u'\n') != std::u16string::npos) {
      x = line.left + (width - TextWidth(address)) / 2;
      y = line.top + lineHeight;
    } else {
      const std::u16string before = text.size() >= address.size() ? text.substr(0, text.size() - address.size()) : u"";
      x = line.left + (width - TextWidth(text)) / 2 + TextWidth(before);
      y = line.top;
    }
    MoveItem(kAboutSupportLink, x, y, link.right - link.left, link.bottom - link.top);
  }
  if (supportOnly || Item(kAboutNotice) == nullptr || Item(kAboutWebLink) == nullptr)
    return;
  const std::u16string notice = TextOf(kAboutNotice);
  const std::u16string name = TextOf(kAboutWebLink);
  const size_t first = notice.find(u'\n');
  if (first == std::u16string::npos)
    return;
  const size_t end = notice.find(u'\n', first + 1);
  const std::u16string second = notice.substr(first + 1, end == std::u16string::npos ? end : end - first - 1);
  const std::u16string before = second.size() >= name.size() ? second.substr(0, second.size() - name.size()) : u"";
  const RECT box = ItemRect(kAboutNotice);
  const RECT link = ItemRect(kAboutWebLink);
  const int x = box.left + ((box.right - box.left) - TextWidth(second)) / 2 + TextWidth(before);
  MoveItem(kAboutWebLink, x, box.top + lineHeight, link.right - link.left, link.bottom - link.top);
}

void CAboutDialog::SubclassLogos() {
  for (int id : kLogos)
    if (HWND logo = Item(id)) {
      const LONG_PTR previous = GetWindowLongPtrW(logo, GWLP_WNDPROC);
      SetWindowLongPtrW(logo, GWLP_USERDATA, previous);
      SetWindowLongPtrW(logo, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CAboutDialog::LogoProc));
    }
}

LRESULT CAboutDialog::LogoProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONUP) {
    SendMessageW(GetParent(window), WM_COMMAND, kAboutTopLogo, reinterpret_cast<LPARAM>(window));
    return 0;
  }
  auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return previous != nullptr ? CallWindowProcW(previous, window, message, wParam, lParam)
                             : DefWindowProcW(window, message, wParam, lParam);
}

// --- Size and orientation ---

void CAboutDialog::FitToWorkArea(bool force) {
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  // The dialog ends above its menu bar; a work area that already leaves
  // the bar out is not shortened twice.
  RECT bar{};
  if (m_menuBar != nullptr && GetWindowRect(m_menuBar, &bar) && bar.top < area.bottom)
    area.bottom = std::max(area.top, bar.top);
  const SIZE size{area.right - area.left + GetSystemMetrics(SM_CXVSCROLL), area.bottom - area.top};
  if (!force && size.cx == m_lastSize.cx && size.cy == m_lastSize.cy)
    return;
  m_lastSize = size;
  MoveWindow(m_window, area.left, area.top, size.cx, size.cy, TRUE);
  ArrangeForOrientation(Portrait());
}

INT_PTR CAboutDialog::OnSize(WPARAM wParam, LPARAM lParam) {
  Layout(wParam, lParam);
  return TRUE;
}

void CAboutDialog::Layout(WPARAM, LPARAM) {
  const int cx = GetSystemMetrics(SM_CXSCREEN);
  const int cy = GetSystemMetrics(SM_CYSCREEN);
  const bool portrait = cy > cx;
  const bool wide = cx >= 480;
  ShowLogos(portrait);
  m_square = cx == cy;
  RECT client{};
  GetClientRect(m_window, &client);
  const int usable = std::min<int>(client.right - client.left, cx);
  const int left = portrait ? 0 : (wide ? 50 : 25);
  for (int id : {kAboutTopLogo, kAboutTopLogoWide, kAboutSideLogo, kAboutSideLogoWide, kAboutTitle, kAboutMoreInfo,
                 kAboutProductIdLabel, kAboutNotice, kAboutSupportLine}) {
    if (Item(id) == nullptr)
      continue;
    const bool sideLogo = id == kAboutSideLogo || id == kAboutSideLogoWide;
    const bool topLogo = id == kAboutTopLogo || id == kAboutTopLogoWide;
    if ((portrait && sideLogo) || (!portrait && topLogo))
      continue;
    const RECT r = ItemRect(id);
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (id == kAboutProductIdLabel) {
      const int labelWidth = wide ? 160 : 80;
      const RECT edit = ItemRect(kAboutProductId);
      const int editWidth = edit.right - edit.left;
      const int x = left + (usable - labelWidth - editWidth - 4) / 2;
      MoveItem(id, x, r.top, labelWidth, h);
      MoveItem(kAboutProductId, x + labelWidth + 4, edit.top, editWidth, edit.bottom - edit.top);
    } else if (sideLogo) {
      MoveItem(id, 0, r.top, w, h);
    } else {
      MoveItem(id, left + (usable - w) / 2, r.top, w, h);
    }
  }
  PlaceLinks(false);
  if (portrait || !m_square)
    return;
  const int R = SideLogoRight();
  const int p = wide ? 4 : 2, q = wide ? 22 : 11;
  const RECT notice = ItemRect(kAboutNotice);
  MoveItem(kAboutNotice, R + p, notice.top, client.right - R - 2 * p, notice.bottom - notice.top + q);
  const RECT line = ItemRect(kAboutSupportLine);
  MoveItem(kAboutSupportLine, R + p, line.top - (wide ? 2 : 3), client.right - R - 2 * p,
           line.bottom - line.top + q);
  const bool square320 = cx == 320;
  MoveBy(kAboutWebLink, square320 ? 22 : (wide ? 15 : 10), 0);
  if (square320)
    MoveBy(kAboutSupportLink, -4, 0);
  else
    MoveBy(kAboutSupportLink, wide ? -50 : -25, wide ? 24 : 0);
}

void CAboutDialog::ArrangeForOrientation(bool portrait) {
  if (portrait == m_portrait)
    return;
  SplitSupportText(true);
  static constexpr int kTextBlock[] = {kAboutTitle,  kAboutMoreInfo,    kAboutNotice,
                                       kAboutWebLink, kAboutSupportLine, kAboutSupportLink};
  static constexpr int kIdentifierRow[] = {kAboutProductId, kAboutProductIdLabel};
  const int cx = GetSystemMetrics(SM_CXSCREEN);
  const bool wide = cx >= 480;
  const bool square = cx == GetSystemMetrics(SM_CYSCREEN);
  const bool square320 = square && cx == 320;
  RECT client{};
  GetClientRect(m_window, &client);
  if (!portrait) {
    m_titleTop = ItemRect(kAboutTitle).top;
    m_productIdTop = ItemRect(kAboutProductId).top;
    const int dy = 4 - m_titleTop;
    const int R = SideLogoRight();
    bool afterTitle = false;
    for (int id : kTextBlock) {
      if (Item(id) == nullptr)
        continue;
      MoveBy(id, 0, dy + (afterTitle && square && !wide ? 20 : 0));
      RECT r = ItemRect(id);
      if (r.left < R && id != kAboutNotice && id != kAboutSupportLine) {
        MoveItem(id, R + (wide ? 2 : 1), r.top, client.right - R - (wide ? 30 : 15), r.bottom - r.top);
        r = ItemRect(id);
      }
      if (id == kAboutTitle) {
        if (square && !wide)
          MoveItem(id, r.left, r.top, r.right - r.left, r.bottom - r.top + 20);
        afterTitle = true;
      }
    }
    for (int id : kIdentifierRow)
      MoveBy(id, 0, -(wide ? 104 : 57));
    if (square) {
      const RECT edit = ItemRect(kAboutProductId);
      if (square320) {
        const int x = edit.left + 45;
        MoveItem(kAboutProductId, x, edit.top + 4, client.right - x - 65, edit.bottom - edit.top - 4);
      } else {
        const int x = edit.left + (wide ? 40 : 30);
        MoveItem(kAboutProductId, x, edit.top + (wide ? 0 : 20), client.right - x - (wide ? 70 : 45),
                 edit.bottom - edit.top);
      }
      const RECT label = ItemRect(kAboutProductIdLabel);
      const int narrower = square320 ? 5 : (wide ? 10 : 0);
      MoveItem(kAboutProductIdLabel, R + (wide ? 2 : 1), label.top + (!wide && !square320 ? 20 : 0),
               label.right - label.left - narrower, label.bottom - label.top);
      if (!wide)
        MoveBy(kAboutSupportLink, square320 ? -4 : -3, 0);
    }
  } else {
    const int dy = m_titleTop - ItemRect(kAboutTitle).top;
    for (int id : kTextBlock)
      MoveBy(id, 0, dy);
    const int dyRow = m_productIdTop - ItemRect(kAboutProductId).top;
    for (int id : kIdentifierRow)
      MoveBy(id, 0, dyRow);
  }
  m_portrait = portrait;
}

INT_PTR CAboutDialog::OnSettingChange(WPARAM wParam, LPARAM) {
  if (wParam == kScreenReset)
    FitToWorkArea(false);
  return TRUE;
}

// --- Commands and drawing ---

void CAboutDialog::Start(LPCWSTR program, const std::u16string& commandLine) const {
  WCHAR line[kCommandLineChars] = {};
  const size_t length = std::min(commandLine.size(), kCommandLineChars - 1);
  std::memcpy(line, commandLine.data(), length * sizeof(WCHAR));
  PROCESS_INFORMATION started{};
  if (CreateProcessW(program, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &started)) {
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
  }
}

INT_PTR CAboutDialog::OnCommand(WPARAM wParam, LPARAM) {
  const std::u16string id = EscapedForAddress(m_productId);
  switch (LOWORD(wParam)) {
  case IDOK:
    EndDialog(m_window, 1);
    break;
  case kAboutSupportLink:
    Start(u"\\Windows\\tmail.exe",
          std::u16string(u"mailto:") + site::kSupportAddress + u"?subject=Technical Support&body=Product ID: " + id +
              u"%0A%0APlease%20do%20not%20change%20first%20lines%20and%20subject!%0A%0A");
    break;
  case kAboutMoreInfo:
    Start(u"\\Windows\\iexplore.exe",
          std::u16string(site::kWebHost) + site::kProductPagePath + id + site::kProductPageTail);
    break;
  case kAboutWebLink:
  case kAboutTopLogo:
    Start(u"\\Windows\\iexplore.exe", std::u16string(site::kWebHost) + site::kStartPagePath);
    break;
  default:
    break;
  }
  return TRUE;
}

INT_PTR CAboutDialog::OnDrawItem(WPARAM, LPARAM lParam) {
  const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (draw == nullptr ||
      (draw->CtlID != kAboutMoreInfo && draw->CtlID != kAboutSupportLink && draw->CtlID != kAboutWebLink))
    return TRUE;
  HGDIOBJ own = reinterpret_cast<HGDIOBJ>(SendMessageW(draw->hwndItem, WM_GETFONT, 0, 0));
  LOGFONTW description{};
  GetObjectW(own != nullptr ? own : GetStockObject(SYSTEM_FONT), sizeof description, &description);
  description.lfUnderline = (draw->itemState & ODS_SELECTED) != 0 ? 1 : 0;
  HFONT font = CreateFontIndirectW(&description);
  HDC dc = draw->hDC;
  HGDIOBJ oldFont = SelectObject(dc, font);
  HBRUSH fill = CreateSolidBrush(kBackground);
  FillRect(dc, &draw->rcItem, fill);
  DeleteObject(fill);
  WCHAR text[129] = {};
  GetWindowTextW(draw->hwndItem, text, 129);
  const int length = static_cast<int>(std::char_traits<char16_t>::length(text));
  SetTextColor(dc, kLinkColour);
  SetBkMode(dc, TRANSPARENT);
  ExtTextOutW(dc, draw->rcItem.left, draw->rcItem.top, 0, nullptr, text, static_cast<UINT>(length), nullptr);
  if (draw->CtlID == kAboutMoreInfo && m_linkPicture != nullptr) {
    SIZE whole{}, dots{};
    GetTextExtentPoint32W(dc, text, length, &whole);
    GetTextExtentPoint32W(dc, u"...", 3, &dots);
    BITMAP picture{};
    GetObjectW(m_linkPicture, sizeof picture, &picture);
    const int x = draw->rcItem.left + whole.cx - dots.cx;
    const int bottom = draw->rcItem.bottom - 2;
    DrawBitmapInRect(dc, m_linkPicture, RECT{x, bottom - picture.bmHeight, x + picture.bmWidth, bottom}, false);
  }
  SelectObject(dc, oldFont);
  DeleteObject(font);
  return TRUE;
}

INT_PTR CAboutDialog::OnEraseBkgnd(WPARAM wParam, LPARAM) {
  RECT client{};
  GetClientRect(m_window, &client);
  FillRect(reinterpret_cast<HDC>(wParam), &client, m_background);
  return TRUE;
}

INT_PTR CAboutDialog::OnCtlColorStatic(WPARAM wParam, LPARAM) {
  SetBkColor(reinterpret_cast<HDC>(wParam), kBackground);
  return reinterpret_cast<INT_PTR>(m_background);
}

int ShowAboutDialog(HWND owner, LPCWSTR title, LPCWSTR productId, int language, HMODULE module, LPCWSTR suffix) {
  CAboutDialog dialog;
  dialog.SetContents(title, productId, language, suffix);
  return static_cast<int>(dialog.DoModal(kAboutDialogTemplate, owner, module, 0));
}
