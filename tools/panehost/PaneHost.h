// The pane host: a main window holding a source pane above a target pane
// with a splitter bar between them, laid out as the translator lays out
// its stacked panes (bar 4 pixels, 8 on wide screens, at a fixed height,
// kept 40 (80) pixels from the top and 41 (82) from the bottom). The
// source pane holds a Spanish text, the target pane its English
// translation with three words underlined (one across a line break).
//
// Each pane's commands are recorded as "source 651" and the like and the
// last one is shown in the title ("Panes: source 651"). Cut, copy, paste,
// clear and copy-and-close act on the pane's edit; Say swaps the Say
// button of both panes to the Mute picture and back; Translate puts the
// translation (with its marks) into the target pane again.
//
// Messages to the main window: kPaneHostScrollTarget scrolls the target
// pane to its end.
#pragma once

#include <string>
#include <vector>

#include "app/ui/TextEntry.h"
#include "platform/Types.h"

inline constexpr WCHAR kPaneHostClass[] = u"KvPaneHost";
inline constexpr WCHAR kPaneHostSplitterClass[] = u"KvPaneHostSplitter";
inline constexpr UINT kPaneHostScrollTarget = 0x8000 + 1;  // WM_APP + 1

// The commands of the two toolbars.
inline constexpr int kCommandAutoTranslate = 650;
inline constexpr int kCommandTranslate = 651;
inline constexpr int kCommandCut = 652;
inline constexpr int kCommandCopy = 653;
inline constexpr int kCommandPaste = 654;
inline constexpr int kCommandSave = 655;
inline constexpr int kCommandClear = 656;
inline constexpr int kCommandCopyAndClose = 657;
inline constexpr int kCommandSay = 45054;

class CPaneHost {
public:
  CPaneHost() = default;
  ~CPaneHost();
  CPaneHost(const CPaneHost&) = delete;
  CPaneHost& operator=(const CPaneHost&) = delete;

  // Registers the classes and makes the main window with both panes,
  // shown as `show` says. False when a window could not be made.
  bool Create(HINSTANCE instance, int show);
  // Destroys the windows (the panes stay until the host ends).
  void Destroy();

  HWND Window() const { return m_window; }
  HWND Splitter() const { return m_splitter; }
  CTextEntry& Source() { return m_source; }
  CTextEntry& Target() { return m_target; }
  const std::vector<std::u16string>& Commands() const { return m_commands; }
  // The split position the last layout used (from the top of the client).
  int SplitY() const { return m_splitY; }

  // Places the panes and the bar in the main window's client area.
  void LayoutPanes();
  // The translation and its marks into the target pane.
  void ShowTranslation();

  static const char16_t* SourceText();
  static const char16_t* TargetText();

private:
  static LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT SplitterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT OnSourceCommand(WPARAM wParam, LONG_PTR context);
  static LRESULT OnTargetCommand(WPARAM wParam, LONG_PTR context);
  LRESULT OnCommand(CTextEntry& pane, const char16_t* name, WPARAM wParam);
  void AddButtons();

  HINSTANCE m_instance = nullptr;
  HWND m_window = nullptr;
  HWND m_splitter = nullptr;
  CTextEntry m_source;
  CTextEntry m_target;
  std::vector<std::u16string> m_commands;
  int m_splitY = 0;
  bool m_speaking = false;
};

int PaneHostMain(HINSTANCE instance, LPCWSTR commandLine, int show);
