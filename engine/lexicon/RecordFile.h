// Keyed record files: a data file of variable-length records and an index of
// fixed 40-character keys, one key per record, with a list of named header
// fields kept with the data file. The data and index file stand alone, or
// are members of a superfile, addressed as the superfile's name, "!" and the
// member's own name.
//
// A record file works on a record buffer that its owner gives it and keeps:
// reads hand the stored bytes to the buffer's Read, stores write the bytes
// the buffer's Write builds, under the buffer's GetKey.
//
// Callers read the error word (GetError) after each operation and clear it
// themselves. A record file is usable when, after construction, its error
// word is 0 and it is open (IsOpen).
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/PoolString.h"
#include "engine/lexicon/HeaderField.h"
#include "engine/lexicon/LexiconErrors.h"
#include "engine/lexicon/RecordBuffer.h"

enum IsamSeek : int;

// Longest key of a record file.
inline constexpr uint32_t kRecordKeyLength = 40;

class CRecordFile : public CEngineObject {
public:
  explicit CRecordFile(CRecordBuffer* buffer);
  CRecordFile(const CRecordFile&) = delete;
  CRecordFile& operator=(const CRecordFile&) = delete;

  // The operations in the order of the interface.
  virtual ~CRecordFile();
  virtual CPoolString GetAuxText() = 0;
  virtual int32_t GetCount() = 0;
  virtual void SetName(const CPoolString& name) = 0;
  virtual CPoolString GetName() = 0;
  [[nodiscard]] virtual bool BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  // Creates and opens data and index file (inside the superfile when its
  // name is not empty) and writes the header fields. A failed Create leaves
  // no file behind.
  [[nodiscard]] virtual bool Create(const CPoolString& superfile, const CPoolString& dataName,
                                    const CPoolString& indexName, uint8_t keyKindFlag) = 0;
  virtual void ReadRecord() = 0;  // the current record into the buffer
  virtual void LockRecord() = 0;  // ReadRecord, then lock the record
  virtual void UnlockRecord() = 0;
  virtual void Reserved11() = 0;
  // Stores the buffer's record under its key, replacing the key's record in
  // one step: a failure leaves the old record.
  virtual void StoreRecord() = 0;
  virtual void DeleteRecord() = 0;  // the record of the buffer's key at the current position
  virtual int32_t Reserved14() = 0;
  virtual void Seek(const CPoolString& key) = 0;  // first key >= key, else last key <= key
  virtual void Find(const CPoolString& key) = 0;  // exactly this key
  virtual void Next() = 0;
  virtual void Previous() = 0;
  virtual void First() = 0;
  virtual void Last() = 0;
  virtual int32_t GetPosition() = 0;
  // The key of entry n (0 = the first), all 40 characters.
  virtual void GetKeyAt(CPoolString& key, int32_t n) = 0;
  virtual int32_t Reserved23();
  virtual int32_t Reserved24();
  virtual bool IsReadOnly();
  // Rewrites one header field in the file; the list held here keeps the
  // value read at open.
  [[nodiscard]] virtual bool UpdateHeaderField(CHeaderField field);

  // The value of the first field of the list with this id (the stored value
  // when the open read it, else the preset); empty when there is none.
  CPoolString GetHeaderField(uint32_t id) const;
  // The same by exact (case-sensitive) name.
  CPoolString GetHeaderFieldByName(const CPoolString& name) const;

  bool IsOpen() const { return m_open != 0; }
  // Key text of the current record, without leading and trailing blanks.
  const CPoolString& GetCurrentKey() const { return m_currentKey; }
  // Store position of the current record; 0 = none.
  uint32_t GetCurrentPosition() const { return m_position; }
  // Raw result of the last store call (0 = success).
  int32_t GetLastStoreResult() const { return m_lastResult; }
  const CHeaderFieldList& GetHeaderFields() const { return m_fields; }

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }

protected:
  int32_t m_error = 0;
  uint32_t m_position = 0;
  CPoolString m_currentKey;
  CRecordBuffer* m_buffer;
  CPoolString m_name;
  uint8_t m_open = 0;
  int32_t m_reserved = 0;
  int32_t m_lastResult = 0;
  uint8_t m_readOnly = 0;
  CHeaderFieldList m_fields;
};

// The record file on the ISAM store (platform/Isam.h).
class CIsamRecordFile : public CRecordFile {
public:
  // Opens data and index file standing alone, read-write or else read-only;
  // failing that, the members of the superfile named by the superfile name,
  // "!" and the file-name parts of the upper-cased data and index names.
  CIsamRecordFile(const CPoolString& superfile, const CPoolString& dataName,
                  const CPoolString& indexName, CRecordBuffer* buffer,
                  const CHeaderFieldList& fields);
  // Opens two members ("super!member") of a superfile that another record
  // file holds open. The superfile stays that record file's to close.
  CIsamRecordFile(int32_t superfileNumber, const CPoolString& dataMember,
                  const CPoolString& indexMember, CRecordBuffer* buffer,
                  const CHeaderFieldList& fields);
  // A closed record file, for Create and CreateMember.
  CIsamRecordFile(CRecordBuffer* buffer, const CHeaderFieldList& fields);
  ~CIsamRecordFile() override;

  CPoolString GetAuxText() override;
  int32_t GetCount() override;
  void SetName(const CPoolString& name) override;
  CPoolString GetName() override;
  [[nodiscard]] bool BeginUpdate() override;
  void EndUpdate() override;
  [[nodiscard]] bool Create(const CPoolString& superfile, const CPoolString& dataName,
                            const CPoolString& indexName, uint8_t keyKindFlag) override;
  void ReadRecord() override;
  void LockRecord() override;
  void UnlockRecord() override;
  void Reserved11() override;
  void StoreRecord() override;
  void DeleteRecord() override;
  int32_t Reserved14() override;
  void Seek(const CPoolString& key) override;
  void Find(const CPoolString& key) override;
  void Next() override;
  void Previous() override;
  void First() override;
  void Last() override;
  int32_t GetPosition() override;
  void GetKeyAt(CPoolString& key, int32_t n) override;
  [[nodiscard]] bool UpdateHeaderField(CHeaderField field) override;

  // Creates two members ("super!member") in a superfile that is open, opens
  // them and writes the header fields; on failure nothing of them is left.
  [[nodiscard]] bool CreateMember(int32_t superfileNumber, const CPoolString& dataMember,
                                  const CPoolString& indexMember, uint8_t keyKindFlag);

  // The value of the header field "version" as read from the file.
  const CPoolString& GetVersionText() const { return m_version; }
  int32_t GetSuperfileNumber() const { return m_superfile; }
  int32_t GetDataFileNumber() const { return m_data; }
  int32_t GetIndexFileNumber() const { return m_index; }
  uint32_t GetLockedPosition() const { return m_locked; }

  // Store results to error words.
  [[nodiscard]] static int32_t MapOpenError(int32_t result);
  [[nodiscard]] static int32_t MapCreateError(int32_t result);

private:
  void OpenByNames(const CPoolString& superfile, const CPoolString& dataName,
                   const CPoolString& indexName);
  bool OpenPair(const CPoolString& dataName, const CPoolString& indexName, bool& dataOpened);
  // Opens the file under the number with the store's open function:
  // read-write unless this record file is read-only already, else read-only
  // (and then it is).
  [[nodiscard]] bool OpenWritableElseReadOnly(int32_t (*open)(int32_t, const char*, uint32_t),
                                              int32_t number, const CPoolString& name);
  [[nodiscard]] bool OpenIndexAndHeaders(const CPoolString& indexName);
  uint32_t LongestFieldName() const;
  [[nodiscard]] bool ReadHeaderFields();
  [[nodiscard]] bool WriteHeaderFields();
  // Adds (or, `updating`, rewrites) the resource of one header field.
  [[nodiscard]] bool WriteHeaderResource(const CHeaderField& field, bool updating);
  // Checks that this record file holds no file and resets it for a creation.
  [[nodiscard]] bool BeginCreate(const CPoolString& name);
  // Creates data and index file, writes the header fields and commits; any
  // failure closes everything this record file opened.
  [[nodiscard]] bool CreatePair(const CPoolString& dataPath, const CPoolString& indexPath,
                                uint8_t keyKindFlag);
  bool FailCreate(int32_t result);
  // The common start of StoreRecord and DeleteRecord.
  [[nodiscard]] bool BeginRecordChange();
  // Makes the key the store finds `how` current; else error `missing`.
  void MoveTo(IsamSeek how, int32_t missing);
  int32_t AllocateFileNumber();
  // Key text into the key buffer, padded with blanks; answers the key's
  // length once trailing blanks are dropped. A longer key than the buffer
  // fills it with its first 40 characters.
  uint32_t FillKeyBuffer(const CPoolString& key);
  // FillKeyBuffer; false (error 48) for more than 40 characters.
  [[nodiscard]] bool SetKeyBuffer(const CPoolString& key);
  // Makes a found key current.
  void TakeFoundKey(uint32_t position, const uint8_t* key);
  void CloseAll();
  int32_t SetOpenResult(int32_t result);

  int32_t m_data = -1;
  int32_t m_index = -1;
  int32_t m_superfile = -1;
  bool m_ownsSuperfile = false;
  uint8_t m_keyBuffer[kRecordKeyLength + 1] = {};
  CPoolString m_version;
  uint32_t m_locked = 0;
};

// The store instance of the library: started while the library loads.
// 0 when the start succeeded, krf::kStoreNotStarted when it failed.
extern int32_t IsamInstanceStatus;
int32_t StartIsamInstance();
