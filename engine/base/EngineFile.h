// The engine's file objects: an intrusive list node, the abstract file,
// the abstract random-access file and the disk file.
//
// Every file object is a node of an intrusive doubly linked list, so that
// the file system (engine/base/FileSystem.h) can keep all open disk files
// in one list and take the system handle of the one opened longest ago
// when the platform runs out of handles. A disk file that lost its handle
// that way keeps its name and position and opens itself again on its next
// access.
//
// Files keep a status word instead of failing loudly: 0 while all is well,
// otherwise one of the kFile... codes below (3000 for a buffered file's
// window). While it is not 0, the data operations do nothing; the owner
// reads it after each operation and clears it.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/Errors.h"
#include "engine/base/PoolString.h"
#include "platform/Types.h"

// A node of an intrusive doubly linked list. A list is known by any of its
// nodes: its head has no predecessor, its tail no successor. Destroying a
// node takes it out of its list. Nodes are made with NewObject, so that
// DeleteAll can destroy them with DeleteObject.
class CListNode : public CEngineObject {
public:
  CListNode() = default;
  CListNode(const CListNode&) = delete;
  CListNode& operator=(const CListNode&) = delete;
  virtual ~CListNode();
  virtual bool IsValid() const { return true; }
  // Joins the neighbours to each other and clears both links.
  virtual void Unlink();

  CListNode* GetNext() const { return m_next; }
  CListNode* GetPrev() const { return m_prev; }

  CListNode* Head();
  CListNode* Tail();
  // The node n steps after (before) this one, null when the list ends
  // first; n below 1 gives this node.
  CListNode* Next(int32_t n);
  CListNode* Prev(int32_t n);
  // Head, then Next (n).
  CListNode* At(int32_t n);
  bool IsHead() const { return m_prev == nullptr; }
  bool IsTail() const { return m_next == nullptr; }
  // Nodes from the head to the tail.
  int32_t Count();
  // Nodes before this one.
  int32_t CountBefore() const;

  // Inserting or appending a null node does nothing. The node taken in is
  // expected to stand alone (Append and InsertAfter/Before overwrite its
  // links; AppendChain keeps its successors).
  void InsertAfter(CListNode* node);
  void InsertBefore(CListNode* node);
  void Append(CListNode* node);
  void AppendChain(CListNode* node);
  // Takes the run from this node to last out of its list; the run keeps
  // its inner links, this node's prev and last's next become null.
  void CutRange(CListNode* last);
  // Reverses the run from this node to last in place.
  void ReverseRange(CListNode* last);
  // Exchanges the places of two nodes of one list, also neighbours.
  void Swap(CListNode* other);
  // Destroys every node of the list, from the head (this one included).
  void DeleteAll();

  // Null-safe forms: a null node has no tail, is neither head nor tail and
  // has -1 nodes before it.
  static CListNode* TailOf(CListNode* node) { return node != nullptr ? node->Tail() : nullptr; }
  static bool IsHeadNode(const CListNode* node) { return node != nullptr && node->IsHead(); }
  static bool IsTailNode(const CListNode* node) { return node != nullptr && node->IsTail(); }
  static int32_t CountBeforeNode(const CListNode* node) {
    return node != nullptr ? node->CountBefore() : -1;
  }

protected:
  CListNode* m_next = nullptr;
  CListNode* m_prev = nullptr;
};

// The abstract file. The flags are given in the order write, share, read.
class CEngineFile : public CListNode {
public:
  CEngineFile(bool write, bool share, bool read);
  CEngineFile(const CPoolString& name, bool write, bool share, bool read);
  ~CEngineFile() override = default;

  virtual bool IsDiskFile() const = 0;
  virtual void Open();
  virtual void Close();
  virtual void Remove();
  virtual bool IsClosed() const;
  // The argument is not used by any kind of file.
  virtual void Create(int32_t flag);
  virtual void OpenExisting();
  virtual bool CanWrite() const { return m_write != 0; }

  int32_t GetStatus() const { return m_status; }
  void SetStatus(int32_t status) { m_status = status; }
  void ClearStatus() { m_status = kFileOk; }
  const CPoolString& GetName() const { return m_name; }
  void SetName(const CPoolString& name) { m_name = name; }
  bool GetShare() const { return m_share != 0; }
  bool GetWrite() const { return m_write != 0; }
  bool GetRead() const { return m_read != 0; }
  void SetShare(bool share) { m_share = share ? 1 : 0; }
  void SetWrite(bool write) { m_write = write ? 1 : 0; }
  void SetRead(bool read) { m_read = read ? 1 : 0; }
  bool IsOpenFlagSet() const { return m_open != 0; }

protected:
  // Takes over a failure of the file this one works through: the status
  // moves here and the other file's status is cleared.
  void TakeStatusOf(CEngineFile* file);

  uint8_t m_share;
  uint8_t m_write;
  uint8_t m_read;
  CPoolString m_name;
  int32_t m_position = 0;
  uint8_t m_open = 0;
  int32_t m_status = kFileOk;
};

// The abstract random-access file: a disk file or a ".lex" archive member.
class CNamedFile : public CEngineFile {
public:
  using CEngineFile::CEngineFile;

  bool IsDiskFile() const override = 0;
  void Open() override = 0;
  void Close() override = 0;
  void Remove() override = 0;
  void Create(int32_t flag) override = 0;

  virtual HANDLE GetHandle() const = 0;
  virtual void Seek(int32_t position) = 0;
  virtual int32_t Tell() = 0;
  virtual int32_t GetSize() = 0;
  virtual void Read(void* buffer, uint32_t count) = 0;
  virtual void Write(const void* buffer, uint32_t count) = 0;
  virtual void ReadCount(void* buffer, uint32_t count, uint32_t& got) = 0;
};

// A file on disk, reached through the platform's handles. Every operation
// that touches the system file first calls Open, which reopens a handle
// that the file system took away and moves it back to the saved position.
class CDiskFile : public CNamedFile {
public:
  using CNamedFile::CNamedFile;
  ~CDiskFile() override;

  bool IsDiskFile() const override { return true; }
  // Reopens a closed handle at the saved position: status 3 when the system
  // refuses twice (one handle is freed in between), 4 when the position
  // cannot be reached (the handle is then closed again).
  void Open() override;
  // Saves the position and closes the handle.
  void Close() override;
  // Closes, then deletes the disk file by name.
  void Remove() override;
  // Creates the file, or empties an existing one.
  void Create(int32_t flag) override;
  // Opens the existing file; the position is not changed.
  void OpenExisting() override;

  HANDLE GetHandle() const override { return m_handle; }
  // Status 4 on failure.
  void Seek(int32_t position) override;
  // -1 while the status is not 0.
  int32_t Tell() override;
  // 0 while the status is not 0 or the file cannot be opened.
  int32_t GetSize() override;
  // Status 1 when the system read fails or delivers no byte; a short read
  // is not an error.
  void Read(void* buffer, uint32_t count) override;
  // Status 2 when the system write fails.
  void Write(const void* buffer, uint32_t count) override;
  // got = the bytes read; only a failing system read sets status 1.
  void ReadCount(void* buffer, uint32_t count, uint32_t& got) override;

  // Opens name with the given access; create empties or creates the file.
  // Answers the handle or INVALID_HANDLE_VALUE.
  virtual HANDLE OpenHandle(const CPoolString& name, bool read, bool write, bool share,
                            bool create);

private:
  bool HasHandle() const { return m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE; }
  // Two attempts, with a handle freed in between; false, with status 3,
  // when both fail.
  bool AcquireHandle(bool create);
  // The prologue of the data operations: false while the status is not 0,
  // else opens the file and answers whether that left the status at 0.
  [[nodiscard]] bool OpenForAccess();
  void CloseSystemHandle();

  HANDLE m_handle = nullptr;
};

// The name as a NUL-terminated UTF-16 path in the system code page; false
// when it does not fit in MAX_PATH units (the terminator included).
bool EngineNameToWide(const CPoolString& name, WCHAR (&wide)[MAX_PATH]);
