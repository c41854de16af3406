// IDispatch: the late-bound calls of an object, described by the type
// information of its type library (platform/com/TypeLibrary.h). The
// argument and result records are left opaque: no caller of this layer
// passes them yet, and an object without methods of its own refuses every
// name and member.
#pragma once

#include "platform/Types.h"
#include "platform/com/Com.h"
#include "platform/com/TypeLibrary.h"

using DISPID = LONG;
using LCID = DWORD;
struct DISPPARAMS;
struct VARIANT;
struct EXCEPINFO;

inline constexpr DISPID DISPID_UNKNOWN = -1;

inline constexpr IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

class IDispatch : public IUnknown {
public:
  virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
  virtual HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) = 0;
  virtual HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) = 0;
  virtual HRESULT Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                         VARIANT* result, EXCEPINFO* exception, UINT* argumentError) = 0;

protected:
  ~IDispatch() = default;
};
