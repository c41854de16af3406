// A display of the test's own: Xvfb started with -displayfd on a free
// display (1024x768x24, no window manager), the programs run on it, and
// everything started stopped again by process id.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

class CXvfbSession {
public:
  CXvfbSession() = default;
  ~CXvfbSession();
  CXvfbSession(const CXvfbSession&) = delete;
  CXvfbSession& operator=(const CXvfbSession&) = delete;

  // Whether Xvfb is on the PATH.
  static bool Available();
  // Starts the server; false (with the reason) when it did not come up.
  bool Start(std::string& why);
  // ":N".
  const std::string& Name() const { return m_name; }

  // Starts a program on the display with extra environment ("NAME=value");
  // its output goes to /dev/null. 0 when it could not start.
  pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});
  // Runs a program on the display to its end (killed after `milliseconds`),
  // with `input` on its standard input; answers its exit status (-1 when it
  // did not end in time) and its standard output.
  int Run(const std::vector<std::string>& argv, std::string& output, const std::string& input = std::string(),
          int milliseconds = 10000);
  // Stops a program started by Spawn.
  void Stop(pid_t pid);

private:
  pid_t m_server = 0;
  std::string m_name;
  std::vector<pid_t> m_children;
};

// Polls `done` every few milliseconds (running `between` in each pause)
// until it answers true or the time is up.
bool WaitFor(const std::function<bool()>& done, int milliseconds, const std::function<void()>& between = {});
// The lines of a file (none when it is missing).
std::vector<std::string> LinesOf(const std::string& path);
