#include "platform/gdi/Gdi.h"

#include "platform/Error.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

namespace {

enum class ObjectKind { Brush, Pen, DeviceContext };

struct CGdiObject : HGDIOBJ__ {
  explicit CGdiObject(ObjectKind kind) : kind(kind) {}
  virtual ~CGdiObject() = default;
  ObjectKind kind;
  bool stock = false;
  int selections = 0;
};

struct CBrush : CGdiObject {
  explicit CBrush(COLORREF color, bool hollow = false) : CGdiObject(ObjectKind::Brush), color(color), hollow(hollow) {}
  COLORREF color;
  bool hollow;
};

struct CDeviceContext : CGdiObject {
  CDeviceContext() : CGdiObject(ObjectKind::DeviceContext) {}
  CSurface* surface = nullptr;
  POINT origin{};
  RECT clip{};
};

std::mutex& ObjectsLock() {
  static std::mutex lock;
  return lock;
}
std::unordered_set<const void*>& LiveObjects() {
  static std::unordered_set<const void*> objects;
  return objects;
}

template <class T> T* Register(T* object) {
  std::lock_guard<std::mutex> guard(ObjectsLock());
  LiveObjects().insert(static_cast<const void*>(static_cast<HGDIOBJ__*>(object)));
  return object;
}

CGdiObject* Lookup(const void* handle, ObjectKind kind) {
  if (!handle)
    return nullptr;
  std::lock_guard<std::mutex> guard(ObjectsLock());
  if (!LiveObjects().count(handle))
    return nullptr;
  auto* object = static_cast<CGdiObject*>(static_cast<HGDIOBJ__*>(const_cast<void*>(handle)));
  return object->kind == kind ? object : nullptr;
}

// Flat colours of the device's default scheme.
constexpr COLORREF kSystemColors[kSystemColorCount] = {
    RGB(0xC0, 0xC0, 0xC0), RGB(0x00, 0x80, 0x80), RGB(0x00, 0x00, 0x80), RGB(0x80, 0x80, 0x80),
    RGB(0xFF, 0xFF, 0xFF), RGB(0xFF, 0xFF, 0xFF), RGB(0x00, 0x00, 0x00), RGB(0x00, 0x00, 0x00),
    RGB(0x00, 0x00, 0x00), RGB(0xFF, 0xFF, 0xFF), RGB(0xC0, 0xC0, 0xC0), RGB(0xC0, 0xC0, 0xC0),
    RGB(0x80, 0x80, 0x80), RGB(0x00, 0x00, 0x80), RGB(0xFF, 0xFF, 0xFF), RGB(0xC0, 0xC0, 0xC0),
    RGB(0x80, 0x80, 0x80), RGB(0x80, 0x80, 0x80), RGB(0x00, 0x00, 0x00), RGB(0xC0, 0xC0, 0xC0),
    RGB(0xFF, 0xFF, 0xFF), RGB(0x00, 0x00, 0x00), RGB(0xDF, 0xDF, 0xDF), RGB(0x00, 0x00, 0x00),
    RGB(0xFF, 0xFF, 0xE1), RGB(0xC0, 0xC0, 0xC0), RGB(0x00, 0x00, 0x00),
};

CBrush* StockBrush(COLORREF color, bool hollow = false) {
  auto* brush = Register(new CBrush(color, hollow));
  brush->stock = true;
  return brush;
}

}  // namespace

DWORD GetSysColor(int index) {
  index &= ~SYS_COLOR_INDEX_FLAG;
  if (index < 0 || index >= kSystemColorCount)
    return 0;
  return kSystemColors[index];
}

HBRUSH GetSysColorBrush(int index) {
  index &= ~SYS_COLOR_INDEX_FLAG;
  if (index < 0 || index >= kSystemColorCount)
    return nullptr;
  static CBrush* brushes[kSystemColorCount] = {};
  static std::once_flag once;
  std::call_once(once, [] {
    for (int i = 0; i < kSystemColorCount; ++i)
      brushes[i] = StockBrush(kSystemColors[i]);
  });
  return static_cast<HBRUSH>(static_cast<HGDIOBJ>(brushes[index]));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  return static_cast<HBRUSH>(static_cast<HGDIOBJ>(Register(new CBrush(color & 0x00FFFFFF))));
}

HGDIOBJ GetStockObject(int object) {
  static CBrush* brushes[6] = {};
  static std::once_flag once;
  std::call_once(once, [] {
    brushes[WHITE_BRUSH] = StockBrush(RGB(0xFF, 0xFF, 0xFF));
    brushes[LTGRAY_BRUSH] = StockBrush(RGB(0xC0, 0xC0, 0xC0));
    brushes[GRAY_BRUSH] = StockBrush(RGB(0x80, 0x80, 0x80));
    brushes[DKGRAY_BRUSH] = StockBrush(RGB(0x40, 0x40, 0x40));
    brushes[BLACK_BRUSH] = StockBrush(RGB(0x00, 0x00, 0x00));
    brushes[NULL_BRUSH] = StockBrush(0, true);
  });
  if (object >= WHITE_BRUSH && object <= NULL_BRUSH)
    return brushes[object];
  SetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

BOOL DeleteObject(HGDIOBJ object) {
  CGdiObject* found = Lookup(object, ObjectKind::Brush);
  if (!found || found->stock || found->selections > 0)
    return FALSE;
  {
    std::lock_guard<std::mutex> guard(ObjectsLock());
    LiveObjects().erase(static_cast<const void*>(object));
  }
  delete found;
  return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  auto* context = static_cast<CDeviceContext*>(Lookup(dc, ObjectKind::DeviceContext));
  if (!context || !rect || !context->surface)
    return 0;
  COLORREF color = 0;
  const auto value = reinterpret_cast<uintptr_t>(brush);
  if (value >= 1 && value <= static_cast<uintptr_t>(kSystemColorCount)) {
    color = kSystemColors[value - 1];
  } else {
    auto* found = static_cast<CBrush*>(Lookup(brush, ObjectKind::Brush));
    if (!found)
      return 0;
    if (found->hollow)
      return 1;
    color = found->color;
  }
  RECT target{rect->left + context->origin.x, rect->top + context->origin.y, rect->right + context->origin.x,
              rect->bottom + context->origin.y};
  target.left = std::max(target.left, context->clip.left);
  target.top = std::max(target.top, context->clip.top);
  target.right = std::min(target.right, context->clip.right);
  target.bottom = std::min(target.bottom, context->clip.bottom);
  if (target.left < target.right && target.top < target.bottom)
    context->surface->FillRect(target, CSurface::FromColorRef(color));
  return 1;
}

HDC CreateSurfaceDC(CSurface* surface, POINT origin, const RECT& clip) {
  if (!surface)
    return nullptr;
  auto* context = new CDeviceContext();
  context->surface = surface;
  context->origin = origin;
  context->clip = clip;
  return reinterpret_cast<HDC>(static_cast<HGDIOBJ__*>(Register(context)));
}

BOOL DeleteSurfaceDC(HDC dc) {
  CGdiObject* found = Lookup(dc, ObjectKind::DeviceContext);
  if (!found)
    return FALSE;
  {
    std::lock_guard<std::mutex> guard(ObjectsLock());
    LiveObjects().erase(static_cast<const void*>(dc));
  }
  delete found;
  return TRUE;
}
