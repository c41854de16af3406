// Writes ".lex" archives (engine/base/LexArchive.h has the layout).
//
// Members are kept in the order they were added, in the directory and in
// the data. A member without bytes is placed after all the others, at the
// end of the file: a reader measures a member up to the next greater start
// offset, so an empty member placed between others would take its
// successor's bytes. The opaque header fields and the reserved bytes of
// the directory are zeros.
#pragma once

#include <cstdint>

#include "engine/base/BlockDyn.h"
#include "engine/base/FileSystem.h"
#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"

inline constexpr int32_t kLexWriteOk = 0;
inline constexpr int32_t kLexWriteBadName = 1;     // empty, longer than 12, or holds '\' or ':'
inline constexpr int32_t kLexWriteDuplicate = 2;   // the upper-cased name is already a member
inline constexpr int32_t kLexWriteTooMany = 3;     // more than 65535 members
inline constexpr int32_t kLexWriteTooLarge = 4;    // the archive would pass 2^31 - 1 bytes
inline constexpr int32_t kLexWriteFileFailed = 6;  // the archive file could not be written
// kerr::kOutOfMemory (3000) when memory runs out.

class CLexArchiveWriter {
public:
  // Adds a member under name, upper-cased (Windows-1252).
  [[nodiscard]] int32_t AddMember(const CPoolString& name, const void* bytes, uint32_t size);
  uint32_t GetMemberCount() const { return m_members.GetCount(); }
  // The whole archive.
  [[nodiscard]] int32_t BuildImage(CBlockDyn& image) const;
  // Writes the archive through the engine file system (created or
  // emptied).
  [[nodiscard]] int32_t WriteTo(FileArea area, const CPoolString& name) const;

private:
  struct SMember {
    CPoolString name;
    CBlockDyn data;
  };

  CGrowArray<SMember> m_members;
};
