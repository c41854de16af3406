// The one lock of the library's entry points. Every exported function and
// every operation of the API object holds it for the whole call, so that
// any number of threads may call the library: the engine, its pools and
// the KV_ state are then used by one call at a time. A call made from
// inside a call on the same thread (KV_Init making its object, a progress
// callback that asks the object something) takes it again.
#pragma once

class CApiCallLock {
public:
  CApiCallLock();
  ~CApiCallLock();
  CApiCallLock(const CApiCallLock&) = delete;
  CApiCallLock& operator=(const CApiCallLock&) = delete;
};
