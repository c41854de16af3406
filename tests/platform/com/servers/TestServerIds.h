// The ids of the test server's class, interface and type library.
#pragma once

#include "platform/com/Com.h"

inline constexpr CLSID CLSID_TestObject = {
    0x8E2C2A10, 0x5B1D, 0x4C8A, {0x9F, 0x31, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}};
inline constexpr IID IID_ITestValue = {
    0x8E2C2A11, 0x5B1D, 0x4C8A, {0x9F, 0x31, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}};
inline constexpr GUID LIBID_TestServer = {
    0x8E2C2A12, 0x5B1D, 0x4C8A, {0x9F, 0x31, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}};

class ITestValue : public IUnknown {
public:
  virtual HRESULT GetValue(LONG* value) = 0;

protected:
  ~ITestValue() = default;
};

// Objects and server locks alive (an export of the server).
using TestServerLiveCountFunction = LONG (*)();
