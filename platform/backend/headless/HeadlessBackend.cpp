#include "platform/backend/headless/HeadlessBackend.h"

#include <algorithm>
#include <cstdio>

#include "platform/Clock.h"
#include "platform/PathNames.h"
#include "platform/backend/InputTranslation.h"
#include "platform/backend/headless/Png.h"
#include "platform/gdi/Gdi.h"

namespace {

std::vector<SWindowRecord> AllWindows() {
  CWindowSystem* system = GetWindowSystem();
  return system != nullptr ? system->Windows() : std::vector<SWindowRecord>{};
}

std::string Utf8(const std::u16string& text) {
  std::string out;
  Utf16ToUtf8(text.data(), text.size(), out);
  return out;
}

}  // namespace

CHeadlessBackend::CHeadlessBackend(SIZE screen) : m_size(screen) {}

void CHeadlessBackend::WindowChanged(HWND) { m_changes.fetch_add(1); }
void CHeadlessBackend::WindowDestroyed(HWND) { m_changes.fetch_add(1); }

CSurface CHeadlessBackend::Composite() {
  CSurface screen(m_size.cx, m_size.cy, CSurface::FromColorRef(GetSysColor(COLOR_BACKGROUND)));
  CWindowSystem* system = GetWindowSystem();
  if (system == nullptr)
    return screen;
  const std::vector<SWindowRecord> windows = system->Windows();
  for (auto record = windows.rbegin(); record != windows.rend(); ++record) {
    if (record->depth != 0 || !record->visible)
      continue;
    system->WithSurface(record->window, [&](const CSurface& surface) {
      if (!record->shaped) {
        const RECT all{0, 0, surface.Width(), surface.Height()};
        screen.CopyFrom(surface, all, record->screen.left, record->screen.top);
        return;
      }
      for (const RECT& piece : record->shape) {
        // Only the shape's part inside the window.
        const RECT part{std::max<LONG>(piece.left, 0), std::max<LONG>(piece.top, 0),
                        std::min<LONG>(piece.right, surface.Width()), std::min<LONG>(piece.bottom, surface.Height())};
        if (part.left < part.right && part.top < part.bottom)
          screen.CopyFrom(surface, part, record->screen.left + part.left, record->screen.top + part.top);
      }
    });
  }
  return screen;
}

bool CHeadlessBackend::SaveScreenPng(const std::string& posixPath) { return WritePng(Composite(), posixPath); }

COLORREF CHeadlessBackend::ScreenPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= m_size.cx || y >= m_size.cy)
    return 0xFFFFFFFF;
  return CSurface::ToColorRef(Composite().Pixel(x, y));
}

HWND CHeadlessBackend::FindByClass(const std::u16string& className) const {
  for (const SWindowRecord& record : AllWindows())
    if (EqualIgnoringCase(record.className, className))
      return record.window;
  return nullptr;
}

HWND CHeadlessBackend::FindByTitle(const std::u16string& title) const {
  for (const SWindowRecord& record : AllWindows())
    if (record.title == title)
      return record.window;
  return nullptr;
}

HWND CHeadlessBackend::FindById(int id, HWND parent) const {
  const std::vector<SWindowRecord> windows = AllWindows();
  for (const SWindowRecord& record : windows) {
    if (record.depth == 0 || record.id != id)
      continue;
    if (parent == nullptr)
      return record.window;
    // Below the parent: walk the chain of parents.
    HWND up = record.parent;
    while (up != nullptr && up != parent) {
      HWND next = nullptr;
      for (const SWindowRecord& other : windows)
        if (other.window == up)
          next = other.parent;
      up = next;
    }
    if (up == parent)
      return record.window;
  }
  return nullptr;
}

bool CHeadlessBackend::Record(HWND window, SWindowRecord& found) const {
  for (const SWindowRecord& record : AllWindows())
    if (record.window == window) {
      found = record;
      return true;
    }
  return false;
}

std::string CHeadlessBackend::Tree() const {
  std::string out;
  for (const SWindowRecord& record : AllWindows()) {
    char line[160];
    snprintf(line, sizeof line, "%*s%p \"", record.depth * 2, "", static_cast<void*>(record.window));
    out += line;
    out += Utf8(record.className) + "\" \"" + Utf8(record.title) + "\"";
    snprintf(line, sizeof line, " (%d,%d)-(%d,%d)", static_cast<int>(record.screen.left),
             static_cast<int>(record.screen.top), static_cast<int>(record.screen.right),
             static_cast<int>(record.screen.bottom));
    out += line;
    if (record.depth != 0) {
      snprintf(line, sizeof line, " id=%d", record.id);
      out += line;
    }
    out += record.visible ? " visible" : " hidden";
    if (record.active)
      out += " active";
    out += "\n";
  }
  return out;
}

void CHeadlessBackend::Tap(POINT screen) {
  CWindowSystem* system = GetWindowSystem();
  if (system == nullptr)
    return;
  system->PointerInput(EPointerAction::Move, screen);
  system->PointerInput(EPointerAction::Down, screen);
  system->PointerInput(EPointerAction::Up, screen);
}

void CHeadlessBackend::Hold(POINT screen, DWORD milliseconds) {
  CWindowSystem* system = GetWindowSystem();
  if (system == nullptr)
    return;
  system->PointerInput(EPointerAction::Move, screen);
  system->PointerInput(EPointerAction::Down, screen);
  Sleep(milliseconds);
  system->PointerInput(EPointerAction::Up, screen);
}

void CHeadlessBackend::Type(const std::u16string& text) {
  if (CWindowSystem* system = GetWindowSystem())
    TypeText(*system, text);
}

void CHeadlessBackend::Key(BYTE virtualKey) {
  if (CWindowSystem* system = GetWindowSystem())
    PressKey(*system, virtualKey);
}

CHeadlessScreen::CHeadlessScreen(SIZE screen, uint64_t clockStart) : m_backend(screen) {
  InstallVirtualClock(clockStart);
  InstallBackend(&m_backend);
}

CHeadlessScreen::~CHeadlessScreen() {
  InstallBackend(nullptr);
  RemoveVirtualClock();
}
