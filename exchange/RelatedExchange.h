// The exchange of one process: at most one block open, as writer or as
// reader (exchange/Relink.h describes the block and the statuses).
#pragma once

#include <cstdint>

#include "exchange/Relink.h"
#include "platform/Types.h"

class CRelatedExchange {
public:
  static constexpr uint32_t kWriter = 0x1;
  static constexpr uint32_t kReader = 0x2;
  static constexpr uint32_t kEndSignalled = 0x100;
  // The block name holds at most this many characters.
  static constexpr size_t kMaxNameLength = 255;

  CRelatedExchange() = default;
  ~CRelatedExchange();
  CRelatedExchange(const CRelatedExchange&) = delete;
  CRelatedExchange& operator=(const CRelatedExchange&) = delete;

  int32_t Init(const WCHAR* title, const WCHAR* name, uint32_t capacity);
  int32_t Open(const WCHAR* name);
  int32_t AddData(const void* data, uint32_t length, int32_t type);
  int32_t GetData(int32_t* type, void* data, uint32_t* length);
  int32_t End();
  int32_t AddWord(const RelatedWord* word, int32_t type);
  int32_t GetWord(RelatedWord* word, int32_t* type);
  int32_t Flush();
  int32_t SetEnd();
  uint32_t GetUsedSize() const;

  uint32_t GetFlags() const { return m_flags; }
  uint32_t GetPosition() const { return m_position; }

private:
  // The block's name from the exchange name; false when it is too long.
  static bool BlockName(const WCHAR* name, WCHAR* out, size_t room);
  uint32_t Read32(uint32_t offset) const;
  void Write32(uint32_t offset, uint32_t value);
  // Appends bytes at the position and moves the used size with it.
  void Append(const void* bytes, uint32_t length);
  // Posts the end message to the window the block's title names.
  void SignalEnd();
  void Close();

  HANDLE m_mapping = nullptr;
  uint32_t m_flags = 0;
  BYTE* m_view = nullptr;
  uint32_t m_position = 0;
  // The bytes mapped: every offset read or written lies below it.
  uint32_t m_size = 0;
};

// The exchange the library's exports work on.
CRelatedExchange& ProcessExchange();
