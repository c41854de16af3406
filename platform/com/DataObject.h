// IDataObject, the data a host hands to an extension (the files selected
// in a file list), and the DROPFILES block of the format CF_HDROP: a
// header whose first field is the byte offset of a list of names, each
// ended by a NUL, the list ended by one more NUL.
#pragma once

#include <string>
#include <vector>

#include "platform/Types.h"
#include "platform/com/Com.h"
#include "platform/user/Clipboard.h"

using CLIPFORMAT = WORD;
struct DVTARGETDEVICE;
class IEnumFORMATETC;
class IAdviseSink;
class IEnumSTATDATA;

inline constexpr DWORD DVASPECT_CONTENT = 1;
inline constexpr DWORD TYMED_NULL = 0;
inline constexpr DWORD TYMED_HGLOBAL = 1;

struct FORMATETC {
  CLIPFORMAT cfFormat;
  DVTARGETDEVICE* ptd;
  DWORD dwAspect;
  LONG lindex;
  DWORD tymed;
};

// The medium of one piece of data. A TYMED_HGLOBAL medium's block comes
// from LocalAlloc (platform/Memory.h); with pUnkForRelease null the
// receiver frees it (ReleaseStgMedium or LocalFree).
struct STGMEDIUM {
  DWORD tymed;
  HGLOBAL hGlobal;
  IUnknown* pUnkForRelease;
};

inline constexpr IID IID_IDataObject = {0x0000010E, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

class IDataObject : public IUnknown {
public:
  virtual HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) = 0;
  virtual HRESULT GetDataHere(FORMATETC* format, STGMEDIUM* medium) = 0;
  virtual HRESULT QueryGetData(FORMATETC* format) = 0;
  virtual HRESULT GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical) = 0;
  virtual HRESULT SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) = 0;
  virtual HRESULT EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) = 0;
  virtual HRESULT DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) = 0;
  virtual HRESULT DUnadvise(DWORD connection) = 0;
  virtual HRESULT EnumDAdvise(IEnumSTATDATA** advises) = 0;

protected:
  ~IDataObject() = default;
};

// Frees the medium's block (or lets its pUnkForRelease go) and empties it.
void ReleaseStgMedium(STGMEDIUM* medium);

// The header of a CF_HDROP block (20 bytes); fWide non-zero: the names
// are UTF-16, otherwise one byte a character.
struct DROPFILES {
  DWORD pFiles;
  POINT pt;
  BOOL fNC;
  BOOL fWide;
};

// A CF_HDROP block (LocalAlloc) holding the paths in UTF-16; null when
// memory is refused or a path is empty or holds a NUL.
HGLOBAL MakeDropFilesBlock(const std::vector<std::u16string>& paths);

// The name `index` (0: the first) of a CF_HDROP block of `size` bytes.
// STG_E_INVALIDPARAMETER when the header does not fit, the list's offset
// lies inside the header or past the block, a name runs past the block
// without its NUL, or the list has no name `index`; E_OUTOFMEMORY when
// memory is refused. `name` is empty on failure.
HRESULT ReadDroppedFileName(const BYTE* block, size_t size, UINT index, std::u16string& name);

// A data object that holds only CF_HDROP of the paths (DVASPECT_CONTENT,
// TYMED_HGLOBAL, any index): GetData hands out a new block each time, for
// the receiver to free. E_OUTOFMEMORY, E_POINTER or E_INVALIDARG (a path as
// MakeDropFilesBlock refuses) with *object null.
HRESULT CreateFileDropDataObject(const std::vector<std::u16string>& paths, IDataObject** object);
