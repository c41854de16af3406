// What the display itself tells of a window, for the tests (Xlib stays
// inside XProbe.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CXProbe {
public:
  // A connection of its own to the display; Open() false when refused.
  explicit CXProbe(const std::string& display);
  ~CXProbe();
  CXProbe(const CXProbe&) = delete;
  CXProbe& operator=(const CXProbe&) = delete;
  bool Open() const { return m_display != nullptr; }

  struct SWindowFacts {
    bool exists = false;
    bool overrideRedirect = false;
    bool mapped = false;
    int x = 0;  // on the root window
    int y = 0;
    int width = 0;
    int height = 0;
    uint64_t transientFor = 0;
    std::string className;  // WM_CLASS, the class part
    std::string netWmName;  // _NET_WM_NAME (UTF-8)
    std::string wmName;     // WM_NAME
  };
  SWindowFacts Facts(uint64_t window);
  // Binds each keysym (by name: "eacute", "dead_acute") to a spare key
  // code of the display's keyboard, so that typing it needs no binding on
  // the fly; false when one is unknown or no code is spare.
  // Destroys a window of any client, as another program could.
  void Destroy(uint64_t window);
  // Asks the window to close as a window manager does (WM_DELETE_WINDOW).
  void RequestClose(uint64_t window);
  // A pixel of the window as 0xRRGGBB (0xFFFFFFFF when it cannot be read).
  uint32_t Pixel(uint64_t window, int x, int y);
  bool BindKeysyms(const std::vector<std::string>& names);

private:
  void* m_display = nullptr;
};
