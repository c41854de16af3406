// ".lex" archives: many data files packed into one, read-only.
//
// Layout (integers little-endian):
//   header, 54 bytes:  0..35 opaque, 36..45 opaque, 46..51 version as a
//                      counted string (5, "V2.01"), 52..53 member count
//   directory:         count entries of 24 bytes from offset 54:
//                      0..12 name as a counted string (at most 12
//                      characters), 13..15 reserved, 16..19 start offset of
//                      the member's data (signed), 20..23 reserved
// A member's bytes run from its start offset to the next greater start
// offset of any entry, or to the end of the archive file.
//
// Once registered with OpenLexArchive, an archive stays open for the life
// of the library; the file system (engine/base/FileSystem.h) finds its
// members by name as if they lay in the archive's folder.
#pragma once

#include <cstdint>

#include "engine/base/EngineFile.h"

inline constexpr uint32_t kLexHeaderSize = 54;
inline constexpr uint32_t kLexVersionOffset = 46;
inline constexpr uint32_t kLexCountOffset = 52;
inline constexpr uint32_t kLexEntrySize = 24;
inline constexpr uint32_t kLexNameField = 13;  // length byte + 12 characters
inline constexpr uint32_t kLexNameLimit = 12;
inline constexpr uint32_t kLexStartOffset = 16;
inline constexpr char kLexVersion[] = "V2.01";
inline constexpr uint32_t kLexVersionLength = 5;

static_assert(kLexVersionOffset + 1 + kLexVersionLength == kLexCountOffset,
              "the version field fills the bytes before the member count");
static_assert(kLexCountOffset + 2 == kLexHeaderSize, "the count ends the header");

class CLexArchive : public CDiskFile {
public:
  // No name; write clear, share and read set.
  CLexArchive();
  ~CLexArchive() override;

  // Opens path and reads the header and the directory. The status tells
  // the outcome: 0 success; 1 header or directory not read whole, no
  // member, or a member starting outside the file; 3 open failed or the
  // version is not "V2.01"; 5 no memory for the directory. Member names
  // are upper-cased (and cut to 12 characters) in the directory.
  void ReadHeader(const CPoolString& path);

  const uint8_t* GetHeader() const { return m_header; }
  uint32_t GetMemberCount() const { return m_directory != nullptr ? m_count : 0; }
  // The directory entry's name as a counted string (length byte first).
  const uint8_t* GetEntryName(uint32_t index) const;
  int32_t GetEntryStart(uint32_t index) const;
  // The index of the entry called name (compared exactly), or -1.
  int32_t FindEntry(const CPoolString& name) const;

private:
  uint8_t m_header[kLexHeaderSize] = {};
  uint8_t* m_directory = nullptr;
  uint32_t m_count = 0;
};

// One member of an archive, opened for one request. It holds no system
// handle; the archive stays the owner's of the archive list.
class CArchiveMember : public CNamedFile {
public:
  // Looks the file-name part of name up (upper-cased) in the archive. The
  // member is usable when its open flag is set (IsClosed still answers
  // true, so the file system never recycles it); otherwise the caller
  // deletes it.
  CArchiveMember(const CPoolString& name, CLexArchive* archive, bool write, bool share, bool read);

  bool IsDiskFile() const override { return false; }
  void Open() override {}
  void Close() override {}
  void Remove() override {}
  bool IsClosed() const override { return true; }
  // Members cannot be created: status 3.
  void Create(int32_t flag) override;
  void OpenExisting() override {}

  HANDLE GetHandle() const override { return INVALID_HANDLE_VALUE; }
  // Positions from 0 to the member's size; any other sets status 4 and
  // keeps the position.
  void Seek(int32_t position) override;
  int32_t Tell() override { return m_position; }
  int32_t GetSize() override { return m_size; }
  // Status 1 unless exactly count bytes were read.
  void Read(void* buffer, uint32_t count) override;
  // Members cannot be written: status 2.
  void Write(const void* buffer, uint32_t count) override;
  // Reads at most the member's remaining bytes; at or past its end, status
  // 1 and got is not written. A failure of the archive becomes this
  // member's status and is cleared on the archive.
  void ReadCount(void* buffer, uint32_t count, uint32_t& got) override;

  CLexArchive* GetArchive() const { return m_archive; }
  int32_t GetStart() const { return m_start; }

private:
  CLexArchive* m_archive;
  int32_t m_start = 0;
  int32_t m_size = 0;
};

// Registers the archive name (completed with area 0). Answers 1 when it
// was registered or no such disk file exists, 0 when the file is refused
// (then nothing is registered).
int32_t OpenLexArchive(CPoolString name);
