// The table of live drawing objects. Every pen, brush, font, bitmap, region
// and device context is a CGdiObject registered here; a handle is the
// object's address, and every call checks it against the table, so a stale
// handle or one of the wrong kind answers failure instead of touching freed
// memory.
#pragma once

#include "platform/Types.h"

// Object types (GetObjectType).
inline constexpr DWORD OBJ_PEN = 1;
inline constexpr DWORD OBJ_BRUSH = 2;
inline constexpr DWORD OBJ_DC = 3;
inline constexpr DWORD OBJ_FONT = 6;
inline constexpr DWORD OBJ_BITMAP = 7;
inline constexpr DWORD OBJ_REGION = 8;
inline constexpr DWORD OBJ_MEMDC = 10;

enum class EGdiKind { Pen, Brush, Font, Bitmap, Region, DeviceContext };

class CGdiObject {
public:
  explicit CGdiObject(EGdiKind kind) : m_kind(kind) {}
  virtual ~CGdiObject() = default;
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  EGdiKind Kind() const { return m_kind; }
  // Stock objects live for the process and are never deleted.
  bool IsStock() const { return m_stock; }
  void MakeStock() { m_stock = true; }
  // How many device-context states (current or saved) hold the object.
  int Selections() const { return m_selections; }
  void AddSelection() { ++m_selections; }
  void RemoveSelection() { --m_selections; }
  // Copies the object's description (LOGPEN, LOGBRUSH, LOGFONTW, BITMAP)
  // into buffer; answers the bytes written, or the size wanted when buffer
  // is null, or 0 when size is too small.
  virtual int Describe(int size, void* buffer) const;

private:
  EGdiKind m_kind;
  bool m_stock = false;
  int m_selections = 0;
};

namespace gdi {

// Enters the object in the table and answers it.
template <class T> T* Register(T* object);
void RegisterObject(CGdiObject* object);
// Takes the object out of the table (it is then the caller's to delete).
void UnregisterObject(CGdiObject* object);
// The live object behind a handle, or null.
CGdiObject* FindObject(const void* handle);
// The live object of that kind behind a handle, or null.
template <class T> T* Find(const void* handle, EGdiKind kind) {
  CGdiObject* object = FindObject(handle);
  return object && object->Kind() == kind ? static_cast<T*>(object) : nullptr;
}
template <class H> H HandleOf(const CGdiObject* object) {
  return reinterpret_cast<H>(const_cast<CGdiObject*>(object));
}
// How many objects are live (stock ones included): lets a test see that
// what it made was released.
size_t LiveObjectCount();

template <class T> T* Register(T* object) {
  RegisterObject(object);
  return object;
}

}  // namespace gdi

// Refused (FALSE) for a stock object, a stale handle, a device context, or
// an object that is selected into a device context.
BOOL DeleteObject(HGDIOBJ object);
// The description of a pen, brush, font or bitmap (see CGdiObject::Describe).
int GetObjectW(HGDIOBJ object, int size, void* buffer);
// OBJ_ value, or 0 for a handle that names no object.
DWORD GetObjectType(HGDIOBJ object);
