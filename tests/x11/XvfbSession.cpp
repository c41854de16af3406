#include "tests/x11/XvfbSession.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

extern char** environ;

namespace {

std::vector<std::string> EnvironmentWith(const std::string& display, const std::vector<std::string>& extra) {
  std::vector<std::string> out;
  for (char** at = environ; *at != nullptr; ++at)
    if (std::strncmp(*at, "DISPLAY=", 8) != 0)
      out.emplace_back(*at);
  out.push_back("DISPLAY=" + display);
  out.insert(out.end(), extra.begin(), extra.end());
  return out;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings)
    out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Stops a process: SIGTERM, then SIGKILL when it has not ended in 2 s.
void Terminate(pid_t pid) {
  if (pid <= 0)
    return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 400; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid)
      return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace

bool CXvfbSession::Available() {
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos)
      end = folders.size();
    const std::string candidate = folders.substr(start, end - start) + "/Xvfb";
    if (access(candidate.c_str(), X_OK) == 0)
      return true;
    start = end + 1;
  }
  return false;
}

bool CXvfbSession::Start(std::string& why) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    why = "no pipe";
    return false;
  }
  // The write end stays open in the server (and only there).
  const int serverFd = fcntl(fds[1], F_DUPFD, 10);
  close(fds[1]);
  std::vector<std::string> args{"Xvfb", "-displayfd", std::to_string(serverFd), "-screen", "0", "1024x768x24",
                                "-nolisten", "tcp", "-noreset"};
  std::vector<char*> argv = Pointers(args);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const int spawned = posix_spawnp(&m_server, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(serverFd);
  if (spawned != 0) {
    close(fds[0]);
    m_server = 0;
    why = "Xvfb did not start";
    return false;
  }
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (number.find('\n') == std::string::npos) {
    const int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
    pollfd wait{fds[0], POLLIN, 0};
    if (left <= 0 || poll(&wait, 1, left) <= 0)
      break;
    char buffer[32];
    const ssize_t got = read(fds[0], buffer, sizeof(buffer));
    if (got <= 0)
      break;
    number.append(buffer, static_cast<size_t>(got));
  }
  close(fds[0]);
  if (number.find('\n') == std::string::npos) {
    why = "Xvfb gave no display number";
    Terminate(m_server);
    m_server = 0;
    return false;
  }
  number.erase(number.find('\n'));
  m_name = ":" + number;
  return true;
}

CXvfbSession::~CXvfbSession() {
  for (pid_t child : m_children)
    Terminate(child);
  Terminate(m_server);
}

pid_t CXvfbSession::Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
  std::vector<std::string> args = argv;
  std::vector<std::string> env = EnvironmentWith(m_name, environment);
  std::vector<char*> argp = Pointers(args);
  std::vector<char*> envp = Pointers(env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0)
    return 0;
  m_children.push_back(pid);
  return pid;
}

void CXvfbSession::Stop(pid_t pid) {
  auto found = std::find(m_children.begin(), m_children.end(), pid);
  if (found == m_children.end())
    return;
  m_children.erase(found);
  Terminate(pid);
}

int CXvfbSession::Run(const std::vector<std::string>& argv, std::string& output, const std::string& input,
                      int milliseconds) {
  output.clear();
  int in[2];
  int out[2];
  if (pipe2(in, O_CLOEXEC) != 0)
    return -1;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return -1;
  }
  std::vector<std::string> args = argv;
  std::vector<std::string> env = EnvironmentWith(m_name, {});
  std::vector<char*> argp = Pointers(args);
  std::vector<char*> envp = Pointers(env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  if (spawned == 0 && !input.empty()) {
    [[maybe_unused]] ssize_t written = write(in[1], input.data(), input.size());
  }
  close(in[1]);
  if (spawned != 0) {
    close(out[0]);
    return -1;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  bool ended = false;
  for (;;) {
    const int left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
    pollfd wait{out[0], POLLIN, 0};
    if (left <= 0 || poll(&wait, 1, left) <= 0)
      break;
    char buffer[4096];
    const ssize_t got = read(out[0], buffer, sizeof(buffer));
    if (got <= 0) {
      ended = true;
      break;
    }
    output.append(buffer, static_cast<size_t>(got));
  }
  close(out[0]);
  int status = 0;
  if (!ended) {
    Terminate(pid);
    return -1;
  }
  // The output closed; the program ends soon after (or is made to).
  for (int i = 0; i < 1000; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  Terminate(pid);
  return -1;
}

bool WaitFor(const std::function<bool()>& done, int milliseconds, const std::function<void()>& between) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    if (done())
      return true;
    if (std::chrono::steady_clock::now() >= deadline)
      return false;
    if (between)
      between();
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
}

std::vector<std::string> LinesOf(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}
