#include "platform/DeviceStart.h"

#include <mutex>

#include "platform/Error.h"

namespace {

constexpr char kSocketName[] = "device-start";
constexpr DWORD kRequestTimeout = 2000;

std::mutex& ReporterLock() {
  static std::mutex lock;
  return lock;
}

DeviceStartReporter& Reporter() {
  static DeviceStartReporter reporter;
  return reporter;
}

void PutWord(unsigned char* bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint32_t GetWord(const unsigned char* bytes) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = (value << 8) | bytes[i];
  return value;
}

BOOL SendRequest(EDeviceStartRequest request, DWORD number) {
  {
    std::lock_guard<std::mutex> guard(ReporterLock());
    if (Reporter())
      return Reporter()(request, number) ? TRUE : FALSE;
  }
  std::string folder;
  if (OpenSessionFolder(DeviceStartSessionName(), folder) != ERROR_SUCCESS) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  CSessionSocket socket = ConnectSessionSocket(folder, kSocketName);
  unsigned char bytes[8];
  PutWord(bytes, static_cast<uint32_t>(request));
  PutWord(bytes + 4, number);
  unsigned char answer = 0;
  if (!socket.IsOpen() || !socket.WriteAll(bytes, sizeof bytes, kRequestTimeout) ||
      socket.ReadAll(&answer, 1, kRequestTimeout) != kSocketDone || answer != 1) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  return TRUE;
}

}  // namespace

std::string DeviceStartSessionName() {
  const std::string named = EnvironmentText("KESTRELON_SESSION");
  if (!named.empty() && named != "none")
    return named;
  std::string display = EnvironmentText("DISPLAY");
  if (display.empty())
    display = "headless";
  return display + "-" + SessionUserName();
}

BOOL SignalStarted(DWORD launchNumber) { return SendRequest(EDeviceStartRequest::Started, launchNumber); }

BOOL KernelIoControl(DWORD code, LPVOID, DWORD, LPVOID, DWORD, DWORD* bytesReturned) {
  if (bytesReturned != nullptr)
    *bytesReturned = 0;
  if (code != IOCTL_HAL_REBOOT) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  return SendRequest(EDeviceStartRequest::Reboot, 0);
}

void SetDeviceStartReporterForTests(DeviceStartReporter reporter) {
  std::lock_guard<std::mutex> guard(ReporterLock());
  Reporter() = std::move(reporter);
}

bool CDeviceStartListener::Open() {
  std::string folder;
  if (OpenSessionFolder(DeviceStartSessionName(), folder) != ERROR_SUCCESS)
    return false;
  return m_listener.Open(folder, kSocketName);
}

bool CDeviceStartListener::Next(EDeviceStartRequest& request, DWORD& number, DWORD milliseconds) {
  CSessionSocket socket = m_listener.Accept(milliseconds);
  if (!socket.IsOpen() || !socket.PeerIsSameUser())
    return false;
  unsigned char bytes[8];
  if (socket.ReadAll(bytes, sizeof bytes, kRequestTimeout) != kSocketDone)
    return false;
  const uint32_t kind = GetWord(bytes);
  if (kind != static_cast<uint32_t>(EDeviceStartRequest::Started) &&
      kind != static_cast<uint32_t>(EDeviceStartRequest::Reboot))
    return false;
  const unsigned char answer = 1;
  socket.WriteAll(&answer, 1, kRequestTimeout);
  request = static_cast<EDeviceStartRequest>(kind);
  number = GetWord(bytes + 4);
  return true;
}
