#include "app/InterfaceLanguage.h"

#include "app/CoreHelpers.h"
#include "app/ui/DisplayUtils.h"
#include "platform/Module.h"

const UiLanguageRecord kUiLanguages[kUiLanguageCount] = {
    {u"English", 1033, u"mt_loc_eng_8.dll", 1, u".htm"},
    {u"Deutsch", 1031, u"mt_loc_ger_8.dll", 1, u"_ger.htm"},
    {u"Fran\u00E7ais", 1036, u"mt_loc_fre_8.dll", 1, u"_fre.htm"},
    {u"\u0420\u0443\u0441\u0441\u043A\u0438\u0439", 1049, u"mt_loc_rus_8.dll", 1, u"_rus.htm"},
    {u"Espa\u00F1ol", 1034, u"mt_loc_spa_8.dll", 1, u"_spa.htm"},
    {u"Nederlands", 1043, u"mt_loc_dut_8.dll", 1, u".htm"},
    {u"Italiano", 1040, u"mt_loc_ita_8.dll", 1, u".htm"},
    {u"Polski", 1045, u"mt_loc_pol_8.dll", 1, u".htm"},
    {u"Portugu\u00EAs", 1046, u"mt_loc_por_8.dll", 1, u".htm"},
    {u"T\u00FCrk\u00E7e", 1055, u"mt_loc_tur_8.dll", 1, u".htm"},
};

const UiLanguageRecord* GetUiLanguageRow(int index) {
  return index >= 0 && index < kUiLanguageCount ? &kUiLanguages[index] : nullptr;
}

const UiLanguageRecord* FindUiLanguage(DWORD languageId) {
  for (const UiLanguageRecord& row : kUiLanguages)
    if (row.languageId == languageId)
      return &row;
  return nullptr;
}

HMODULE LoadUiLanguageLibrary(const UiLanguageRecord& row) {
  if (row.library[0] == 0 || row.available == 0)
    return nullptr;
  CWStr shared;
  WCHAR folder[MAX_PATH] = {};
  GetProgramFilesFolder(folder);
  shared = folder;
  shared.Append(u"\\Pembrolite Shared\\");
  shared.Append(row.library);
  HMODULE module = LoadLibraryExW(shared, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (module != nullptr)
    return module;
  // The program's own folder: its full path with the file name replaced.
  WCHAR program[MAX_PATH] = {};
  DWORD n = GetModuleFileNameW(nullptr, program, MAX_PATH);
  if (n == 0 || n >= MAX_PATH)
    return nullptr;
  const WCHAR* slash = FindLastChar(program, u'\\');
  CWStr own(program, slash != nullptr ? static_cast<size_t>(slash - program) + 1 : 0);
  own.Append(row.library);
  return LoadLibraryExW(own, nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

CWStr BuildCaption(HMODULE resources, int langIndex, UINT shortNameId0, UINT shortNameId1) {
  if (langIndex != 0 && langIndex != 1)
    return CWStr();
  CResString from = LoadResString(resources, langIndex == 0 ? shortNameId0 : shortNameId1);
  CResString to = LoadResString(resources, langIndex == 0 ? shortNameId1 : shortNameId0);
  CWStr caption(u"Translator ");
  caption.Append(from.GetValueField());
  caption.Append(u"-");
  caption.Append(to.GetValueField());
  return caption;
}

CWStr BuildHelpCommandLine(LPCWSTR topic, LPCWSTR page) {
  CWStr line(u"PegHelp.exe file:\\Windows\\");
  line.Append(page);
  if (topic == nullptr) {
    line.Append(u"#Main_Contents");
  } else if (WideLength(topic) > 1) {
    line.Append(u"#");
    line.Append(topic);
  }
  return line;
}

DWORD HelpCodePageFor(DWORD interfaceLanguage) {
  return interfaceLanguage == 1049 || interfaceLanguage == 3098 || interfaceLanguage == 1026 ? 1251 : 1252;
}

LPWSTR HelpPageStem(LPCWSTR helpPage, LPWSTR buffer) {
  if (buffer == nullptr)
    return nullptr;
  size_t i = 0;
  if (helpPage != nullptr)
    for (; helpPage[i] != 0 && helpPage[i] != u'.'; ++i)
      buffer[i] = helpPage[i];
  buffer[i] = 0;
  return buffer;
}
