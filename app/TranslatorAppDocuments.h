// The core's documents: the file dialogs, the panes' text files with the
// core's session log and code page, and the save-changes prompt's texts.
#pragma once

#include <string>

#include "app/ui/TextEntryFile.h"
#include "platform/Types.h"

class CTranslatorApp;
class CTextEntry;

inline constexpr UINT kSaveChangesTemplate = 669;
inline constexpr UINT kCmdPasteIntoEdit = 45043;  // the source edit's paste command

// The session log and the code page of the current source language.
class CCoreTextFileHost : public CTextFileHost {
public:
  explicit CCoreTextFileHost(CTranslatorApp* core) : m_core(core) {}
  void LogText(LPCWSTR text) override;
  UINT SourceCodePage() override;

private:
  CTranslatorApp* m_core;
};

// The open and save dialogs over a path buffer of capacity characters
// (the platform's dialogs, "Text Files (*.txt)" and "All Files (*.*)",
// default extension "txt"); true with a path chosen.
bool BrowseForOpenFile(HWND owner, LPWSTR path, DWORD capacity);
bool BrowseForSaveFile(HWND owner, LPWSTR path, DWORD capacity);
// A text file into or out of a pane; true when text bytes moved.
bool LoadPaneFromFile(CTranslatorApp* core, CTextEntry* pane, LPCWSTR path);
bool SavePaneToFile(CTranslatorApp* core, CTextEntry* pane, LPCWSTR path);
// Runs the save-changes prompt about the pane's text: the caption string
// captionId, the question with the remembered file's name or without.
// 6 Yes, 7 No, 2 Cancel, 9 Save As.
int AskSaveChanges(CTranslatorApp* core, CTextEntry* pane, UINT captionId);
// The command line that ProcessCommandLine reads, from the process's
// command line (the program first, as GetCommandLineW joins it): the words
// after the program, unquoted and joined by single blanks.
std::u16string CommandLineArguments(LPCWSTR processCommandLine);
