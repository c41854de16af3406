#include "platform/backend/x11/X11Backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

CProgramScreen::CProgramScreen() {
  const char* chosen = getenv("KESTRELON_BACKEND");
  const char* display = getenv("DISPLAY");
  bool wantX11 = false;
  if (chosen != nullptr && std::strcmp(chosen, "x11") == 0)
    wantX11 = true;
  else if (chosen != nullptr && std::strcmp(chosen, "headless") == 0)
    wantX11 = false;
  else
    wantX11 = display != nullptr && display[0] != 0;
  if (!wantX11)
    return;
  m_x11 = CX11Backend::Open();
  if (!m_x11) {
    std::fprintf(stderr, "x11: cannot open the display \"%s\"; running on the headless screen\n",
                 display != nullptr ? display : "");
    return;
  }
  InstallBackend(m_x11.get());
  InstallClipboardBridge(&m_x11->Clipboard());
}

CProgramScreen::~CProgramScreen() {
  if (!m_x11)
    return;
  InstallClipboardBridge(nullptr);
  InstallBackend(nullptr);
  m_x11.reset();
}
