#include "engine/base/EngineFile.h"

#include <utility>

#include "engine/base/Diagnostics.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/FileSystem.h"
#include "platform/CodePage.h"
#include "platform/File.h"

// --- CListNode ---

CListNode::~CListNode() {
  CListNode::Unlink();
}

void CListNode::Unlink() {
  if (m_prev != nullptr)
    m_prev->m_next = m_next;
  if (m_next != nullptr)
    m_next->m_prev = m_prev;
  m_next = nullptr;
  m_prev = nullptr;
}

CListNode* CListNode::Head() {
  CListNode* node = this;
  while (node->m_prev != nullptr)
    node = node->m_prev;
  return node;
}

CListNode* CListNode::Tail() {
  CListNode* node = this;
  while (node->m_next != nullptr)
    node = node->m_next;
  return node;
}

CListNode* CListNode::Next(int32_t n) {
  CListNode* node = this;
  for (int32_t i = 0; i < n && node != nullptr; ++i)
    node = node->m_next;
  return node;
}

CListNode* CListNode::Prev(int32_t n) {
  CListNode* node = this;
  for (int32_t i = 0; i < n && node != nullptr; ++i)
    node = node->m_prev;
  return node;
}

CListNode* CListNode::At(int32_t n) {
  return Head()->Next(n);
}

int32_t CListNode::Count() {
  int32_t count = 0;
  for (CListNode* node = Head(); node != nullptr; node = node->m_next)
    ++count;
  return count;
}

int32_t CListNode::CountBefore() const {
  int32_t count = 0;
  for (const CListNode* node = m_prev; node != nullptr; node = node->m_prev)
    ++count;
  return count;
}

void CListNode::InsertAfter(CListNode* node) {
  if (node == nullptr || node == this)
    return;
  node->m_prev = this;
  node->m_next = m_next;
  if (m_next != nullptr)
    m_next->m_prev = node;
  m_next = node;
}

void CListNode::InsertBefore(CListNode* node) {
  if (node == nullptr || node == this)
    return;
  node->m_next = this;
  node->m_prev = m_prev;
  if (m_prev != nullptr)
    m_prev->m_next = node;
  m_prev = node;
}

void CListNode::Append(CListNode* node) {
  AppendChain(node);
  if (node != nullptr)
    node->m_next = nullptr;  // a node that is already the tail has none anyway
}

void CListNode::AppendChain(CListNode* node) {
  if (node == nullptr)
    return;
  CListNode* tail = Tail();
  if (node == tail)
    return;
  tail->m_next = node;
  node->m_prev = tail;
}

namespace {

// Whether last follows (or is) first along the next links.
bool Reaches(CListNode* first, CListNode* last) {
  for (CListNode* node = first; node != nullptr; node = node->GetNext()) {
    if (node == last)
      return true;
  }
  return false;
}

}  // namespace

void CListNode::CutRange(CListNode* last) {
  if (last == nullptr || !Reaches(this, last))
    return;
  CListNode* before = m_prev;
  CListNode* after = last->m_next;
  if (before != nullptr)
    before->m_next = after;
  if (after != nullptr)
    after->m_prev = before;
  m_prev = nullptr;
  last->m_next = nullptr;
}

void CListNode::ReverseRange(CListNode* last) {
  if (last == nullptr || last == this || !Reaches(this, last))
    return;
  CListNode* before = m_prev;
  CListNode* after = last->m_next;
  for (CListNode* node = this;;) {
    CListNode* following = node->m_next;
    std::swap(node->m_next, node->m_prev);
    if (node == last)
      break;
    node = following;
  }
  last->m_prev = before;
  if (before != nullptr)
    before->m_next = last;
  m_next = after;
  if (after != nullptr)
    after->m_prev = this;
}

void CListNode::Swap(CListNode* other) {
  if (other == nullptr || other == this)
    return;
  CListNode* a = this;
  CListNode* b = other;
  if (b->m_next == a)
    std::swap(a, b);
  if (a->m_next == b) {
    CListNode* before = a->m_prev;
    CListNode* after = b->m_next;
    if (before != nullptr)
      before->m_next = b;
    if (after != nullptr)
      after->m_prev = a;
    b->m_prev = before;
    b->m_next = a;
    a->m_prev = b;
    a->m_next = after;
    return;
  }
  CListNode* aPrev = a->m_prev;
  CListNode* aNext = a->m_next;
  CListNode* bPrev = b->m_prev;
  CListNode* bNext = b->m_next;
  if (aPrev != nullptr)
    aPrev->m_next = b;
  if (aNext != nullptr)
    aNext->m_prev = b;
  if (bPrev != nullptr)
    bPrev->m_next = a;
  if (bNext != nullptr)
    bNext->m_prev = a;
  a->m_prev = bPrev;
  a->m_next = bNext;
  b->m_prev = aPrev;
  b->m_next = aNext;
}

void CListNode::DeleteAll() {
  CListNode* node = Head();
  while (node != nullptr) {
    CListNode* following = node->m_next;
    DeleteObject(node);
    node = following;
  }
}

// --- CEngineFile ---

CEngineFile::CEngineFile(bool write, bool share, bool read)
    : m_share(share ? 1 : 0), m_write(write ? 1 : 0), m_read(read ? 1 : 0) {}

CEngineFile::CEngineFile(const CPoolString& name, bool write, bool share, bool read)
    : m_share(share ? 1 : 0), m_write(write ? 1 : 0), m_read(read ? 1 : 0), m_name(name) {}

void CEngineFile::Open() {
  DebugHook();
  m_open = 1;
}

void CEngineFile::Close() {
  m_open = 0;
}

void CEngineFile::Remove() {
  Close();
}

bool CEngineFile::IsClosed() const {
  DebugHook();
  return m_open == 0;
}

void CEngineFile::Create(int32_t) {
  m_status = kFileOpenFailed;
}

void CEngineFile::OpenExisting() {
  m_status = kFileOpenFailed;
}

void CEngineFile::TakeStatusOf(CEngineFile* file) {
  if (file->GetStatus() != kFileOk) {
    m_status = file->GetStatus();
    file->ClearStatus();
  }
}

// --- CDiskFile ---

bool EngineNameToWide(const CPoolString& name, WCHAR (&wide)[MAX_PATH]) {
  uint32_t length = name.GetLength();
  if (length >= MAX_PATH)
    return false;
  if (length == 0) {
    wide[0] = 0;
    return true;
  }
  int units = MultiByteToWideChar(CP_ACP, 0, name.GetText(), static_cast<int>(length), wide,
                                  static_cast<int>(MAX_PATH) - 1);
  if (units <= 0)
    return false;
  wide[units] = 0;
  return true;
}

CDiskFile::~CDiskFile() {
  CloseSystemHandle();
}

HANDLE CDiskFile::OpenHandle(const CPoolString& name, bool read, bool write, bool share,
                             bool create) {
  WCHAR path[MAX_PATH];
  if (!EngineNameToWide(name, path) || path[0] == 0)
    return INVALID_HANDLE_VALUE;
  DWORD access = (read ? GENERIC_READ : 0) | (write ? GENERIC_WRITE : 0);
  DWORD sharing = share ? (FILE_SHARE_READ | FILE_SHARE_WRITE) : 0;
  return CreateFileW(path, access, sharing, nullptr, create ? CREATE_ALWAYS : OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool CDiskFile::AcquireHandle(bool create) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (attempt == 1)
      FileFreeHandle();
    HANDLE handle = OpenHandle(m_name, m_read != 0, m_write != 0, m_share != 0, create);
    if (handle != INVALID_HANDLE_VALUE && handle != nullptr) {
      m_handle = handle;
      return true;
    }
  }
  m_status = kFileOpenFailed;
  return false;
}

void CDiskFile::CloseSystemHandle() {
  if (HasHandle())
    CloseHandle(m_handle);
  m_handle = nullptr;
}

void CDiskFile::Open() {
  if (!IsClosed() || !AcquireHandle(false))
    return;
  if (SetFilePointer(m_handle, m_position, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) {
    // The file stays closed, and so does the handle just opened: a later
    // Open starts from scratch instead of leaking it.
    CloseSystemHandle();
    m_status = kFileSeekFailed;
    return;
  }
  m_open = 1;
}

void CDiskFile::Create(int32_t) {
  if (IsClosed() && AcquireHandle(true))
    m_open = 1;
}

void CDiskFile::OpenExisting() {
  // Same choices as OpenHandle without creation; the position is kept.
  if (IsClosed() && AcquireHandle(false))
    m_open = 1;
}

void CDiskFile::Close() {
  if (m_open != 0) {
    if (HasHandle()) {
      DWORD position = SetFilePointer(m_handle, 0, nullptr, FILE_CURRENT);
      if (position != INVALID_SET_FILE_POINTER)
        m_position = static_cast<int32_t>(position);
    }
    CloseSystemHandle();
  }
  m_open = 0;
}

void CDiskFile::Remove() {
  if (m_open != 0)
    Close();
  DeleteDiskFile(m_name);
}

bool CDiskFile::OpenForAccess() {
  if (m_status != kFileOk)
    return false;
  Open();
  return m_status == kFileOk;
}

void CDiskFile::Seek(int32_t position) {
  if (!OpenForAccess())
    return;
  if (position < 0 ||
      SetFilePointer(m_handle, position, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
    m_status = kFileSeekFailed;
}

int32_t CDiskFile::Tell() {
  if (!OpenForAccess())
    return -1;
  DWORD position = SetFilePointer(m_handle, 0, nullptr, FILE_CURRENT);
  return position == INVALID_SET_FILE_POINTER ? -1 : static_cast<int32_t>(position);
}

int32_t CDiskFile::GetSize() {
  Open();
  if (m_status != kFileOk || IsClosed())
    return 0;
  DWORD size = GetFileSize(m_handle, nullptr);
  return size == INVALID_FILE_SIZE ? 0 : static_cast<int32_t>(size);
}

void CDiskFile::Read(void* buffer, uint32_t count) {
  if (!OpenForAccess())
    return;
  DWORD got = 0;
  if (!ReadFile(m_handle, buffer, count, &got, nullptr) || got == 0)
    m_status = kFileReadFailed;
}

void CDiskFile::Write(const void* buffer, uint32_t count) {
  if (!OpenForAccess())
    return;
  DWORD put = 0;
  if (!WriteFile(m_handle, buffer, count, &put, nullptr) || put != count)
    m_status = kFileWriteFailed;
}

void CDiskFile::ReadCount(void* buffer, uint32_t count, uint32_t& got) {
  if (!OpenForAccess())
    return;
  DWORD read = 0;
  if (!ReadFile(m_handle, buffer, count, &read, nullptr))
    m_status = kFileReadFailed;
  got = read;
}
