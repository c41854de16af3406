// The device's start-up sequence as a program sees it: a program started
// from the start-up list reports itself started (SignalStarted), and a
// program may ask for the device to restart (KernelIoControl with
// IOCTL_HAL_REBOOT). Both go to the device's start program (tools/
// devicestart), which listens for them on the socket "device-start" of the
// window session's folder (the session KESTRELON_SESSION names, else the
// display's and the user's).
#pragma once

#include <functional>
#include <string>

#include "platform/SessionSocket.h"
#include "platform/Types.h"

// CTL_CODE(FILE_DEVICE_HAL, 15, METHOD_BUFFERED, FILE_ANY_ACCESS).
inline constexpr DWORD IOCTL_HAL_REBOOT = 0x0101003C;

enum class EDeviceStartRequest : uint32_t {
  Started = 1,  // the launch number has started
  Reboot = 2,   // restart the device
};

// Reports the launch number of the start-up list as started. FALSE with
// ERROR_FILE_NOT_FOUND when no start program listens.
BOOL SignalStarted(DWORD launchNumber);

// IOCTL_HAL_REBOOT (no buffers) asks the start program to restart the
// device and answers TRUE once it has the request (FALSE with
// ERROR_FILE_NOT_FOUND when none listens). Every other code answers FALSE
// with ERROR_NOT_SUPPORTED.
BOOL KernelIoControl(DWORD code, LPVOID inBuffer, DWORD inSize, LPVOID outBuffer, DWORD outSize,
                     DWORD* bytesReturned);

// Test hook: the requests go to `reporter` instead of the socket (its
// answer is the call's); an empty function restores the socket.
using DeviceStartReporter = std::function<bool(EDeviceStartRequest request, DWORD number)>;
void SetDeviceStartReporterForTests(DeviceStartReporter reporter);

// The start program's end: the socket the requests come in on.
class CDeviceStartListener {
public:
  // Listens in the session's folder; false when the folder is not the
  // user's or another start program listens already.
  bool Open();
  void Close() { m_listener.Close(); }
  // The next well-formed request within `milliseconds`; false when none
  // came. A peer of another user or a malformed request is dropped.
  bool Next(EDeviceStartRequest& request, DWORD& number, DWORD milliseconds);

private:
  CSessionListener m_listener;
};

// The session name the start program and its programs meet under.
std::string DeviceStartSessionName();
