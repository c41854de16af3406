// The result words of the component layer (HRESULT): a failure has the top
// bit set; the codes below are the system's own values.
#pragma once

#include "platform/Types.h"

constexpr bool SUCCEEDED(HRESULT result) { return result >= 0; }
constexpr bool FAILED(HRESULT result) { return result < 0; }
constexpr HRESULT MakeFailure(DWORD code) { return static_cast<HRESULT>(code); }
// A system error word (platform/Error.h) as a result word.
constexpr HRESULT HRESULT_FROM_WIN32(DWORD error) {
  return error == 0 ? 0 : static_cast<HRESULT>((error & 0xFFFFu) | 0x80070000u);
}

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT NOERROR = 0;
inline constexpr HRESULT E_NOTIMPL = MakeFailure(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = MakeFailure(0x80004002u);
inline constexpr HRESULT E_POINTER = MakeFailure(0x80004003u);
inline constexpr HRESULT E_ABORT = MakeFailure(0x80004004u);
inline constexpr HRESULT E_FAIL = MakeFailure(0x80004005u);
inline constexpr HRESULT E_UNEXPECTED = MakeFailure(0x8000FFFFu);
inline constexpr HRESULT E_ACCESSDENIED = MakeFailure(0x80070005u);
inline constexpr HRESULT E_OUTOFMEMORY = MakeFailure(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = MakeFailure(0x80070057u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = MakeFailure(0x80040110u);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = MakeFailure(0x80040111u);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = MakeFailure(0x80040154u);
inline constexpr HRESULT CO_E_NOTINITIALIZED = MakeFailure(0x800401F0u);
inline constexpr HRESULT CO_E_CLASSSTRING = MakeFailure(0x800401F3u);
inline constexpr HRESULT CO_E_DLLNOTFOUND = MakeFailure(0x800401F8u);
inline constexpr HRESULT CO_E_ERRORINDLL = MakeFailure(0x800401F9u);
inline constexpr HRESULT CO_E_OBJNOTREG = MakeFailure(0x800401FBu);
inline constexpr HRESULT RPC_E_CHANGED_MODE = MakeFailure(0x80010106u);
inline constexpr HRESULT TYPE_E_INVALIDSTATE = MakeFailure(0x8002802Fu);
inline constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = MakeFailure(0x8002802Bu);
inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = MakeFailure(0x80020001u);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = MakeFailure(0x80020003u);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = MakeFailure(0x80020006u);
inline constexpr HRESULT DISP_E_BADINDEX = MakeFailure(0x8002000Bu);
inline constexpr HRESULT DV_E_FORMATETC = MakeFailure(0x80040064u);
inline constexpr HRESULT DV_E_TYMED = MakeFailure(0x80040069u);
inline constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = MakeFailure(0x80040003u);
inline constexpr HRESULT STG_E_INVALIDPARAMETER = MakeFailure(0x80030057u);
