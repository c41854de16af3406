// Whether the device is online: here, whether this machine has a default
// route. KESTRELON_ONLINE=1 or 0 decides instead (tests, offline demos).
#pragma once

#include <string>

#include "platform/Types.h"

inline constexpr DWORD INTERNET_CONNECTION_MODEM = 0x01;
inline constexpr DWORD INTERNET_CONNECTION_LAN = 0x02;
inline constexpr DWORD INTERNET_CONNECTION_PROXY = 0x04;
inline constexpr DWORD INTERNET_CONNECTION_OFFLINE = 0x20;
inline constexpr DWORD INTERNET_CONNECTION_CONFIGURED = 0x40;

// TRUE with INTERNET_CONNECTION_LAN | INTERNET_CONNECTION_CONFIGURED in
// `flags` (when not null) when online; FALSE with
// INTERNET_CONNECTION_OFFLINE when not.
BOOL InternetGetConnectedState(DWORD* flags, DWORD reserved);

// Whether a routing table in the kernel's text form (/proc/net/route: a
// heading line, then interface, destination, gateway and flags in hex per
// line) holds a default route that is up.
bool HasDefaultRoute(const std::string& routeTable);

// Test hook: the file read for the routing table (null: /proc/net/route).
void SetRouteTablePath(const char* path);
