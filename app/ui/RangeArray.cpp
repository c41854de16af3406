#include "app/ui/RangeArray.h"

#include <cstring>

#include "platform/Heap.h"

namespace {

constexpr uint64_t kMaxBytes = 0xFFFFFFFFu;

TextRange* Allocate(int32_t count) {
  return static_cast<TextRange*>(HeapAlloc(GetProcessHeap(), 0, static_cast<SIZE_T>(count) * sizeof(TextRange)));
}

void Zero(TextRange* from, int32_t count) {
  if (count > 0)
    std::memset(from, 0, static_cast<size_t>(count) * sizeof(TextRange));
}

bool Fits(int64_t count) { return count >= 0 && static_cast<uint64_t>(count) * sizeof(TextRange) <= kMaxBytes; }

}  // namespace

CRangeArray::~CRangeArray() {
  if (m_elements != nullptr)
    HeapFree(GetProcessHeap(), 0, m_elements);
}

bool CRangeArray::SetSize(int32_t size, int32_t growStep) {
  if (size < 0 || !Fits(size))
    return false;
  if (growStep != -1)
    m_growStep = growStep;
  if (size == 0) {
    if (m_elements != nullptr)
      HeapFree(GetProcessHeap(), 0, m_elements);
    m_elements = nullptr;
    m_size = m_capacity = 0;
    return true;
  }
  if (m_elements == nullptr) {
    TextRange* block = Allocate(size);
    if (block == nullptr)
      return false;
    Zero(block, size);
    m_elements = block;
    m_size = m_capacity = size;
    return true;
  }
  if (size > m_capacity) {
    int32_t step = m_growStep;
    if (step == 0) {
      step = m_size / 8;
      step = step < 4 ? 4 : (step > 1024 ? 1024 : step);
    }
    const int64_t grown = static_cast<int64_t>(m_capacity) + step;
    const int64_t capacity = size < grown ? grown : size;
    if (!Fits(capacity) || capacity > INT32_MAX)
      return false;
    TextRange* block = Allocate(static_cast<int32_t>(capacity));
    if (block == nullptr)
      return false;
    std::memcpy(block, m_elements, static_cast<size_t>(m_size) * sizeof(TextRange));
    Zero(block + m_size, size - m_size);
    HeapFree(GetProcessHeap(), 0, m_elements);
    m_elements = block;
    m_capacity = static_cast<int32_t>(capacity);
    m_size = size;
    return true;
  }
  if (size > m_size)
    Zero(m_elements + m_size, size - m_size);
  m_size = size;
  return true;
}

bool CRangeArray::SetAtGrow(int32_t index, int32_t start, int32_t end) {
  if (index < 0)
    return false;
  if (index >= m_size && !SetSize(index + 1))
    return false;
  m_elements[index] = TextRange{start, end};
  return true;
}

bool CRangeArray::InsertAt(int32_t index, const TextRange& range, int32_t count) {
  if (index < 0 || count <= 0)
    return count == 0;
  if (index >= m_size) {
    if (!SetSize(index + count))
      return false;
  } else {
    const int32_t old = m_size;
    if (static_cast<int64_t>(m_size) + count > INT32_MAX || !SetSize(m_size + count))
      return false;
    std::memmove(m_elements + index + count, m_elements + index,
                 static_cast<size_t>(old - index) * sizeof(TextRange));
  }
  for (int32_t i = 0; i < count; ++i)
    m_elements[index + i] = range;
  return true;
}

bool CRangeArray::InsertAt(int32_t index, const CRangeArray& other) {
  if (other.m_size == 0)
    return true;
  // The other array may be this one: its elements are copied first.
  const int32_t count = other.m_size;
  TextRange* copy = Allocate(count);
  if (copy == nullptr)
    return false;
  std::memcpy(copy, other.m_elements, static_cast<size_t>(count) * sizeof(TextRange));
  const bool grown = InsertAt(index, copy[0], count);
  if (grown)
    std::memcpy(m_elements + index, copy, static_cast<size_t>(count) * sizeof(TextRange));
  HeapFree(GetProcessHeap(), 0, copy);
  return grown;
}

void CRangeArray::RemoveAt(int32_t index, int32_t count) {
  if (index < 0 || count <= 0 || index >= m_size)
    return;
  if (count > m_size - index)
    count = m_size - index;
  std::memmove(m_elements + index, m_elements + index + count,
               static_cast<size_t>(m_size - index - count) * sizeof(TextRange));
  m_size -= count;
}

int32_t CRangeArray::Append(const CRangeArray& other) {
  const int32_t old = m_size;
  return InsertAt(m_size, other) ? old : -1;
}

bool CRangeArray::Copy(const CRangeArray& other) {
  if (&other == this)
    return true;
  if (!SetSize(other.m_size))
    return false;
  if (other.m_size > 0)
    std::memcpy(m_elements, other.m_elements, static_cast<size_t>(other.m_size) * sizeof(TextRange));
  return true;
}

bool CRangeArray::FreeExtra() {
  if (m_size == m_capacity)
    return true;
  if (m_size == 0) {
    HeapFree(GetProcessHeap(), 0, m_elements);
    m_elements = nullptr;
    m_capacity = 0;
    return true;
  }
  TextRange* block = Allocate(m_size);
  if (block == nullptr)
    return false;
  std::memcpy(block, m_elements, static_cast<size_t>(m_size) * sizeof(TextRange));
  HeapFree(GetProcessHeap(), 0, m_elements);
  m_elements = block;
  m_capacity = m_size;
  return true;
}

int32_t CRangeArray::Add(const TextRange& range) {
  const int32_t index = m_size;
  return SetAtGrow(index, range.start, range.end) ? index : -1;
}
