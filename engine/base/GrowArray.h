// The engine's growable array: elements held by value in one block, an error
// word instead of exceptions, and a default element that answers reads past
// the end.
//
// Growth: when the slot an operation needs is not below the capacity, the
// block is replaced by one of that slot number plus 5 elements, so appending
// gives capacities 6, 11, 16, ... and one slot past the count is always spare.
//
// Failure: when a block cannot be allocated the error word (and the owner's
// external error word, when one is set) becomes kerr::kOutOfMemory and the
// array is emptied. While the error word is set the array refuses to grow, so
// Append, InsertAt and SetAt store nothing until the owner clears the word or
// clears the array: an emptied array has nothing missing and starts clean.
//
// Slots at or above the count always hold default elements.
#pragma once

#include <cstdint>
#include <functional>
#include <new>
#include <utility>

#include "engine/base/EngineAlloc.h"
#include "engine/base/Errors.h"

// T needs a default constructor (its "empty" state), copy construction,
// assignment and a destructor, none of which may fail.
template <typename T>
class CGrowArray : public CEngineObject {
public:
  // An all-zero header: no storage, no error, no external error word.
  CGrowArray() = default;
  // Copies the elements and then other's error word; keeps other's external
  // error word.
  CGrowArray(const CGrowArray& other);
  ~CGrowArray() { Clear(); }

  // Destroys every element and frees the block, and clears the error word,
  // so that a list used again after a failure can grow. The external error
  // word (the owner's) stays as it is.
  void Clear();

  // Copies the elements and other's error word; the external error word of
  // this array stays. A copy that runs out of memory is left empty with 3000.
  CGrowArray& operator=(const CGrowArray& other);

  // A copy on the heap (release it with DeleteObject) with no external error
  // word; null when its storage cannot be had.
  [[nodiscard]] CGrowArray* Clone() const;

  // result = first's elements followed by second's. Any of the three may be
  // the same array.
  static void Concat(const CGrowArray& first, const CGrowArray& second, CGrowArray& result);

  // Each answers whether the element was stored.
  bool Append(const T& element);
  // Append for lists that grow without knowing their final count (readers
  // of outside data among them): a full block grows by half its capacity
  // besides the usual 5 slots, so n appends copy O(n) elements, not O(n^2).
  bool AppendGrowing(const T& element);
  // An index past the count inserts at the end.
  bool InsertAt(uint32_t index, const T& element);
  // Stores at index; the count becomes index + 1 when it was smaller.
  bool SetAt(uint32_t index, const T& element);

  // Removes the element at index; an index at or past the last element removes
  // the last one; an empty array stays as it is.
  void RemoveAt(uint32_t index);

  // The element at index, or the default element when index is at or past the
  // count. The default element is shared by all arrays of this type.
  const T& At(uint32_t index) const { return index < m_count ? m_data[index] : DefaultElement(); }
  // The element at index for changing in place. Past the count it answers a
  // scratch element reset to the default, whose changes are lost.
  T& ElementAt(uint32_t index);

  // Makes the block exactly n slots, keeping the first min(n, capacity)
  // elements; count and capacity both become n. Answers the error word is 0.
  bool SetSize(uint32_t n);

  // Ensures slot n exists (capacity above n). Answers whether the error word
  // is 0 afterwards.
  bool Reserve(uint32_t n);

  uint32_t GetCount() const { return m_count; }
  uint32_t GetCapacity() const { return m_capacity; }
  bool IsEmpty() const { return m_count == 0; }
  T* GetData() { return m_data; }
  const T* GetData() const { return m_data; }

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = kerr::kNone; }
  // A word of the owner that receives every out-of-memory error; may be null.
  void SetExternalError(int32_t* word) { m_externalError = word; }
  int32_t* GetExternalError() const { return m_externalError; }

  static const T& DefaultElement();

private:
  static T* AllocateBlock(uint32_t slots);
  static void FreeBlock(T* block, uint32_t slots);
  void Fail();
  // Replaces the block by one of `slots` slots that takes over the first
  // min(slots, capacity) elements; false, after Fail, when it cannot be had.
  bool Regrow(uint32_t slots);
  bool Holds(const T& element) const;
  void CopyElementsFrom(const CGrowArray& other);

  int32_t m_error = kerr::kNone;
  T* m_data = nullptr;
  uint32_t m_count = 0;
  uint32_t m_capacity = 0;
  int32_t* m_externalError = nullptr;
};

template <typename T>
const T& CGrowArray<T>::DefaultElement() {
  static const T element{};
  return element;
}

template <typename T>
T* CGrowArray<T>::AllocateBlock(uint32_t slots) {
  void* storage = EngineAllocBytes(static_cast<SIZE_T>(slots) * sizeof(T));
  if (storage == nullptr)
    return nullptr;
  T* block = static_cast<T*>(storage);
  for (uint32_t i = 0; i < slots; ++i)
    new (block + i) T();
  return block;
}

template <typename T>
void CGrowArray<T>::FreeBlock(T* block, uint32_t slots) {
  if (block == nullptr)
    return;
  for (uint32_t i = 0; i < slots; ++i)
    block[i].~T();
  EngineFreeBytes(block);
}

template <typename T>
void CGrowArray<T>::Fail() {
  Clear();
  m_error = kerr::kOutOfMemory;
  if (m_externalError != nullptr)
    *m_externalError = kerr::kOutOfMemory;
}

template <typename T>
bool CGrowArray<T>::Holds(const T& element) const {
  // std::less gives a total order even for pointers into different blocks.
  std::less<const T*> before;
  return m_data != nullptr && !before(&element, m_data) && before(&element, m_data + m_capacity);
}

template <typename T>
void CGrowArray<T>::Clear() {
  FreeBlock(m_data, m_capacity);
  m_data = nullptr;
  m_count = 0;
  m_capacity = 0;
  m_error = kerr::kNone;
}

template <typename T>
bool CGrowArray<T>::Reserve(uint32_t n) {
  if (m_data != nullptr && n < m_capacity)
    return true;
  if (m_error != kerr::kNone)
    return false;
  constexpr uint32_t kSpare = 5;
  if (n > UINT32_MAX - kSpare) {
    Fail();
    return false;
  }
  return Regrow(n + kSpare);
}

template <typename T>
bool CGrowArray<T>::Regrow(uint32_t slots) {
  T* block = AllocateBlock(slots);
  if (block == nullptr) {
    Fail();
    return false;
  }
  const uint32_t kept = slots < m_capacity ? slots : m_capacity;
  for (uint32_t i = 0; i < kept; ++i)
    block[i] = std::move(m_data[i]);
  FreeBlock(m_data, m_capacity);
  m_data = block;
  m_capacity = slots;
  return true;
}

template <typename T>
bool CGrowArray<T>::SetSize(uint32_t n) {
  if (n == 0) {
    Clear();
    return m_error == kerr::kNone;
  }
  if (!Regrow(n))
    return false;
  m_count = n;
  return m_error == kerr::kNone;
}

template <typename T>
void CGrowArray<T>::CopyElementsFrom(const CGrowArray& other) {
  // Slot count is reserved, as Append would, so a copy has the capacity
  // count + 5 of its own, even when the source is empty.
  if (!Reserve(other.m_count))
    return;
  for (uint32_t i = 0; i < other.m_count; ++i)
    m_data[i] = other.m_data[i];
  m_count = other.m_count;
}

template <typename T>
CGrowArray<T>::CGrowArray(const CGrowArray& other) : m_externalError(other.m_externalError) {
  CopyElementsFrom(other);
  if (m_error == kerr::kNone)
    m_error = other.m_error;
}

template <typename T>
CGrowArray<T>& CGrowArray<T>::operator=(const CGrowArray& other) {
  if (this == &other)
    return *this;
  // The error word is copied at the end; Clear drops a stale error of this
  // array, which must not stop the copy from growing.
  Clear();
  CopyElementsFrom(other);
  if (m_error == kerr::kNone)
    m_error = other.m_error;
  return *this;
}

template <typename T>
CGrowArray<T>* CGrowArray<T>::Clone() const {
  CGrowArray* copy = NewObject<CGrowArray>();
  if (copy == nullptr)
    return nullptr;
  copy->CopyElementsFrom(*this);
  if (copy->m_error != kerr::kNone) {
    DeleteObject(copy);
    return nullptr;
  }
  copy->m_error = m_error;
  return copy;
}

template <typename T>
void CGrowArray<T>::Concat(const CGrowArray& first, const CGrowArray& second, CGrowArray& result) {
  CGrowArray joined;
  for (uint32_t i = 0; i < first.m_count; ++i)
    joined.Append(first.m_data[i]);
  for (uint32_t i = 0; i < second.m_count; ++i)
    joined.Append(second.m_data[i]);
  if (joined.m_error != kerr::kNone) {
    result.Clear();
    result.Fail();
    return;
  }
  result = joined;
}

template <typename T>
bool CGrowArray<T>::Append(const T& element) {
  if (Holds(element)) {
    const T copy(element);
    return Append(copy);
  }
  if (!Reserve(m_count + 1))
    return false;
  m_data[m_count] = element;
  ++m_count;
  return true;
}

template <typename T>
bool CGrowArray<T>::AppendGrowing(const T& element) {
  if (Holds(element)) {
    const T copy(element);
    return AppendGrowing(copy);
  }
  if (m_count + 1 >= m_capacity && m_error == kerr::kNone) {
    const uint64_t wanted = static_cast<uint64_t>(m_count) + 1 + m_capacity / 2;
    if (wanted < UINT32_MAX - 5 && !Reserve(static_cast<uint32_t>(wanted)))
      return false;
  }
  return Append(element);
}

template <typename T>
bool CGrowArray<T>::InsertAt(uint32_t index, const T& element) {
  if (Holds(element)) {
    const T copy(element);
    return InsertAt(index, copy);
  }
  if (!Reserve(m_count + 1))
    return false;
  if (index > m_count)
    index = m_count;
  for (uint32_t i = m_count; i > index; --i)
    m_data[i] = m_data[i - 1];
  m_data[index] = element;
  ++m_count;
  return true;
}

template <typename T>
bool CGrowArray<T>::SetAt(uint32_t index, const T& element) {
  if (Holds(element)) {
    const T copy(element);
    return SetAt(index, copy);
  }
  if (!Reserve(index))
    return false;
  m_data[index] = element;
  if (m_count < index + 1)
    m_count = index + 1;
  return true;
}

template <typename T>
void CGrowArray<T>::RemoveAt(uint32_t index) {
  if (m_count == 0)
    return;
  for (uint32_t i = index; i + 1 < m_count; ++i)
    m_data[i] = m_data[i + 1];
  --m_count;
  // The vacated slot goes back to the default, so that a later SetAt past the
  // count finds default elements below its index.
  m_data[m_count] = DefaultElement();
}

template <typename T>
T& CGrowArray<T>::ElementAt(uint32_t index) {
  if (index < m_count)
    return m_data[index];
  static T scratch{};
  scratch = DefaultElement();
  return scratch;
}
