// The X11 screen in a build without libX11: it never opens.
#include "platform/backend/x11/X11Backend.h"

#include <cstdlib>

struct CX11Backend::SImpl {};

CX11Backend::CX11Backend(std::unique_ptr<SImpl> impl) : m(std::move(impl)) {}
CX11Backend::~CX11Backend() = default;
std::unique_ptr<CX11Backend> CX11Backend::Open(const std::string&) { return nullptr; }
SIZE CX11Backend::ScreenSize() const { return SIZE{240, 320}; }
void CX11Backend::WindowChanged(HWND) {}
void CX11Backend::WindowDestroyed(HWND) {}
uint64_t CX11Backend::ForeignFocus() { return 0; }
bool CX11Backend::DescribeForeign(uint64_t, std::u16string&, std::u16string&) { return false; }
bool CX11Backend::ForeignKey(BYTE, bool) { return false; }
CClipboardBridge& CX11Backend::Clipboard() { std::abort(); }
int CX11Backend::Scale() const { return 1; }
POINT CX11Backend::Origin() const { return POINT{}; }
uint64_t CX11Backend::WaitMapped(HWND, DWORD) { return 0; }
unsigned long CX11Backend::WaitShown(unsigned long, DWORD) { return 0; }
unsigned long CX11Backend::Shown() const { return 0; }
bool CX11Backend::FakeKey(unsigned long, bool) { return false; }
