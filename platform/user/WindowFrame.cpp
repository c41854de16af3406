#include "platform/user/WindowFrame.h"

#include <algorithm>

namespace {

constexpr DWORD kMagic = 0x4E57534B;  // "KSWN"
constexpr WORD kVersion = 1;
constexpr size_t kFixedBody = 8 + 4 + 4 + 8 + 8 + 8 + 8 + 4 + 4 + 4 + 4;
constexpr size_t kFixedEntry = 8 + 4 + 4 + 16 + 2 + 2;

void Put16(std::vector<BYTE>& out, WORD value) {
  out.push_back(static_cast<BYTE>(value));
  out.push_back(static_cast<BYTE>(value >> 8));
}
void Put32(std::vector<BYTE>& out, DWORD value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<BYTE>(value >> shift));
}
void Put64(std::vector<BYTE>& out, uint64_t value) {
  for (int shift = 0; shift < 64; shift += 8)
    out.push_back(static_cast<BYTE>(value >> shift));
}
void PutText(std::vector<BYTE>& out, const std::u16string& text) {
  const WORD count = static_cast<WORD>(std::min<size_t>(text.size(), kFrameMaxText));
  Put16(out, count);
  for (WORD i = 0; i < count; ++i)
    Put16(out, text[i]);
}

class CReader {
public:
  CReader(const BYTE* bytes, size_t size) : m_at(bytes), m_left(size) {}
  bool Take16(WORD& value) {
    if (m_left < 2)
      return false;
    value = static_cast<WORD>(m_at[0] | (m_at[1] << 8));
    Skip(2);
    return true;
  }
  bool Take32(DWORD& value) {
    if (m_left < 4)
      return false;
    value = 0;
    for (int i = 3; i >= 0; --i)
      value = (value << 8) | m_at[i];
    Skip(4);
    return true;
  }
  bool Take64(uint64_t& value) {
    if (m_left < 8)
      return false;
    value = 0;
    for (int i = 7; i >= 0; --i)
      value = (value << 8) | m_at[i];
    Skip(8);
    return true;
  }
  bool TakeInt(LONG& value) {
    DWORD raw = 0;
    if (!Take32(raw))
      return false;
    value = static_cast<LONG>(raw);
    return true;
  }
  bool TakeText(std::u16string& text) {
    WORD count = 0;
    if (!Take16(count) || count > kFrameMaxText || m_left < static_cast<size_t>(count) * 2)
      return false;
    text.resize(count);
    for (WORD i = 0; i < count; ++i) {
      WORD unit = 0;
      Take16(unit);
      text[i] = static_cast<char16_t>(unit);
    }
    return true;
  }
  bool TakeBytes(std::vector<BYTE>& out, size_t count) {
    if (m_left < count)
      return false;
    out.assign(m_at, m_at + count);
    Skip(count);
    return true;
  }
  size_t Left() const { return m_left; }

private:
  void Skip(size_t count) {
    m_at += count;
    m_left -= count;
  }
  const BYTE* m_at;
  size_t m_left;
};

bool KnownKind(WORD kind) { return (kind >= kFrameList && kind <= kFrameShot) || kind == kFrameAnswer; }

}  // namespace

void EncodeWindowFrame(const SWindowFrame& frame, std::vector<BYTE>& out) {
  std::vector<BYTE> body;
  body.reserve(kFixedBody + frame.data.size());
  Put64(body, frame.window);
  Put32(body, frame.message);
  Put32(body, frame.flags);
  Put64(body, frame.wParam);
  Put64(body, frame.lParam);
  Put64(body, frame.extra);
  Put64(body, static_cast<uint64_t>(frame.result));
  Put32(body, frame.status);
  Put32(body, frame.timeout);
  Put32(body, static_cast<DWORD>(frame.data.size()));
  body.insert(body.end(), frame.data.begin(), frame.data.end());
  const size_t entries = std::min<size_t>(frame.windows.size(), kFrameMaxEntries);
  Put32(body, static_cast<DWORD>(entries));
  for (size_t i = 0; i < entries; ++i) {
    const SFrameWindow& entry = frame.windows[i];
    Put64(body, entry.window);
    Put32(body, entry.processId);
    Put32(body, entry.threadId);
    Put32(body, static_cast<DWORD>(entry.rect.left));
    Put32(body, static_cast<DWORD>(entry.rect.top));
    Put32(body, static_cast<DWORD>(entry.rect.right));
    Put32(body, static_cast<DWORD>(entry.rect.bottom));
    PutText(body, entry.className);
    PutText(body, entry.title);
  }
  out.clear();
  out.reserve(kFrameHeaderSize + body.size());
  Put32(out, kMagic);
  Put16(out, kVersion);
  Put16(out, frame.kind);
  Put32(out, static_cast<DWORD>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
}

bool ParseWindowFrameHeader(const BYTE* header, WORD& kind, DWORD& bodyLength) {
  CReader reader(header, kFrameHeaderSize);
  DWORD magic = 0;
  WORD version = 0;
  reader.Take32(magic);
  reader.Take16(version);
  reader.Take16(kind);
  reader.Take32(bodyLength);
  return magic == kMagic && version == kVersion && KnownKind(kind) && bodyLength >= kFixedBody &&
         bodyLength <= kFrameMaxBody;
}

bool ParseWindowFrameBody(WORD kind, const BYTE* body, size_t size, SWindowFrame& frame) {
  frame = SWindowFrame{};
  frame.kind = kind;
  if (!KnownKind(kind) || size < kFixedBody || size > kFrameMaxBody)
    return false;
  CReader reader(body, size);
  uint64_t result = 0;
  DWORD dataSize = 0;
  DWORD entries = 0;
  reader.Take64(frame.window);
  reader.Take32(frame.message);
  reader.Take32(frame.flags);
  reader.Take64(frame.wParam);
  reader.Take64(frame.lParam);
  reader.Take64(frame.extra);
  reader.Take64(result);
  reader.Take32(frame.status);
  reader.Take32(frame.timeout);
  frame.result = static_cast<int64_t>(result);
  if ((frame.flags & ~kFrameKnownFlags) != 0 || frame.message > 0xFFFF)
    return false;
  if (!reader.Take32(dataSize) || dataSize > kFrameMaxData || !reader.TakeBytes(frame.data, dataSize))
    return false;
  if ((frame.flags & kFrameHasText) != 0 && frame.data.size() % 2 != 0)
    return false;
  if (!reader.Take32(entries) || entries > kFrameMaxEntries || reader.Left() / kFixedEntry < entries)
    return false;
  if (entries != 0 && kind != kFrameAnswer)
    return false;
  frame.windows.resize(entries);
  for (SFrameWindow& entry : frame.windows) {
    if (!reader.Take64(entry.window) || !reader.Take32(entry.processId) || !reader.Take32(entry.threadId) ||
        !reader.TakeInt(entry.rect.left) || !reader.TakeInt(entry.rect.top) || !reader.TakeInt(entry.rect.right) ||
        !reader.TakeInt(entry.rect.bottom) || !reader.TakeText(entry.className) || !reader.TakeText(entry.title))
      return false;
  }
  return reader.Left() == 0;
}

bool ParseWindowFrame(const BYTE* bytes, size_t size, SWindowFrame& frame) {
  WORD kind = 0;
  DWORD length = 0;
  if (size < kFrameHeaderSize || !ParseWindowFrameHeader(bytes, kind, length) ||
      size - kFrameHeaderSize != length)
    return false;
  return ParseWindowFrameBody(kind, bytes + kFrameHeaderSize, length, frame);
}

void TextToFrameData(const std::u16string& text, std::vector<BYTE>& data) {
  data.clear();
  data.reserve(text.size() * 2);
  for (char16_t unit : text)
    Put16(data, static_cast<WORD>(unit));
}

bool FrameDataToText(const std::vector<BYTE>& data, std::u16string& text) {
  if (data.size() % 2 != 0)
    return false;
  text.resize(data.size() / 2);
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  return true;
}
