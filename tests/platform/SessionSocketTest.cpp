// The sockets of the window session: a connect to a listener whose queue
// is full waits for the listener instead of failing at once.
#include "platform/SessionSocket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/Error.h"
#include "platform/Thread.h"

namespace {

TEST(CSessionSocket, AConnectToAFullQueueWaitsUntilTheListenerTakesIt) {
  std::string folder;
  const std::string session = "ksock" + std::to_string(GetCurrentProcessId());
  ASSERT_EQ(OpenSessionFolder(session, folder), ERROR_SUCCESS);
  CSessionListener listener;
  ASSERT_TRUE(listener.Open(folder, "full.sock"));
  // Fill the listener's queue: connections nobody accepts, until one is
  // refused (after the wait, as nobody takes any).
  std::vector<CSessionSocket> queued;
  for (int i = 0; i < 256; ++i) {
    CSessionSocket socket = ConnectSessionSocket(folder, "full.sock");
    if (!socket.IsOpen())
      break;
    queued.push_back(std::move(socket));
  }
  ASSERT_LT(queued.size(), 256u) << "the queue never filled";
  // A busy listener that comes to its queue a little later.
  std::vector<CSessionSocket> accepted;
  std::atomic<bool> stop{false};
  std::thread acceptor([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    while (!stop) {
      CSessionSocket socket = listener.Accept(50);
      if (socket.IsOpen())
        accepted.push_back(std::move(socket));
    }
  });
  CSessionSocket late = ConnectSessionSocket(folder, "full.sock");
  stop = true;
  acceptor.join();
  EXPECT_TRUE(late.IsOpen());
  EXPECT_TRUE(late.PeerIsSameUser());
  listener.Close();
  RemoveSessionFolderIfEmpty(folder);
}

}  // namespace
