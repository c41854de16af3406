// Unix stream sockets in the folder of a window session: the folder
// itself (made for the user alone, refused when anyone else could reach
// it), listening and connecting by name, and streams read and written
// with real-time limits (the virtual clock never runs them out).
#pragma once

#include "platform/Types.h"

#include <string>
#include <vector>

// A connected stream; closed when destroyed. Moves, never copies.
class CSessionSocket {
public:
  CSessionSocket() = default;
  explicit CSessionSocket(int descriptor) : m_fd(descriptor) {}
  CSessionSocket(CSessionSocket&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
  CSessionSocket& operator=(CSessionSocket&& other) noexcept;
  CSessionSocket(const CSessionSocket&) = delete;
  CSessionSocket& operator=(const CSessionSocket&) = delete;
  ~CSessionSocket() { Close(); }

  bool IsOpen() const { return m_fd >= 0; }
  void Close();
  // Ends both directions so that a thread blocked on the stream returns;
  // the descriptor stays until Close.
  void Shutdown();
  // Ends reading only: a waiting reader wakes to the end of the stream,
  // while an answer still being written goes out.
  void StopReading();
  // Writes every byte or answers false (the peer went away, or nothing
  // could be written for `milliseconds`).
  bool WriteAll(const void* bytes, size_t count, DWORD milliseconds);
  // Reads exactly `count` bytes within `milliseconds`: kSocketDone,
  // kSocketTimeout, or kSocketClosed when the peer hung up or failed.
  int ReadAll(void* bytes, size_t count, DWORD milliseconds);
  // Waits up to `milliseconds` for something to read (or a hang-up).
  int WaitReadable(DWORD milliseconds);
  // The user id of the process at the other end is ours.
  bool PeerIsSameUser() const;

private:
  int m_fd = -1;
};

inline constexpr int kSocketDone = 0;
inline constexpr int kSocketTimeout = 1;
inline constexpr int kSocketClosed = 2;

// A socket listening under a name in a session folder.
class CSessionListener {
public:
  CSessionListener() = default;
  CSessionListener(const CSessionListener&) = delete;
  CSessionListener& operator=(const CSessionListener&) = delete;
  ~CSessionListener() { Close(); }

  // Binds folder/name. A name left by a process that is gone (nobody
  // answers on it) is taken over; one that answers is refused (false).
  bool Open(const std::string& folder, const std::string& name);
  // Unlinks the name and closes.
  void Close();
  // Ends a thread blocked in Accept.
  void Shutdown();
  // The next connection within `milliseconds` (not open when none came).
  CSessionSocket Accept(DWORD milliseconds);

private:
  int m_fd = -1;
  std::string m_path;
};

// Makes (when missing) and checks the folder of the session: under
// $XDG_RUNTIME_DIR/kestrelon/ (or /tmp/kestrelon-<uid>/kestrelon/), named
// after the session with every character but letters, digits, '-', '_'
// and '.' made '_' (at most 48). Answers ERROR_SUCCESS with the POSIX
// path, or ERROR_ACCESS_DENIED when it is not a folder of the user with
// mode 0700 (a link counts as not a folder).
DWORD OpenSessionFolder(const std::string& session, std::string& folder);
// Removes the session folder when it is empty.
void RemoveSessionFolderIfEmpty(const std::string& folder);
// Connects to folder/name within a short time; not open when nothing
// listens there or the listener is of another user.
CSessionSocket ConnectSessionSocket(const std::string& folder, const std::string& name);
// The names in the folder that end with `suffix`, sorted.
void ListSessionFolder(const std::string& folder, const std::string& suffix, std::vector<std::string>& names);
void RemoveSessionEntry(const std::string& folder, const std::string& name);
// The process exists (it may be another user's).
bool ProcessIsAlive(DWORD processId);
// The login name of the user (the user id's digits when it has none).
std::string SessionUserName();
// Milliseconds of the real monotonic clock (never the virtual one).
uint64_t RealMilliseconds();
// The value of an environment variable, empty when unset.
std::string EnvironmentText(const char* name);
