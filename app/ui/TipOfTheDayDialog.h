// The Tip of the Day dialog: one hint at a time in the tip area (static
// 20135, subclassed with TipAreaProc and painted through a memory picture),
// starting with one picked at random; Next and Previous page through the
// hints, wrapping round, with a two-half slide (the old hint slides out,
// then the new one slides in); the "Show tips" check box is read back when
// the dialog closes by OK, Cancel or the caption's button. The texts for
// the interface language come from the module DoModal is given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/ui/ModalDialog.h"
#include "app/ui/SlideTransition.h"
#include "platform/Types.h"

inline constexpr UINT kTipDialogTemplate = 20132;
inline constexpr int kTipNextButton = 20133;
inline constexpr int kTipPreviousButton = 20134;
inline constexpr int kTipArea = 20135;
inline constexpr int kTipShowTipsBox = 20136;
inline constexpr UINT kFirstTipString = 57820;
inline constexpr int kTipStringCount = 8;
inline constexpr COLORREF kTipTextColour = 0x404040;

// The first of four strings (caption, Next, Previous, Show tips) for the
// primary language; 0 for the language 0 (the template's texts stay).
UINT TipTextGroup(int primaryLanguage);

class CTipOfTheDayDialog : public CModalDialogEx {
public:
  explicit CTipOfTheDayDialog(int primaryLanguage);
  ~CTipOfTheDayDialog() override;

  // Drops the tips held and loads count strings from firstId on, each from
  // languageModule or else programModule; a string in neither is skipped.
  void LoadTips(HMODULE programModule, UINT firstId, int count, HMODULE languageModule);

  INT_PTR OnInitDialog(LPARAM userValue) override;
  INT_PTR OnCommand(WPARAM wParam, LPARAM lParam) override;
  INT_PTR OnSettingChange(WPARAM wParam, LPARAM lParam) override;
  INT_PTR OnDrawItem(WPARAM wParam, LPARAM lParam) override;
  INT_PTR OnSize(WPARAM wParam, LPARAM lParam) override;

  // Places the dialog inside its owner's client area (a sixteenth off each
  // side, 10 more pixels off the top).
  virtual void FitToParent();
  // The tip `index` on the background, word-wrapped, inset from the edges
  // of window's client area; nothing for an index outside the list.
  virtual void DrawTip(HWND window, HDC dc, int index);
  virtual LRESULT PaintTipArea(HWND window);
  virtual void OnSlideTimer(HWND window);

  // The tip area's procedure: its paint and the slide's timer.
  static LRESULT TipAreaProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  int TipCount() const { return static_cast<int>(m_tips.size()); }
  int CurrentTip() const { return m_index; }
  const std::u16string& Tip(int index) const { return m_tips[static_cast<size_t>(index)]; }
  uint8_t m_showTips = 0;  // in and out
  const CSlideTransition& Slide() const { return m_slide; }
  int SlidePhase() const { return m_phase; }

private:
  void StartSlide(int oldIndex, int newIndex, bool forwards);
  void EnsureMemoryPicture(HWND window, HDC dc);
  void DropMemoryPicture();
  void FillBackground(HDC dc, const RECT& rect) const;

  RECT m_nextRect{};
  RECT m_previousRect{};
  RECT m_checkRect{};
  bool m_wide = false;
  std::vector<std::u16string> m_tips;
  int m_index = 0;
  WNDPROC m_tipAreaPrevious = nullptr;
  HDC m_memoryDc = nullptr;
  HBITMAP m_memoryBitmap = nullptr;
  HGDIOBJ m_memoryFirst = nullptr;
  COLORREF m_background = 0;
  CSlideTransition m_slide;
  int m_phase = 0;
  bool m_direction = false;
  int m_language = 0;
};

// Shows the dialog with the tips from firstTipId on (see LoadTips) and
// writes the check box back into *showTips. No tip at all: nothing is
// shown, *showTips stays and the answer is 0; otherwise DoModal's answer.
INT_PTR ShowTipsDialog(UINT templateId, HWND owner, HMODULE programModule, UINT firstTipId,
                       int tipCount, HMODULE languageModule, uint8_t* showTips, int language);
