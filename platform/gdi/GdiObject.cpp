#include "platform/gdi/GdiObject.h"

#include <mutex>
#include <unordered_set>

#include "platform/Error.h"

namespace {

std::mutex& TableLock() {
  static std::mutex lock;
  return lock;
}
std::unordered_set<const void*>& LiveObjects() {
  static std::unordered_set<const void*> objects;
  return objects;
}

}  // namespace

int CGdiObject::Describe(int, void*) const { return 0; }

namespace gdi {

void RegisterObject(CGdiObject* object) {
  std::lock_guard<std::mutex> guard(TableLock());
  LiveObjects().insert(object);
}

void UnregisterObject(CGdiObject* object) {
  std::lock_guard<std::mutex> guard(TableLock());
  LiveObjects().erase(object);
}

CGdiObject* FindObject(const void* handle) {
  if (!handle)
    return nullptr;
  std::lock_guard<std::mutex> guard(TableLock());
  if (!LiveObjects().count(handle))
    return nullptr;
  return static_cast<CGdiObject*>(const_cast<void*>(handle));
}

size_t LiveObjectCount() {
  std::lock_guard<std::mutex> guard(TableLock());
  return LiveObjects().size();
}

}  // namespace gdi

BOOL DeleteObject(HGDIOBJ handle) {
  CGdiObject* object = gdi::FindObject(handle);
  if (!object || object->Kind() == EGdiKind::DeviceContext) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // A stock object answers success and stays, as on the device.
  if (object->IsStock())
    return TRUE;
  if (object->Selections() > 0)
    return FALSE;
  gdi::UnregisterObject(object);
  delete object;
  return TRUE;
}

int GetObjectW(HGDIOBJ handle, int size, void* buffer) {
  CGdiObject* object = gdi::FindObject(handle);
  if (!object || object->Kind() == EGdiKind::DeviceContext || object->Kind() == EGdiKind::Region) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (size < 0)
    return 0;
  return object->Describe(size, buffer);
}

DWORD GetObjectType(HGDIOBJ handle) {
  CGdiObject* object = gdi::FindObject(handle);
  if (!object)
    return 0;
  switch (object->Kind()) {
  case EGdiKind::Pen: return OBJ_PEN;
  case EGdiKind::Brush: return OBJ_BRUSH;
  case EGdiKind::Font: return OBJ_FONT;
  case EGdiKind::Bitmap: return OBJ_BITMAP;
  case EGdiKind::Region: return OBJ_REGION;
  case EGdiKind::DeviceContext: return OBJ_DC;
  }
  return 0;
}
