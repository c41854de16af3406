#include "platform/com/DataObject.h"

#include <atomic>
#include <cstring>
#include <new>

#include "platform/Memory.h"

namespace {

constexpr size_t kHeaderSize = 20;

uint32_t Read32(const BYTE* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

void Write32(BYTE* at, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    at[i] = static_cast<BYTE>(value >> (8 * i));
}

class CFileDropDataObject final : public TComObject<IDataObject, IID_IDataObject> {
public:
  explicit CFileDropDataObject(std::vector<std::u16string> paths) : m_paths(std::move(paths)) {}

  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (format == nullptr || medium == nullptr)
      return E_INVALIDARG;
    medium->tymed = TYMED_NULL;
    medium->hGlobal = nullptr;
    medium->pUnkForRelease = nullptr;
    const HRESULT answer = QueryGetData(format);
    if (answer != S_OK)
      return answer;
    HGLOBAL block = MakeDropFilesBlock(m_paths);
    if (block == nullptr)
      return E_OUTOFMEMORY;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    return S_OK;
  }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC* format) override {
    if (format == nullptr)
      return E_INVALIDARG;
    if (format->cfFormat != CF_HDROP || format->dwAspect != DVASPECT_CONTENT)
      return DV_E_FORMATETC;
    if ((format->tymed & TYMED_HGLOBAL) == 0)
      return DV_E_TYMED;
    return S_OK;
  }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC* canonical) override {
    if (canonical != nullptr)
      canonical->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC** formats) override {
    if (formats != nullptr)
      *formats = nullptr;
    return E_NOTIMPL;
  }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA** advises) override {
    if (advises != nullptr)
      *advises = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
  }

private:
  ~CFileDropDataObject() = default;

  std::vector<std::u16string> m_paths;
};

}  // namespace

void ReleaseStgMedium(STGMEDIUM* medium) {
  if (medium == nullptr)
    return;
  if (medium->pUnkForRelease != nullptr)
    medium->pUnkForRelease->Release();
  else if (medium->tymed == TYMED_HGLOBAL && medium->hGlobal != nullptr)
    LocalFree(medium->hGlobal);
  medium->tymed = TYMED_NULL;
  medium->hGlobal = nullptr;
  medium->pUnkForRelease = nullptr;
}

HGLOBAL MakeDropFilesBlock(const std::vector<std::u16string>& paths) {
  size_t units = 1;
  for (const std::u16string& path : paths) {
    if (path.empty() || path.find(u'\0') != std::u16string::npos)
      return nullptr;
    units += path.size() + 1;
  }
  const size_t size = kHeaderSize + units * 2;
  auto* block = static_cast<BYTE*>(LocalAlloc(LPTR, size));
  if (block == nullptr)
    return nullptr;
  Write32(block, static_cast<uint32_t>(kHeaderSize));
  Write32(block + 16, 1);  // wide names
  size_t at = kHeaderSize;
  for (const std::u16string& path : paths) {
    for (const char16_t unit : path) {
      block[at] = static_cast<BYTE>(unit);
      block[at + 1] = static_cast<BYTE>(unit >> 8);
      at += 2;
    }
    at += 2;  // the name's NUL (the block starts zeroed)
  }
  return block;
}

HRESULT ReadDroppedFileName(const BYTE* block, size_t size, UINT index, std::u16string& name) {
  name.clear();
  if (block == nullptr || size < kHeaderSize)
    return STG_E_INVALIDPARAMETER;
  const size_t offset = Read32(block);
  const bool wide = Read32(block + 16) != 0;
  if (offset < kHeaderSize || offset >= size)
    return STG_E_INVALIDPARAMETER;
  const size_t unitSize = wide ? 2 : 1;
  size_t at = offset;
  try {
    for (UINT current = 0;; ++current) {
      std::u16string text;
      for (;;) {
        if (size - at < unitSize)
          return STG_E_INVALIDPARAMETER;
        const char16_t unit = wide ? static_cast<char16_t>(block[at] | block[at + 1] << 8) : block[at];
        at += unitSize;
        if (unit == 0)
          break;
        text.push_back(unit);
      }
      if (text.empty())
        return STG_E_INVALIDPARAMETER;  // the list ended before `index`
      if (current == index) {
        name = std::move(text);
        return S_OK;
      }
    }
  } catch (const std::bad_alloc&) {
    name.clear();
    return E_OUTOFMEMORY;
  }
}

HRESULT CreateFileDropDataObject(const std::vector<std::u16string>& paths, IDataObject** object) {
  if (object == nullptr)
    return E_POINTER;
  *object = nullptr;
  for (const std::u16string& path : paths) {
    if (path.empty() || path.find(u'\0') != std::u16string::npos)
      return E_INVALIDARG;
  }
  try {
    *object = new CFileDropDataObject(paths);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}
