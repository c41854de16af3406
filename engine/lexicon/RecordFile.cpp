#include "engine/lexicon/RecordFile.h"

#include <cstddef>
#include <cstring>

#include "engine/base/EngineAlloc.h"
#include "engine/base/Errors.h"
#include "platform/Isam.h"

int32_t StartIsamInstance() {
  return IsamStartInstance(30, 1000, 4) == ISAM_OK ? 0 : krf::kStoreNotStarted;
}

int32_t IsamInstanceStatus = StartIsamInstance();

namespace {

// Longest resource the header-field reading takes from the store.
constexpr uint32_t kHeaderReadSize = 4000;

CPoolString TextFromBytes(const uint8_t* bytes, uint32_t n) {
  CPoolString text;
  if (n == 0)
    return text;
  char* buffer = text.GetBuffer(n);
  if (buffer == nullptr)
    return text;
  std::memcpy(buffer, bytes, n);
  text.SetLength(n);
  return text;
}

// The key a text names: its first 40 characters.
CPoolString CutKey(const CPoolString& key) {
  if (key.GetLength() <= kRecordKeyLength)
    return key;
  CPoolString cut;
  key.Mid(cut, 0, kRecordKeyLength);
  return cut;
}

CPoolString Trimmed(const CPoolString& text) {
  CPoolString result = text;
  result.TrimLeft(' ');
  result.TrimRight(' ');
  return result;
}

// The part of a path after its last backslash or ':' (the whole text without
// either).
CPoolString FileNamePart(const CPoolString& path) {
  const char* text = path.GetText();
  uint32_t start = 0;
  for (uint32_t i = 0; i < path.GetLength(); ++i)
    if (text[i] == '\\' || text[i] == ':')
      start = i + 1;
  CPoolString part;
  path.Mid(part, start, kRestOfText);
  return part;
}

// A member name: the superfile name, "!" and the file-name part of the
// (upper-cased) file name.
CPoolString MemberName(const CPoolString& superfile, const CPoolString& fileName) {
  return superfile + "!" + FileNamePart(fileName);
}

void PutLong(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
  at[2] = static_cast<uint8_t>(value >> 16);
  at[3] = static_cast<uint8_t>(value >> 24);
}

// Writes the key of a header field's resource, {id, 0, name, NUL}; answers
// its length.
uint32_t PutResourceKey(const CHeaderField& field, uint8_t* bytes) {
  uint32_t n = field.name.GetLength();
  PutLong(bytes, field.id);
  PutLong(bytes + 4, 0);
  std::memcpy(bytes + 8, field.name.GetText(), n);
  bytes[8 + n] = 0;
  return 9 + n;
}

// The resource bytes of a header field: its key, value, NUL and one spare
// byte. Null when memory fails.
uint8_t* BuildResource(const CHeaderField& field, uint32_t& length) {
  uint32_t n = field.name.GetLength();
  uint32_t v = field.value.GetLength();
  length = 11 + n + v;
  auto* bytes = static_cast<uint8_t*>(EngineAllocBytes(length));
  if (bytes == nullptr)
    return nullptr;
  PutResourceKey(field, bytes);
  std::memcpy(bytes + 9 + n, field.value.GetText(), v);
  bytes[9 + n + v] = 0;
  bytes[10 + n + v] = 0;
  return bytes;
}

// ---- Store results to error words ----
//
// One table per operation, of the results platform/Isam.h gives; a result
// that a table does not list becomes the operation's fallback word, which
// for most operations is the result + krf::kStoreResultBase.

struct SResultWord {
  int32_t result;
  int32_t word;
};

template <std::size_t N>
int32_t WordOf(const SResultWord (&table)[N], int32_t result, int32_t fallback) {
  for (const SResultWord& row : table)
    if (row.result == result)
      return row.word;
  return fallback;
}

int32_t Unlisted(int32_t result) {
  return krf::kStoreResultBase + result;
}

constexpr SResultWord kOpenWords[] = {
    {ISAM_OK, kerr::kNone},
    {ISAM_NO_FILE, krf::kFileAbsent},
    {ISAM_BAD_FILE, krf::kOpenBadFile},
    {ISAM_ACCESS_DENIED, krf::kOpenDenied},
    {ISAM_WRONG_KIND, krf::kOpenWrongKind},
    {ISAM_NUMBER_IN_USE, krf::kOpenWrongKind},
};

constexpr SResultWord kCreateWords[] = {
    {ISAM_OK, kerr::kNone},
    {ISAM_CANNOT_CREATE, krf::kCreateFailed},
    {ISAM_FILE_EXISTS, krf::kCreateExists},
    {ISAM_WRONG_KIND, krf::kCreateWrongKind},
    {ISAM_NUMBER_IN_USE, krf::kCreateWrongKind},
};

// Writing a header field; an update of a field the file lacks is listed
// apart.
constexpr SResultWord kHeaderWriteWords[] = {
    {ISAM_BAD_RESOURCE, krf::kHeaderBadResource},
    {ISAM_WRITE_FAILED, krf::kWriteFailed},
    {ISAM_STORE_FULL, krf::kOpenDenied},
    {ISAM_RESOURCE_EXISTS, krf::kHeaderRefused},
};

// Reading a header field, after success and an absent field.
constexpr SResultWord kHeaderReadWords[] = {
    {ISAM_BAD_RESOURCE, krf::kHeaderBadResource},
    {ISAM_NOT_OPEN, krf::kHeaderBadResource},
    {ISAM_LOCKED, krf::kHeaderMissing},
};

constexpr SResultWord kRecordLengthWords[] = {
    {ISAM_NO_RECORD, krf::kReadNoRecord},
    {ISAM_NOT_OPEN, krf::kReadNoRecord},
    // A stated length the file cannot hold is damage, found before any
    // buffer is sized by it.
    {ISAM_BAD_FILE, krf::kRecordDamaged},
};

constexpr SResultWord kReadWords[] = {
    {ISAM_NO_RECORD, krf::kReadNoRecord},
    {ISAM_BUFFER_TOO_SMALL, krf::kReadNoRecord},
    {ISAM_READ_FAILED, krf::kReadFailed},
    {ISAM_NOT_OPEN, krf::kReadBadFile},
};

constexpr SResultWord kLockWords[] = {
    {ISAM_NOT_LOCKED, krf::kLocked},
    {ISAM_LOCKED, krf::kLocked},
    {ISAM_NOT_OPEN, krf::kLockBusy},
    {ISAM_BUSY, krf::kLockBusy},
};

constexpr SResultWord kUnlockWords[] = {
    {ISAM_NOT_LOCKED, krf::kNotLocked},
    {ISAM_LOCKED, krf::kNotLocked},
    {ISAM_NOT_OPEN, krf::kLockBusy},
    {ISAM_BUSY, krf::kLockBusy},
};

// Storing a record; any other failure is krf::kStoreFailed.
constexpr SResultWord kStoreWords[] = {
    {ISAM_LOCKED, krf::kLocked},
    {ISAM_NOT_LOCKED, krf::kLocked},
    {ISAM_KEY_EXISTS, krf::kKeyExists},
    {ISAM_STORE_FULL, krf::kOpenDenied},
    {ISAM_WRITE_FAILED, krf::kWriteFailed},
};

// Deleting a record; any other failure is krf::kDeleteFailed.
constexpr SResultWord kDeleteWords[] = {
    {ISAM_LOCKED, krf::kLocked},      {ISAM_NOT_LOCKED, krf::kLocked},
    {ISAM_BUSY, krf::kLockBusy},      {ISAM_NO_RECORD, krf::kDeleteNoRecord},
    {ISAM_NO_KEY, krf::kDeleteNoKey},
};

// Error words of writing a header field; `updating` for an update of an
// existing one.
int32_t MapHeaderWriteError(int32_t result, bool updating) {
  if (updating && result == ISAM_NO_RESOURCE)
    return krf::kHeaderMissing;
  return WordOf(kHeaderWriteWords, result, Unlisted(result));
}

}  // namespace

// ---- CRecordFile ----

CRecordFile::CRecordFile(CRecordBuffer* buffer) : m_buffer(buffer) {}

CRecordFile::~CRecordFile() = default;

int32_t CRecordFile::Reserved23() {
  return 0;
}
int32_t CRecordFile::Reserved24() {
  return 0;
}
bool CRecordFile::IsReadOnly() {
  return m_readOnly != 0;
}
bool CRecordFile::UpdateHeaderField(CHeaderField) {
  return false;
}

CPoolString CRecordFile::GetHeaderField(uint32_t id) const {
  for (uint32_t i = 0; i < m_fields.GetCount(); ++i)
    if (m_fields.At(i).id == id)
      return m_fields.At(i).value;
  return CPoolString();
}

CPoolString CRecordFile::GetHeaderFieldByName(const CPoolString& name) const {
  for (uint32_t i = 0; i < m_fields.GetCount(); ++i)
    if (m_fields.At(i).name.Compare(name, kCompareExact) == kCompareEqual)
      return m_fields.At(i).value;
  return CPoolString();
}

// ---- CIsamRecordFile: opening and closing ----

CIsamRecordFile::CIsamRecordFile(CRecordBuffer* buffer, const CHeaderFieldList& fields)
    : CRecordFile(buffer) {
  m_fields = fields;
  if (m_fields.GetError() != 0)
    m_error = krf::kNoMemory;
}

CIsamRecordFile::CIsamRecordFile(const CPoolString& superfile, const CPoolString& dataName,
                                 const CPoolString& indexName, CRecordBuffer* buffer,
                                 const CHeaderFieldList& fields)
    : CIsamRecordFile(buffer, fields) {
  if (m_error != 0)
    return;
  CPoolString data = dataName.Upper();
  CPoolString index = indexName.Upper();
  m_name = FileNamePart(data);
  OpenByNames(superfile, data, index);
}

CIsamRecordFile::CIsamRecordFile(int32_t superfileNumber, const CPoolString& dataMember,
                                 const CPoolString& indexMember, CRecordBuffer* buffer,
                                 const CHeaderFieldList& fields)
    : CIsamRecordFile(buffer, fields) {
  m_superfile = superfileNumber;
  if (m_error != 0)
    return;
  CPoolString data = dataMember.Upper();
  m_name = data;
  bool dataOpened = false;
  OpenPair(data, indexMember.Upper(), dataOpened);
}

CIsamRecordFile::~CIsamRecordFile() {
  CloseAll();
}

void CIsamRecordFile::CloseAll() {
  if (m_index >= 0)
    IsamCloseFile(m_index);
  if (m_data >= 0)
    IsamCloseFile(m_data);
  // Only the record file that opened the superfile closes it; the store
  // keeps it open for members still open elsewhere.
  if (m_ownsSuperfile && m_superfile >= 0)
    IsamCloseFile(m_superfile);
  m_index = -1;
  m_data = -1;
  if (m_ownsSuperfile)
    m_superfile = -1;
  m_ownsSuperfile = false;
  m_open = 0;
  m_locked = 0;
}

int32_t CIsamRecordFile::MapOpenError(int32_t result) {
  return WordOf(kOpenWords, result, Unlisted(result));
}

int32_t CIsamRecordFile::MapCreateError(int32_t result) {
  return WordOf(kCreateWords, result, Unlisted(result));
}

int32_t CIsamRecordFile::SetOpenResult(int32_t result) {
  m_lastResult = result;
  m_error = MapOpenError(result);
  return result;
}

int32_t CIsamRecordFile::AllocateFileNumber() {
  int32_t number = IsamFreeFileNumber();
  if (number < 0)
    m_error = IsamLastError() == ISAM_FILE_TABLE_FULL ? krf::kFileTableFull : krf::kNoFileNumber;
  return number;
}

void CIsamRecordFile::OpenByNames(const CPoolString& superfile, const CPoolString& dataName,
                                  const CPoolString& indexName) {
  m_superfile = -1;
  m_open = 0;
  m_reserved = 0;
  bool dataOpened = false;
  if (OpenPair(dataName, indexName, dataOpened) || dataOpened || m_error == krf::kFileTableFull ||
      m_error == krf::kNoFileNumber)
    return;
  // Neither way opened the data file: try the superfile.
  if (superfile.IsEmpty())
    return;
  int32_t number = AllocateFileNumber();
  if (number < 0)
    return;
  if (!OpenWritableElseReadOnly(IsamOpenSuperfile, number, superfile))
    return;
  m_superfile = number;
  m_ownsSuperfile = true;
  if (!OpenPair(MemberName(superfile, dataName), MemberName(superfile, indexName), dataOpened))
    CloseAll();
}

// Opens the data file read-write, or else read-only, then its index and the
// header fields. Once the data file is open any failure closes everything
// this record file opened. Answers whether the record file is open.
bool CIsamRecordFile::OpenPair(const CPoolString& dataName, const CPoolString& indexName,
                               bool& dataOpened) {
  dataOpened = false;
  int32_t number = AllocateFileNumber();
  if (number < 0)
    return false;
  if (!OpenWritableElseReadOnly(IsamOpenDataFile, number, dataName))
    return false;
  m_data = number;
  dataOpened = true;
  return OpenIndexAndHeaders(indexName);
}

bool CIsamRecordFile::OpenWritableElseReadOnly(int32_t (*open)(int32_t, const char*, uint32_t),
                                               int32_t number, const CPoolString& name) {
  if (m_readOnly == 0 && SetOpenResult(open(number, name.GetText(), ISAM_READ_WRITE)) == 0)
    return true;
  if (SetOpenResult(open(number, name.GetText(), ISAM_READ_ONLY_MODE)) != 0)
    return false;
  m_readOnly = 1;
  return true;
}

bool CIsamRecordFile::OpenIndexAndHeaders(const CPoolString& indexName) {
  int32_t number = AllocateFileNumber();
  bool opened =
      number >= 0 && SetOpenResult(IsamOpenIndexFile(number, m_data, indexName.GetText())) == 0;
  if (opened) {
    m_index = number;
    // Keys of record files are 40 bytes; an index of another key length is
    // not a record file's.
    DWORD keyLength = 0;
    if (IsamKeyLength(m_index, &keyLength) != ISAM_OK || keyLength != kRecordKeyLength) {
      m_error = krf::kOpenWrongKind;
      opened = false;
    } else {
      opened = ReadHeaderFields();
    }
  }
  if (!opened) {
    CloseAll();
    return false;
  }
  m_open = 1;
  return true;
}

uint32_t CIsamRecordFile::LongestFieldName() const {
  uint32_t longest = 0;
  for (uint32_t i = 0; i < m_fields.GetCount(); ++i)
    if (m_fields.At(i).name.GetLength() > longest)
      longest = m_fields.At(i).name.GetLength();
  return longest;
}

bool CIsamRecordFile::ReadHeaderFields() {
  uint32_t longest = LongestFieldName();
  if (longest == 0)
    return true;

  uint8_t* result = m_buffer != nullptr ? m_buffer->Reserve(longest + 4011) : nullptr;
  auto* request = static_cast<uint8_t*>(EngineAllocBytes(longest + 11));
  if (result == nullptr || request == nullptr) {
    EngineFreeBytes(request);
    m_error = krf::kNoMemory;
    return false;
  }
  bool ok = true;
  for (uint32_t i = 0; i < m_fields.GetCount() && ok; ++i) {
    CHeaderField& field = m_fields.ElementAt(i);
    uint32_t start = PutResourceKey(field, request);
    DWORD length = 0;
    int32_t r = IsamGetResource(m_data, request, start, result, kHeaderReadSize, &length);
    m_lastResult = r;
    switch (r) {
      case ISAM_OK: {
        // The value runs from after the name's NUL to the next NUL inside the
        // bytes the store returned.
        uint32_t end = start;
        while (end < length && result[end] != 0)
          ++end;
        if (start > length || end >= length) {
          m_error = krf::kHeaderBadResource;
          ok = false;
          break;
        }
        field.value = TextFromBytes(result + start, end - start);
        if (field.name.Compare("version", kCompareExact) == kCompareEqual)
          m_version = field.value;
        break;
      }
      case ISAM_NO_RESOURCE:
        if (field.required != 0)
          ok = false;
        break;
      default:
        // A field that cannot be read is not silently left at its preset.
        m_error = WordOf(kHeaderReadWords, r, Unlisted(r));
        ok = false;
        break;
    }
  }
  EngineFreeBytes(request);
  return ok;
}

// ---- Creating ----

bool CIsamRecordFile::WriteHeaderFields() {
  if (LongestFieldName() == 0)
    return true;
  for (uint32_t i = 0; i < m_fields.GetCount(); ++i)
    if (!WriteHeaderResource(m_fields.At(i), false))
      return false;
  return true;
}

bool CIsamRecordFile::WriteHeaderResource(const CHeaderField& field, bool updating) {
  // A field too long to be read back is refused rather than written.
  if (11 + field.name.GetLength() + field.value.GetLength() > kHeaderReadSize) {
    m_error = krf::kHeaderRefused;
    return false;
  }
  uint32_t length = 0;
  uint8_t* bytes = BuildResource(field, length);
  if (bytes == nullptr) {
    m_error = krf::kNoMemory;
    return false;
  }
  int32_t r =
      updating ? IsamUpdateResource(m_data, bytes, length) : IsamAddResource(m_data, bytes, length);
  EngineFreeBytes(bytes);
  m_lastResult = r;
  if (r != ISAM_OK) {
    m_error = MapHeaderWriteError(r, updating);
    return false;
  }
  return true;
}

bool CIsamRecordFile::BeginCreate(const CPoolString& name) {
  if (m_open != 0 || m_data >= 0) {
    m_error = krf::kCreateExists;
    return false;
  }
  m_reserved = 0;
  m_error = 0;
  m_readOnly = 0;
  m_name = name;
  return true;
}

bool CIsamRecordFile::FailCreate(int32_t result) {
  m_lastResult = result;
  if (result != 0)
    m_error = MapCreateError(result);
  // Closing the numbers of an uncommitted creation discards it.
  CloseAll();
  return false;
}

bool CIsamRecordFile::CreatePair(const CPoolString& dataPath, const CPoolString& indexPath,
                                 uint8_t keyKindFlag) {
  int32_t number = AllocateFileNumber();
  if (number < 0)
    return FailCreate(0);
  int32_t r = IsamCreateDataFile(number, dataPath.GetText());
  if (r != ISAM_OK)
    return FailCreate(r);
  m_data = number;
  number = AllocateFileNumber();
  if (number < 0)
    return FailCreate(0);
  r = IsamCreateIndexFile(number, m_data, indexPath.GetText(), kRecordKeyLength,
                          keyKindFlag != 0 ? 12 : 0);
  if (r != ISAM_OK)
    return FailCreate(r);
  m_index = number;
  if (!WriteHeaderFields())
    return FailCreate(0);
  r = IsamCommitTransaction(m_data);
  if (r != ISAM_OK)
    return FailCreate(r);
  m_lastResult = 0;
  m_version = GetHeaderFieldByName("version");
  m_open = 1;
  return true;
}

bool CIsamRecordFile::Create(const CPoolString& superfile, const CPoolString& dataName,
                             const CPoolString& indexName, uint8_t keyKindFlag) {
  CPoolString data = dataName.Upper();
  CPoolString index = indexName.Upper();
  if (!BeginCreate(FileNamePart(data)))
    return false;
  if (superfile.IsEmpty())
    return CreatePair(data, index, keyKindFlag);
  int32_t number = AllocateFileNumber();
  if (number < 0)
    return false;
  int32_t r = IsamCreateSuperfile(number, superfile.GetText());
  if (r != ISAM_OK)
    return FailCreate(r);
  m_superfile = number;
  m_ownsSuperfile = true;
  return CreatePair(MemberName(superfile, data), MemberName(superfile, index), keyKindFlag);
}

bool CIsamRecordFile::CreateMember(int32_t, const CPoolString& dataMember,
                                   const CPoolString& indexMember, uint8_t keyKindFlag) {
  CPoolString data = dataMember.Upper();
  if (!BeginCreate(data))
    return false;
  return CreatePair(data, indexMember.Upper(), keyKindFlag);
}

bool CIsamRecordFile::UpdateHeaderField(CHeaderField field) {
  return field.name.IsEmpty() || WriteHeaderResource(field, true);
}

// ---- Simple operations ----

CPoolString CIsamRecordFile::GetAuxText() {
  return CPoolString();
}

int32_t CIsamRecordFile::GetCount() {
  DWORD count = 0;
  m_lastResult = IsamKeyCount(m_index, &count);
  return m_lastResult == ISAM_OK ? static_cast<int32_t>(count) : 0;
}

void CIsamRecordFile::SetName(const CPoolString& name) {
  m_name = name;
}
CPoolString CIsamRecordFile::GetName() {
  return m_name;
}
bool CIsamRecordFile::BeginUpdate() {
  return true;
}
void CIsamRecordFile::EndUpdate() {}
void CIsamRecordFile::Reserved11() {}
int32_t CIsamRecordFile::Reserved14() {
  return 0;
}
int32_t CIsamRecordFile::GetPosition() {
  return 0;
}

// ---- Records ----

void CIsamRecordFile::ReadRecord() {
  m_error = 0;
  if (m_buffer == nullptr) {
    m_error = krf::kNoMemory;
    return;
  }
  m_buffer->Clear();
  m_buffer->SetKey(m_currentKey);
  DWORD length = 0;
  int32_t r = IsamRecordLength(m_data, m_position, &length);
  m_lastResult = r;
  if (r != ISAM_OK) {
    m_error = WordOf(kRecordLengthWords, r, Unlisted(r));
    return;
  }
  uint8_t* bytes = length < UINT32_MAX - 2 ? m_buffer->Reserve(length + 2) : nullptr;
  if (bytes == nullptr) {
    m_error = krf::kNoMemory;
    return;
  }
  r = IsamReadRecord(m_data, m_position, bytes, length + 1);
  m_lastResult = r;
  if (r != ISAM_OK) {
    m_error = WordOf(kReadWords, r, Unlisted(r));
    return;
  }
  m_buffer->ClearError();
  m_buffer->SetStoredLength(length);
  m_buffer->Read();
  if (m_buffer->GetError() != 0) {
    // A record whose counts run past its bytes is not taken as read.
    m_buffer->Clear();
    m_error = m_buffer->GetError() == kRecordNoMemory ? krf::kNoMemory : krf::kRecordDamaged;
    return;
  }
  m_currentKey = Trimmed(m_buffer->GetKey());
}

void CIsamRecordFile::LockRecord() {
  ReadRecord();
  if (m_error != 0)
    return;
  int32_t r = IsamLock(m_data, ISAM_LOCK, m_position);
  m_lastResult = r;
  if (r == ISAM_OK)
    m_locked = m_position;
  else
    m_error = WordOf(kLockWords, r, Unlisted(r));
}

void CIsamRecordFile::UnlockRecord() {
  m_error = 0;
  int32_t r = ISAM_NOT_LOCKED;
  if (m_position != 0) {
    r = IsamLock(m_data, ISAM_UNLOCK, m_position);
    m_lastResult = r;
    if (r == ISAM_OK) {
      if (m_locked == m_position)
        m_locked = 0;
      return;
    }
  }
  m_error = WordOf(kUnlockWords, r, Unlisted(r));
  IsamLock(m_data, ISAM_UNLOCK_ALL, 0);
  m_locked = 0;
}

bool CIsamRecordFile::BeginRecordChange() {
  m_error = 0;
  if (!BeginUpdate())
    return false;
  if (m_buffer == nullptr) {
    m_error = krf::kNoMemory;
    EndUpdate();
    return false;
  }
  return true;
}

void CIsamRecordFile::StoreRecord() {
  if (!BeginRecordChange())
    return;
  CPoolString key = m_buffer->GetKey();
  m_buffer->ClearError();
  m_buffer->Write();
  if (m_buffer->GetError() != 0) {
    // Nothing is stored from a record the buffer could not build; the key
    // keeps its old record.
    m_error = m_buffer->GetError() == kRecordNoMemory ? krf::kNoMemory : krf::kRecordNotBuilt;
  } else if (SetKeyBuffer(key)) {
    uint32_t length = m_buffer->GetLength();
    const uint8_t* bytes = m_buffer->GetData();
    // The position the key had, to forget a lock of ours on the record it
    // replaces; looked up only while this file holds a lock.
    uint32_t old = m_locked != 0 ? IsamFindKey(m_index, ISAM_EQUAL, m_keyBuffer, nullptr) : 0;
    DWORD position = 0;
    int32_t r = bytes == nullptr && length != 0
                    ? ISAM_BAD_ARGUMENT
                    : IsamWriteRecord(m_data, m_index, m_keyBuffer, bytes, length, &position);
    m_lastResult = r;
    if (r == ISAM_OK) {
      m_position = position;
      if (old != 0 && m_locked == old)
        m_locked = 0;
    } else {
      m_error = WordOf(kStoreWords, r, krf::kStoreFailed);
    }
  }
  // The key asked for becomes current whatever happened; after a failure its
  // position is that of its old record, or none, and never the position of
  // the key that was current before.
  if (m_error != 0) {
    FillKeyBuffer(key);
    m_position = IsamFindKey(m_index, ISAM_EQUAL, m_keyBuffer, nullptr);
  }
  m_currentKey = Trimmed(CutKey(key));
  EndUpdate();
}

void CIsamRecordFile::DeleteRecord() {
  if (!BeginRecordChange())
    return;
  if (SetKeyBuffer(m_buffer->GetKey())) {
    int32_t r = IsamDeleteRecord(m_data, m_index, m_keyBuffer, m_position);
    m_lastResult = r;
    if (r == ISAM_OK) {
      if (m_locked == m_position)
        m_locked = 0;
    } else {
      m_error = WordOf(kDeleteWords, r, krf::kDeleteFailed);
    }
  }
  EndUpdate();
}

// ---- Positioning ----

uint32_t CIsamRecordFile::FillKeyBuffer(const CPoolString& key) {
  uint32_t length = key.GetLength();
  const char* text = key.GetText();
  while (length > 0 && text[length - 1] == ' ')
    --length;
  std::memset(m_keyBuffer, ' ', kRecordKeyLength);
  std::memcpy(m_keyBuffer, text, length < kRecordKeyLength ? length : kRecordKeyLength);
  m_keyBuffer[kRecordKeyLength] = 0;
  return length;
}

// A key longer than the buffer is cut to its first 40 characters: texts
// that differ only past the 40th character are one key.
bool CIsamRecordFile::SetKeyBuffer(const CPoolString& key) {
  FillKeyBuffer(key);
  return true;
}

void CIsamRecordFile::TakeFoundKey(uint32_t position, const uint8_t* key) {
  std::memcpy(m_keyBuffer, key, kRecordKeyLength);
  m_keyBuffer[kRecordKeyLength] = 0;
  m_position = position;
  m_currentKey = Trimmed(TextFromBytes(m_keyBuffer, kRecordKeyLength));
}

void CIsamRecordFile::Find(const CPoolString& key) {
  m_error = 0;
  if (m_open == 0) {
    m_error = krf::kKeyAbsent;
    return;
  }
  // A longer key is looked up by its first 40 characters.
  FillKeyBuffer(key);
  uint32_t position = IsamFindKey(m_index, ISAM_EQUAL, m_keyBuffer, nullptr);
  if (position == 0) {
    m_position = 0;
    m_error = krf::kKeyAbsent;
    return;
  }
  m_position = position;
  m_currentKey = Trimmed(CutKey(key));
}

void CIsamRecordFile::Seek(const CPoolString& key) {
  m_error = 0;
  if (m_open == 0) {
    m_error = krf::kNoKeyToMoveTo;
    return;
  }
  uint8_t saved[kRecordKeyLength + 1];
  std::memcpy(saved, m_keyBuffer, sizeof saved);
  // A longer key is its first 40 characters.
  FillKeyBuffer(key);
  uint8_t found[kRecordKeyLength];
  uint32_t position = IsamFindKey(m_index, ISAM_AT_OR_AFTER, m_keyBuffer, found);
  if (position == 0)
    position = IsamFindKey(m_index, ISAM_AT_OR_BEFORE, m_keyBuffer, found);
  if (position == 0) {
    std::memcpy(m_keyBuffer, saved, sizeof saved);
    m_error = krf::kNoKeyToMoveTo;
    return;
  }
  TakeFoundKey(position, found);
}

void CIsamRecordFile::MoveTo(IsamSeek how, int32_t missing) {
  m_error = 0;
  uint8_t found[kRecordKeyLength];
  uint32_t position = IsamFindKey(m_index, how, m_keyBuffer, found);
  if (position == 0) {
    m_error = missing;
    return;
  }
  TakeFoundKey(position, found);
}

void CIsamRecordFile::Next() {
  MoveTo(ISAM_AFTER, krf::kNoKeyToMoveTo);
}

void CIsamRecordFile::Previous() {
  MoveTo(ISAM_BEFORE, krf::kNoKeyBefore);
}

void CIsamRecordFile::First() {
  MoveTo(ISAM_FIRST, krf::kKeyAbsent);
}

void CIsamRecordFile::Last() {
  MoveTo(ISAM_LAST, krf::kKeyAbsent);
}

void CIsamRecordFile::GetKeyAt(CPoolString& key, int32_t n) {
  m_error = 0;
  key.Clear();
  uint8_t found[kRecordKeyLength];
  if (n < 0 || IsamKeyAt(m_index, static_cast<DWORD>(n), found, nullptr) != ISAM_OK) {
    m_error = krf::kKeyAbsent;
    return;
  }
  key = TextFromBytes(found, kRecordKeyLength);
}
