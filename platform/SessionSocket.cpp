#include "platform/SessionSocket.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/Error.h"

namespace {

uint64_t RealNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

int Remaining(uint64_t deadline) {
  const uint64_t now = RealNow();
  return now >= deadline ? 0 : static_cast<int>(std::min<uint64_t>(deadline - now, 0x7FFFFFFF));
}

bool AddressOf(const std::string& path, sockaddr_un& address) {
  memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path)
    return false;
  memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// How long a connect waits for a listener whose backlog is full.
constexpr uint64_t kFullBacklogWait = 2000;

int NewSocket() { return socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0); }

bool MakeFolder(const std::string& path) { return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST; }

bool IsPrivateFolder(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
         (info.st_mode & 0777) == 0700;
}

}  // namespace

CSessionSocket& CSessionSocket::operator=(CSessionSocket&& other) noexcept {
  if (this != &other) {
    Close();
    m_fd = other.m_fd;
    other.m_fd = -1;
  }
  return *this;
}

void CSessionSocket::Close() {
  if (m_fd >= 0)
    close(m_fd);
  m_fd = -1;
}

void CSessionSocket::Shutdown() {
  if (m_fd >= 0)
    shutdown(m_fd, SHUT_RDWR);
}

void CSessionSocket::StopReading() {
  if (m_fd >= 0)
    shutdown(m_fd, SHUT_RD);
}

bool CSessionSocket::WriteAll(const void* bytes, size_t count, DWORD milliseconds) {
  const uint64_t deadline = RealNow() + milliseconds;
  const char* at = static_cast<const char*>(bytes);
  while (count > 0 && m_fd >= 0) {
    const ssize_t written = send(m_fd, at, count, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (written > 0) {
      at += written;
      count -= static_cast<size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR)
      continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd wait{m_fd, POLLOUT, 0};
      const int left = Remaining(deadline);
      if (left == 0 || poll(&wait, 1, left) <= 0)
        return false;
      continue;
    }
    return false;
  }
  return count == 0;
}

int CSessionSocket::WaitReadable(DWORD milliseconds) {
  if (m_fd < 0)
    return kSocketClosed;
  const uint64_t deadline = RealNow() + milliseconds;
  for (;;) {
    pollfd wait{m_fd, POLLIN, 0};
    const int ready = poll(&wait, 1, Remaining(deadline));
    if (ready > 0)
      return (wait.revents & POLLIN) != 0 ? kSocketDone : kSocketClosed;
    if (ready == 0)
      return kSocketTimeout;
    if (errno != EINTR)
      return kSocketClosed;
  }
}

int CSessionSocket::ReadAll(void* bytes, size_t count, DWORD milliseconds) {
  const uint64_t deadline = RealNow() + milliseconds;
  char* at = static_cast<char*>(bytes);
  while (count > 0) {
    if (m_fd < 0)
      return kSocketClosed;
    const ssize_t got = recv(m_fd, at, count, MSG_DONTWAIT);
    if (got > 0) {
      at += got;
      count -= static_cast<size_t>(got);
      continue;
    }
    if (got == 0)
      return kSocketClosed;
    if (errno == EINTR)
      continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK)
      return kSocketClosed;
    const int left = Remaining(deadline);
    if (left == 0)
      return kSocketTimeout;
    const int waited = WaitReadable(static_cast<DWORD>(left));
    if (waited != kSocketDone && waited != kSocketClosed)
      return waited;
  }
  return kSocketDone;
}

bool CSessionSocket::PeerIsSameUser() const {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  return m_fd >= 0 && getsockopt(m_fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
         credentials.uid == getuid();
}

bool CSessionListener::Open(const std::string& folder, const std::string& name) {
  Close();
  const std::string path = folder + "/" + name;
  sockaddr_un address{};
  if (!AddressOf(path, address))
    return false;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = NewSocket();
    if (fd < 0)
      return false;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      if (listen(fd, 16) != 0) {
        close(fd);
        unlink(path.c_str());
        return false;
      }
      m_fd = fd;
      m_path = path;
      return true;
    }
    const int failure = errno;
    close(fd);
    if (failure != EADDRINUSE || attempt > 0)
      return false;
    // Someone listens there still, or a name left behind.
    if (ConnectSessionSocket(folder, name).IsOpen())
      return false;
    unlink(path.c_str());
  }
  return false;
}

void CSessionListener::Close() {
  if (m_fd >= 0) {
    close(m_fd);
    unlink(m_path.c_str());
  }
  m_fd = -1;
  m_path.clear();
}

void CSessionListener::Shutdown() {
  if (m_fd >= 0)
    shutdown(m_fd, SHUT_RDWR);
}

CSessionSocket CSessionListener::Accept(DWORD milliseconds) {
  if (m_fd < 0)
    return CSessionSocket();
  pollfd wait{m_fd, POLLIN, 0};
  if (poll(&wait, 1, static_cast<int>(milliseconds)) <= 0 || (wait.revents & POLLIN) == 0)
    return CSessionSocket();
  const int fd = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
  return CSessionSocket(fd);
}

DWORD OpenSessionFolder(const std::string& session, std::string& folder) {
  std::string name;
  for (char c : session) {
    if (name.size() >= 48)
      break;
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == '.';
    name.push_back(plain ? c : '_');
  }
  if (name.empty() || name == "." || name == "..")
    name = "_";
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  const std::string base =
      runtime != nullptr && runtime[0] == '/' ? std::string(runtime) : "/tmp/kestrelon-" + std::to_string(getuid());
  if (!MakeFolder(base) || !MakeFolder(base + "/kestrelon"))
    return ERROR_ACCESS_DENIED;
  const std::string path = base + "/kestrelon/" + name;
  if (!MakeFolder(path) || !IsPrivateFolder(base + "/kestrelon") || !IsPrivateFolder(path))
    return ERROR_ACCESS_DENIED;
  folder = path;
  return ERROR_SUCCESS;
}

void RemoveSessionFolderIfEmpty(const std::string& folder) { rmdir(folder.c_str()); }

CSessionSocket ConnectSessionSocket(const std::string& folder, const std::string& name) {
  sockaddr_un address{};
  if (!AddressOf(folder + "/" + name, address))
    return CSessionSocket();
  const int fd = NewSocket();
  if (fd < 0)
    return CSessionSocket();
  CSessionSocket stream(fd);
  // A listener with a full backlog would block a blocking connect: connect
  // without blocking. A Unix-domain listener whose backlog is full refuses
  // at once with EAGAIN and leaves the socket unconnected, so the connect
  // is tried again until the listener has taken some of its queue (a busy
  // peer) or two seconds have passed.
  const int flags = fcntl(fd, F_GETFL);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  const uint64_t start = RealMilliseconds();
  while (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    if (errno == EISCONN)
      break;
    if (errno == EINPROGRESS) {
      pollfd wait{fd, POLLOUT, 0};
      int failure = 0;
      socklen_t size = sizeof failure;
      if (poll(&wait, 1, 500) <= 0 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &size) != 0 || failure != 0)
        return CSessionSocket();
      break;
    }
    if (errno != EAGAIN || RealMilliseconds() - start >= kFullBacklogWait)
      return CSessionSocket();
    const timespec pause{0, 10 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  fcntl(fd, F_SETFL, flags);
  if (!stream.PeerIsSameUser())
    return CSessionSocket();
  return stream;
}

void ListSessionFolder(const std::string& folder, const std::string& suffix, std::vector<std::string>& names) {
  names.clear();
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr)
    return;
  while (dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      names.push_back(name);
  }
  closedir(listing);
  std::sort(names.begin(), names.end());
}

void RemoveSessionEntry(const std::string& folder, const std::string& name) {
  if (name.find('/') == std::string::npos && name != "." && name != "..")
    unlink((folder + "/" + name).c_str());
}

bool ProcessIsAlive(DWORD processId) {
  if (processId == 0 || processId > 0x7FFFFFFF)
    return false;
  return kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
}

std::string SessionUserName() {
  passwd entry{};
  passwd* found = nullptr;
  char buffer[1024];
  if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr && found->pw_name != nullptr &&
      found->pw_name[0] != 0)
    return found->pw_name;
  return std::to_string(getuid());
}

std::string EnvironmentText(const char* name) {
  const char* value = getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

uint64_t RealMilliseconds() { return RealNow(); }
