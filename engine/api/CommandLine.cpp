#include "engine/api/CommandLine.h"

#include "engine/api/ApiErrors.h"
#include "engine/base/Diagnostics.h"
#include "engine/base/Errors.h"
#include "engine/base/FileSystem.h"
#include "platform/CodePage.h"
#include "platform/Error.h"
#include "platform/Module.h"

namespace {

// The longest path the platform's file calls take, in UTF-16 units.
constexpr DWORD kLongestPath = 32768;

}  // namespace

bool ReadHostProgramPath(CPoolString& path) {
  path.Clear();
  for (DWORD room = 2 * MAX_PATH; room <= kLongestPath; room *= 2) {
    auto* wide = static_cast<WCHAR*>(EngineAllocBytes(room * sizeof(WCHAR)));
    if (wide == nullptr)
      return false;
    DWORD length = GetModuleFileNameW(nullptr, wide, room);
    bool whole = length > 0 && length < room;
    bool converted = false;
    if (whole) {
      // One byte per unit in the system code page.
      char* bytes = path.GetBuffer(length);
      BOOL usedDefault = FALSE;
      if (bytes != nullptr &&
          WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(length), bytes,
                              static_cast<int>(length), nullptr,
                              &usedDefault) == static_cast<int>(length) &&
          !usedDefault) {
        path.SetLength(length);
        converted = true;
      }
    }
    EngineFreeBytes(wide);
    if (whole) {
      if (!converted)
        path.Clear();
      return converted;
    }
    if (length == 0 || GetLastError() != ERROR_INSUFFICIENT_BUFFER)
      return false;
  }
  return false;
}

int32_t CCommandLine::SetUpFolders(int32_t, const char* const*, const char*) {
  CPoolString host;
  if (!ReadHostProgramPath(host)) {
    m_error = kerr::kFolderSetUp;
    ReportMessage("Engine initialization failed");
    return 0;
  }
  CPoolString program = host.GetDirectory();
  program.TrimLeft('"');
  program.TrimRight('"');
  program.AddBackslash();

  SetParameter(kDataFolderParameter, program + "DATA");
  CPoolString quick = GetParameter(kSwitchQFolderParameter);
  if (quick.IsEmpty())
    quick = GetParameter(kDataFolderParameter);
  quick.AddBackslash();
  SetParameter(kSwitchQFolderParameter, quick);
  if (m_parameters.GetError() != kerr::kNone) {
    m_parameters.ClearError();
    m_error = kerr::kOutOfMemory;
    ReportMessage("Engine initialization failed");
    return 0;
  }

  const CPoolString data = GetParameter(kDataFolderParameter);
  if (FileSystemStart(data) == 0) {
    m_error = kerr::kFolderSetUp;
    ReportMessage("MT File System");
  }
  SetDataFolder(data);
  if (!GetParameter(kSwitchAFolderParameter).IsEmpty())
    SetDataFolder(GetParameter(kSwitchAFolderParameter));
  if (!GetParameter(kSwitchDFolderParameter).IsEmpty())
    SetSwitchDFolder(GetParameter(kSwitchDFolderParameter));
  if (!GetParameter(kSwitchQFolderParameter).IsEmpty())
    SetSwitchQFolder(GetParameter(kSwitchQFolderParameter));
  return 1;
}

bool CCommandLine::IsSwitchSet(uint32_t index) const {
  return index < m_parameters.GetCount() && !m_parameters.At(index).IsEmpty();
}

void CCommandLine::SetSwitch(uint32_t index, bool on) {
  SetParameter(index, on ? CPoolString("T") : CPoolString());
}

CPoolString CCommandLine::GetParameter(uint32_t index) const {
  return m_parameters.At(index);
}

void CCommandLine::SetParameter(uint32_t index, const CPoolString& text) {
  m_parameters.SetAt(index, text);
}
