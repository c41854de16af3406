#include "platform/Resource.h"

#include "platform/Error.h"
#include "platform/Module.h"

#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace {

uint16_t Le16(const BYTE* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const BYTE* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Reads a type or a name at offset; false when it does not fit.
bool ReadIdOrName(const BYTE* blob, size_t size, size_t& offset, bool& isId, WORD& id,
                  const WCHAR*& name, WORD& length) {
  if (size - offset < 2)
    return false;
  const uint16_t tag = Le16(blob + offset);
  offset += 2;
  if (tag == 0) {
    if (size - offset < 2)
      return false;
    isId = true;
    id = Le16(blob + offset);
    name = nullptr;
    length = 0;
    offset += 2;
    return true;
  }
  if (tag > 255 || size - offset < 2u * tag)
    return false;
  isId = false;
  id = 0;
  name = reinterpret_cast<const WCHAR*>(blob + offset);
  length = tag;
  offset += 2u * tag;
  return true;
}

size_t Padded(size_t offset) { return (offset + 3) & ~static_cast<size_t>(3); }

WCHAR Upper(WCHAR c) { return c >= u'a' && c <= u'z' ? static_cast<WCHAR>(c - 32) : c; }

// Whether a resource's type or name is the one asked for.
bool Matches(bool isId, WORD id, const WCHAR* name, WORD length, LPCWSTR asked) {
  if (IS_INTRESOURCE(asked))
    return isId && id == static_cast<WORD>(reinterpret_cast<uintptr_t>(asked));
  // A text such as "#12" stands for the number.
  if (asked[0] == u'#') {
    uint32_t value = 0;
    size_t i = 1;
    for (; asked[i] >= u'0' && asked[i] <= u'9'; ++i) {
      value = value * 10 + static_cast<uint32_t>(asked[i] - u'0');
      if (value > 0xFFFF)
        return false;
    }
    return i > 1 && asked[i] == 0 && isId && id == value;
  }
  if (isId)
    return false;
  size_t i = 0;
  for (; i < length; ++i) {
    if (asked[i] == 0 || Upper(asked[i]) != name[i])
      return false;
  }
  return asked[i] == 0;
}

struct SRegisteredBlob {
  const BYTE* blob;
  std::vector<SResourceEntry> entries;
  HMODULE module;
};

std::mutex& BlobsLock() {
  static std::mutex lock;
  return lock;
}
std::vector<SRegisteredBlob>& Blobs() {
  static std::vector<SRegisteredBlob> blobs;
  return blobs;
}

}  // namespace

bool ParseResourceBlob(const BYTE* blob, size_t size, uint32_t& count, SResourceEntry* entries) {
  count = 0;
  if (blob == nullptr || size < 8 || std::memcmp(blob, "KRS1", 4) != 0)
    return false;
  const uint32_t declared = Le32(blob + 4);
  // Every resource takes at least 16 bytes.
  if (declared > (size - 8) / 16)
    return false;
  size_t offset = 8;
  for (uint32_t i = 0; i < declared; ++i) {
    SResourceEntry entry{};
    if (!ReadIdOrName(blob, size, offset, entry.typeIsId, entry.typeId, entry.typeName,
                      entry.typeLength) ||
        !ReadIdOrName(blob, size, offset, entry.nameIsId, entry.nameId, entry.nameName,
                      entry.nameLength))
      return false;
    if (size - offset < 6)
      return false;
    entry.language = Le16(blob + offset);
    entry.size = Le32(blob + offset + 2);
    offset = Padded(offset + 6);
    if (offset > size || size - offset < entry.size)
      return false;
    entry.data = blob + offset;
    offset = Padded(offset + entry.size);
    if (offset > size)
      return false;
    if (entries != nullptr)
      entries[i] = entry;
  }
  if (offset != size)
    return false;
  count = declared;
  return true;
}

CResourceBlobRegistration::CResourceBlobRegistration(const BYTE* blob, size_t size) : m_blob(blob) {
  uint32_t count = 0;
  if (!ParseResourceBlob(blob, size, count, nullptr))
    return;
  SRegisteredBlob registered{blob, {}, nullptr};
  try {
    registered.entries.resize(count);
  } catch (const std::bad_alloc&) {
    return;
  }
  ParseResourceBlob(blob, size, count, registered.entries.data());
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(blob), &registered.module);
  std::lock_guard<std::mutex> guard(BlobsLock());
  try {
    Blobs().push_back(std::move(registered));
  } catch (const std::bad_alloc&) {
  }
}

CResourceBlobRegistration::~CResourceBlobRegistration() {
  std::lock_guard<std::mutex> guard(BlobsLock());
  auto& blobs = Blobs();
  for (size_t i = 0; i < blobs.size(); ++i) {
    if (blobs[i].blob == m_blob) {
      blobs.erase(blobs.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
  if (name == nullptr || type == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  bool typeSeen = false;
  std::lock_guard<std::mutex> guard(BlobsLock());
  for (const SRegisteredBlob& blob : Blobs()) {
    if (blob.module != module)
      continue;
    for (const SResourceEntry& entry : blob.entries) {
      if (!Matches(entry.typeIsId, entry.typeId, entry.typeName, entry.typeLength, type))
        continue;
      typeSeen = true;
      if (Matches(entry.nameIsId, entry.nameId, entry.nameName, entry.nameLength, name))
        return reinterpret_cast<HRSRC>(const_cast<SResourceEntry*>(&entry));
    }
  }
  SetLastError(typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
  return nullptr;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  if (resource == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return const_cast<BYTE*>(reinterpret_cast<const SResourceEntry*>(resource)->data);
}

LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE, HRSRC resource) {
  if (resource == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return reinterpret_cast<const SResourceEntry*>(resource)->size;
}

int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int max) {
  if (buffer == nullptr || max < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (max > 0)
    buffer[0] = 0;
  HRSRC block = FindResourceW(module, MAKEINTRESOURCEW(static_cast<WORD>((id >> 4) + 1)), RT_STRING);
  if (block == nullptr)
    return 0;
  const auto* entry = reinterpret_cast<const SResourceEntry*>(block);
  const BYTE* p = entry->data;
  const BYTE* end = p + entry->size;
  for (UINT i = 0; i < 16; ++i) {
    if (end - p < 2)
      return 0;
    const uint16_t length = Le16(p);
    p += 2;
    if (static_cast<size_t>(end - p) < 2u * length)
      return 0;
    if (i == (id & 15)) {
      if (length == 0) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
      }
      const auto* text = reinterpret_cast<const WCHAR*>(p);
      if (max == 0) {
        *reinterpret_cast<const WCHAR**>(buffer) = text;
        return length;
      }
      const int copied = length < max - 1 ? length : max - 1;
      std::memcpy(buffer, text, 2u * static_cast<size_t>(copied));
      buffer[copied] = 0;
      return copied;
    }
    p += 2u * length;
  }
  return 0;
}

size_t ResourceBytesFrom(const void* address) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(address);
  std::lock_guard<std::mutex> guard(BlobsLock());
  for (const SRegisteredBlob& blob : Blobs())
    for (const SResourceEntry& entry : blob.entries) {
      const uintptr_t start = reinterpret_cast<uintptr_t>(entry.data);
      if (at >= start && at - start < entry.size)
        return entry.size - (at - start);
    }
  return 0;
}
