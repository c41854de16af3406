#include "engine/base/LexArchiveWriter.h"

#include <cstring>

#include "engine/base/EngineAlloc.h"
#include "engine/base/EngineFile.h"
#include "engine/base/Errors.h"
#include "engine/base/LexArchive.h"

namespace {

constexpr uint32_t kMemberLimit = 65535;
constexpr uint64_t kSizeLimit = 0x7FFFFFFF;

void PutLong(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
  at[2] = static_cast<uint8_t>(value >> 16);
  at[3] = static_cast<uint8_t>(value >> 24);
}

}  // namespace

int32_t CLexArchiveWriter::AddMember(const CPoolString& name, const void* bytes, uint32_t size) {
  CPoolString upper = name.Upper();
  uint32_t length = upper.GetLength();
  if (length == 0 || length > kLexNameLimit || upper.ContainsChar('\\') || upper.ContainsChar(':'))
    return kLexWriteBadName;
  for (uint32_t i = 0; i < m_members.GetCount(); ++i) {
    if (m_members.At(i).name.Compare(upper) == kCompareEqual)
      return kLexWriteDuplicate;
  }
  if (m_members.GetCount() >= kMemberLimit)
    return kLexWriteTooMany;

  SMember member;
  member.name = upper;
  if (size > 0) {
    if (bytes == nullptr)
      return kLexWriteBadName;
    member.data = CBlockDyn(bytes, size);
    if (member.data.GetLength() != size)
      return kerr::kOutOfMemory;
  }
  m_members.ClearError();
  if (!m_members.Append(member))
    return kerr::kOutOfMemory;
  return kLexWriteOk;
}

int32_t CLexArchiveWriter::BuildImage(CBlockDyn& image) const {
  uint32_t count = m_members.GetCount();
  uint64_t total = kLexHeaderSize + static_cast<uint64_t>(count) * kLexEntrySize;
  for (uint32_t i = 0; i < count; ++i)
    total += m_members.At(i).data.GetLength();
  if (total > kSizeLimit)
    return kLexWriteTooLarge;

  image.Clear();
  if (!image.Reserve(static_cast<uint32_t>(total)))
    return kerr::kOutOfMemory;
  auto* out = reinterpret_cast<uint8_t*>(image.GetData());
  std::memset(out, 0, static_cast<size_t>(total));

  out[kLexVersionOffset] = kLexVersionLength;
  std::memcpy(out + kLexVersionOffset + 1, kLexVersion, kLexVersionLength);
  out[kLexCountOffset] = static_cast<uint8_t>(count);
  out[kLexCountOffset + 1] = static_cast<uint8_t>(count >> 8);

  // Members with bytes first, in order; the empty ones start at the end.
  uint32_t next = kLexHeaderSize + count * kLexEntrySize;
  for (int pass = 0; pass < 2; ++pass) {
    for (uint32_t i = 0; i < count; ++i) {
      const SMember& member = m_members.At(i);
      uint32_t size = member.data.GetLength();
      if ((pass == 0) != (size > 0))
        continue;
      uint8_t* entry = out + kLexHeaderSize + i * kLexEntrySize;
      uint32_t length = member.name.GetLength();
      entry[0] = static_cast<uint8_t>(length);
      std::memcpy(entry + 1, member.name.GetText(), length);
      PutLong(entry + kLexStartOffset, next);
      std::memcpy(out + next, member.data.GetData(), size);
      next += size;
    }
  }
  image.SetLength(static_cast<uint32_t>(total));
  return kLexWriteOk;
}

int32_t CLexArchiveWriter::WriteTo(FileArea area, const CPoolString& name) const {
  CBlockDyn image;
  int32_t result = BuildImage(image);
  if (result != kLexWriteOk)
    return result;
  CNamedFile* file = FileCreate(area, name, 0);
  if (file == nullptr)
    return kLexWriteFileFailed;
  file->Write(image.GetData(), image.GetLength());
  result = file->GetStatus() == kFileOk ? kLexWriteOk : kLexWriteFileFailed;
  DeleteObject(file);
  return result;
}
