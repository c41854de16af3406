#include "platform/shell/Connection.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

namespace {

constexpr unsigned long kRouteUp = 0x1;

std::mutex g_routeLock;
std::string g_routeTablePath;

}  // namespace

bool HasDefaultRoute(const std::string& routeTable) {
  std::istringstream lines(routeTable);
  std::string line;
  bool heading = true;
  while (std::getline(lines, line)) {
    if (heading) {
      heading = false;
      continue;
    }
    std::istringstream fields(line);
    std::string interface, destination, gateway, flags;
    if (!(fields >> interface >> destination >> gateway >> flags))
      continue;
    if (destination != "00000000" || flags.empty() || flags.size() > 8 ||
        flags.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
      continue;
    if ((std::strtoul(flags.c_str(), nullptr, 16) & kRouteUp) != 0)
      return true;
  }
  return false;
}

void SetRouteTablePath(const char* path) {
  std::lock_guard<std::mutex> guard(g_routeLock);
  g_routeTablePath = path != nullptr ? path : "";
}

BOOL InternetGetConnectedState(DWORD* flags, DWORD) {
  bool online = false;
  const char* forced = std::getenv("KESTRELON_ONLINE");
  if (forced != nullptr && (std::strcmp(forced, "0") == 0 || std::strcmp(forced, "1") == 0)) {
    online = forced[0] == '1';
  } else {
    std::string path;
    {
      std::lock_guard<std::mutex> guard(g_routeLock);
      path = g_routeTablePath.empty() ? "/proc/net/route" : g_routeTablePath;
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    online = HasDefaultRoute(text.str());
  }
  if (flags != nullptr)
    *flags = online ? INTERNET_CONNECTION_LAN | INTERNET_CONNECTION_CONFIGURED : INTERNET_CONNECTION_OFFLINE;
  return online ? TRUE : FALSE;
}
