// The core's document operations: new document, saving a pane's text, the
// command line and the file dialogs.
#include "app/TranslatorAppDocuments.h"

#include <vector>

#include "app/SessionLog.h"
#include "app/TranslatorApp.h"
#include "app/ui/SaveChangesDialog.h"
#include "app/ui/TextEntry.h"
#include "platform/ChildProcess.h"
#include "platform/Format.h"
#include "platform/Resource.h"
#include "platform/shell/FileDialog.h"
#include "platform/user/Clipboard.h"
#include "platform/user/User.h"

namespace {

const WCHAR kTextFilter[] = u"Text Files (*.txt)\0*.txt\0All Files (*.*)\0*.*\0";

bool RunFileDialog(HWND owner, LPWSTR path, DWORD capacity, bool save) {
  if (path == nullptr || capacity == 0)
    return false;
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = kTextFilter;
  ofn.lpstrFile = path;
  ofn.nMaxFile = capacity;
  ofn.lpstrDefExt = u"txt";
  ofn.lpstrTitle = save ? u"Browse for save" : u"Browse for text";
  ofn.Flags = save ? OFN_OVERWRITEPROMPT : (OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
  return (save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn)) != FALSE;
}

void ClearPane(CTextEntry* pane) {
  pane->Marks().RemoveAll();
  pane->SetText(u"");
}

}  // namespace

void CCoreTextFileHost::LogText(LPCWSTR text) { SessionLog().Write(text); }

UINT CCoreTextFileHost::SourceCodePage() { return m_core->CodePageOf(m_core->GetSettings().LangIndex.Value()); }

bool BrowseForOpenFile(HWND owner, LPWSTR path, DWORD capacity) { return RunFileDialog(owner, path, capacity, false); }

bool BrowseForSaveFile(HWND owner, LPWSTR path, DWORD capacity) { return RunFileDialog(owner, path, capacity, true); }

bool LoadPaneFromFile(CTranslatorApp* core, CTextEntry* pane, LPCWSTR path) {
  CCoreTextFileHost host(core);
  return CTextEntry::LoadFromFile(host, pane, nullptr, true, path) != 0;
}

bool SavePaneToFile(CTranslatorApp* core, CTextEntry* pane, LPCWSTR path) {
  CCoreTextFileHost host(core);
  return CTextEntry::SaveToFile(host, pane, nullptr, 0, true, path) != 0;
}

int AskSaveChanges(CTranslatorApp* core, CTextEntry* pane, UINT captionId) {
  WCHAR caption[128];
  WCHAR format[256];
  WCHAR question[512];
  if (LoadStringW(core->m_resourceModule, captionId, caption, 128) <= 0)
    caption[0] = 0;
  const std::u16string& path = pane->FileName();
  if (path.empty()) {
    if (LoadStringW(core->m_resourceModule, 57715, question, 512) <= 0)
      question[0] = 0;
  } else {
    const size_t slash = path.rfind(u'\\');
    const std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
    if (LoadStringW(core->m_resourceModule, 57714, format, 256) <= 0)
      format[0] = 0;
    // The name is cut so that the question fits.
    const std::u16string shortName = name.substr(0, 200);
    wsprintfW(question, format, shortName.c_str());
  }
  pane->UpdateActiveFrame(true, false);
  return ShowSaveChangesPrompt(kSaveChangesTemplate, SDialogHost{core->m_resourceModule, core->m_mainWindow},
                               caption, question);
}

std::u16string CommandLineArguments(LPCWSTR processCommandLine) {
  std::vector<std::u16string> words;
  SplitCommandLine(processCommandLine != nullptr ? processCommandLine : u"", words);
  std::u16string arguments;
  for (size_t i = 1; i < words.size(); ++i) {
    if (i > 1)
      arguments += u' ';
    arguments += words[i];
  }
  return arguments;
}

bool CTranslatorApp::NewDocument(bool keepText) {
  SessionLog().Write(u">>New document\r\n");
  if (m_sourcePane->IsModified()) {
    const int answer = AskSaveChanges(this, m_sourcePane.get(), 57712);
    if (answer == 2)
      return false;
    if ((answer == 6 || answer == 9) && !SaveText(m_sourcePane.get(), answer == 9))
      return false;
  }
  if (!keepText) {
    ClearPane(m_sourcePane.get());
    SetFocus(m_sourcePane->Edit());
    m_sourcePane->ForgetFileName();
    m_sourcePane->SetModified(false);
    ClearPane(m_targetPane.get());
    m_targetPane->ForgetFileName();
    m_targetPane->SetModified(false);
    UpdateSourceToolbar(false);
    UpdateTargetToolbar(false);
  }
  return true;
}

bool CTranslatorApp::SaveText(CTextEntry* pane, bool saveAs) {
  CCoreTextFileHost host(this);
  if (!pane->FileName().empty() && !saveAs) {
    CTextEntry::SaveToCurrentFile(host, pane, nullptr, 0, true);
  } else {
    WCHAR path[MAX_PATH] = {};
    if (!BrowseForSaveFile(m_mainWindow, path, MAX_PATH))
      return false;
    CTextEntry::SaveToFile(host, pane, nullptr, 0, true, path);
    AddRecentFile(path);
  }
  pane->SetModified(false);
  LayoutPanes();
  return true;
}

bool CTranslatorApp::ProcessCommandLine(LPCWSTR commandLine) {
  if (commandLine == nullptr)
    commandLine = u"";
  const WCHAR first = commandLine[0];
  if (first == u'0' || first == u'1')
    SetDirection(first - u'0');
  else if (first != 0)
    return false;
  size_t length = 0;
  while (commandLine[length] != 0)
    ++length;
  CAppSettings& settings = GetSettings();
  const std::u16string rest = length > 2 ? std::u16string(commandLine + 2) : std::u16string();
  if (rest == u"MT_IE_LABEL") {
    ClearPane(m_sourcePane.get());
    PostMessageW(m_sourcePane->Edit(), WM_COMMAND, kCmdPasteIntoEdit, 0);
  } else if (settings.Popup_Enabled.Value()) {
    if (!rest.empty()) {
      CCoreTextFileHost host(this);
      if (CTextEntry::LoadFromFile(host, m_sourcePane.get(), nullptr, true, rest.c_str()) == 0)
        return false;
      ClearPane(m_targetPane.get());
      if (settings.AutoTranslate.Value() && (m_worker == nullptr || !m_worker->IsBusy())) {
        PostMessageW(m_mainWindow, WM_COMMAND, wendrel::kCmdTranslate, 0);
        return true;
      }
      return false;
    }
    ClearPane(m_sourcePane.get());
    PostMessageW(m_sourcePane->Edit(), WM_COMMAND, kCmdPasteIntoEdit, 0);
  }
  return settings.AutoTranslate.Value() && IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE;
}
