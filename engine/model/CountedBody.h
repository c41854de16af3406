// The reference counting that the copy-on-write handles share. A handle
// holds a pointer to its body; the body counts the handles in a public
// `int32_t m_refCount` and is made with NewObject.
#pragma once

#include "engine/base/EngineAlloc.h"

// Adds the reference of a new handle to the body (none for null).
template <class T>
void ShareBody(T* body) {
  if (body != nullptr)
    ++body->m_refCount;
}

// Empties the handle; the last reference deletes the body.
template <class T>
void DropBody(T*& body) {
  T* old = body;
  body = nullptr;
  if (old != nullptr && --old->m_refCount == 0)
    DeleteObject(old);
}

// Points the handle at `other`. The new reference is taken first: dropping
// the old body may free the handle that `other` came from, so a handle
// copies its own fields from that handle before this call.
template <class T>
void AssignBody(T*& body, T* other) {
  if (body == other)
    return;
  ShareBody(other);
  DropBody(body);
  body = other;
}

// Gives the handle a body of its own: a new `Fresh` when it is empty, a
// Clone of the body when that is shared. False, and an empty handle, when
// the body cannot be made.
template <class Fresh, class T>
bool UnshareBody(T*& body) {
  if (body != nullptr && body->m_refCount < 2)
    return true;
  T* own = body != nullptr ? body->Clone() : NewObject<Fresh>();
  DropBody(body);
  if (own == nullptr)
    return false;
  own->m_refCount = 1;
  body = own;
  return true;
}
