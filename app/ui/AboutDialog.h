// The About dialog: the product title with the pair and the version, the
// product identifier, the "More info..." link to the product's page, the
// technical-support line whose address opens a prepared mail, a notice
// with a link to the web site, and the product logos (a tap on one opens
// the site). It fills the work area and follows rotations: in landscape
// the logo stands at the left and the texts move up beside it.
#pragma once

#include <string>

#include "app/ui/ModalDialog.h"
#include "platform/Types.h"
#include "platform/user/WindowTypes.h"

// The template and its controls.
inline constexpr UINT kAboutDialogTemplate = 20113;
inline constexpr int kAboutNotice = 20100;
inline constexpr int kAboutSupportLink = 20101;
inline constexpr int kAboutSupportLine = 20102;
inline constexpr int kAboutTitle = 20103;
inline constexpr int kAboutTopLogo = 20104;      // portrait, narrow screens
inline constexpr int kAboutTopLogoWide = 20105;  // portrait, wide screens
inline constexpr int kAboutMoreInfo = 20107;
inline constexpr int kAboutWebLink = 20108;
inline constexpr int kAboutProductId = 20110;
inline constexpr int kAboutProductIdLabel = 20111;
inline constexpr int kAboutSideLogo = 20130;      // landscape, narrow screens
inline constexpr int kAboutSideLogoWide = 20131;  // landscape, wide screens
// The pictures: the four logos in the order of the controls above, and
// the link's arrow (narrow, wide).
inline constexpr UINT kAboutLogoPictures[4] = {1001, 1003, 1002, 1004};
inline constexpr UINT kAboutLinkPicture = 1005, kAboutLinkPictureWide = 1006;

// The first string of the About texts for a primary language (the English
// group for a language without one). In a group: +0 the version word, +3
// the "More info..." text, +4 the support prefix, +5 the notice (three
// lines; "%s" in its second stands for the site's name), +6 the
// identifier label.
UINT AboutTextGroup(int primaryLanguage);

// The version in a product identifier: the four characters after the last
// '-' before its final character, as "a.b.cd" ("...-1234" gives
// "1.2.34"). Empty when there is no such '-' or fewer than four characters
// follow it.
std::u16string VersionFromProductId(LPCWSTR productId);

class CAboutDialog : public CModalDialogEx {
public:
  CAboutDialog();
  ~CAboutDialog() override;

  // What ShowAboutDialog hands over before DoModal.
  void SetContents(LPCWSTR title, LPCWSTR productId, int language, LPCWSTR suffix);

  INT_PTR OnInitDialog(LPARAM userValue) override;
  INT_PTR OnCommand(WPARAM wParam, LPARAM lParam) override;
  INT_PTR OnSettingChange(WPARAM wParam, LPARAM lParam) override;
  INT_PTR OnDrawItem(WPARAM wParam, LPARAM lParam) override;
  INT_PTR OnSize(WPARAM wParam, LPARAM lParam) override;
  INT_PTR OnEraseBkgnd(WPARAM wParam, LPARAM lParam) override;
  INT_PTR OnCtlColorStatic(WPARAM wParam, LPARAM lParam) override;

  // Fills the work area (less the dialog's menu bar) when its size changed
  // or `force` is set, then arranges the controls for the orientation.
  virtual void FitToWorkArea(bool force);
  // The character before the support address becomes a line break (or a
  // blank); the support link follows.
  virtual void SplitSupportText(bool lineBreak);
  virtual void InitSupportText();
  // Centres the controls across the width (beside the side logo in
  // landscape) without changing their tops, then places the links.
  virtual void Layout(WPARAM wParam, LPARAM lParam);
  // Sizes a link to its text (+4 wide) without moving it.
  virtual void FitLinkToText(int controlId);
  // Lays the support link (and unless `supportOnly` the web link) over its
  // words.
  virtual void PlaceLinks(bool supportOnly);
  virtual void SubclassLogos();
  // Moves the texts up beside the side logo (landscape) or back to the
  // tops they had (portrait).
  virtual void ArrangeForOrientation(bool portrait);

  // The logos' procedure: a tap tells the dialog 20104.
  static LRESULT LogoProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  bool InPortraitArrangement() const { return m_portrait; }

private:
  HWND Item(int id) const;
  RECT ItemRect(int id) const;  // in the dialog's client coordinates
  void MoveItem(int id, int x, int y, int width, int height) const;
  void MoveBy(int id, int dx, int dy) const;
  void ShowLogos(bool portrait);
  int SideLogoRight() const;
  int LineHeight() const;
  int TextWidth(const std::u16string& text) const;
  std::u16string TextOf(int id) const;
  void Start(LPCWSTR program, const std::u16string& commandLine) const;

  HWND m_menuBar = nullptr;
  HFONT m_font = nullptr;
  SIZE m_lastSize{0, 0};
  int m_titleTop = 0;
  int m_productIdTop = 0;
  bool m_portrait = true;
  int m_language = 9;
  WCHAR* m_title = nullptr;
  WCHAR m_productId[128] = {};
  bool m_square = false;
  LPCWSTR m_suffix = nullptr;
  HBITMAP m_linkPicture = nullptr;
  HBRUSH m_background = nullptr;
  HBITMAP m_logos[4] = {};
};

// Runs the About dialog over `owner` with the templates of `module` and
// answers what it ended with (-1 when it could not be made).
int ShowAboutDialog(HWND owner, LPCWSTR title, LPCWSTR productId, int language, HMODULE module, LPCWSTR suffix);
