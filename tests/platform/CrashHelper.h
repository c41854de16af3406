// Runs work in a child process and kills it (SIGKILL) part-way, so that a
// test can look at what a crash leaves behind on disk.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <functional>

// Forks; the child runs `work` until it returns (then exits 0) or is killed.
// The parent waits until the child has written one byte to its pipe (the
// child calls `ready` once it is under way), sleeps `delayMicroseconds` and
// kills it. Answers true when the child was killed (not finished first).
inline bool RunAndKill(const std::function<void(const std::function<void()>& ready)>& work,
                       long delayMicroseconds) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0)
    return false;
  pid_t child = fork();
  if (child < 0)
    return false;
  if (child == 0) {
    close(pipeEnds[0]);
    bool signalled = false;
    work([&] {
      if (!signalled) {
        char byte = 1;
        (void)!write(pipeEnds[1], &byte, 1);
        signalled = true;
      }
    });
    _exit(0);
  }
  close(pipeEnds[1]);
  char byte = 0;
  (void)!read(pipeEnds[0], &byte, 1);
  close(pipeEnds[0]);
  timespec pause{delayMicroseconds / 1000000, (delayMicroseconds % 1000000) * 1000};
  nanosleep(&pause, nullptr);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}
