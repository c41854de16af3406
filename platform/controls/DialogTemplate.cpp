#include "platform/controls/DialogTemplate.h"

namespace {

// A cursor over the template's bytes; every read checks the room first.
class CTemplateReader {
public:
  CTemplateReader(const BYTE* data, size_t size) : m_data(data), m_size(size) {}

  bool Word(WORD& value) {
    if (m_size - m_at < 2)
      return false;
    value = static_cast<WORD>(m_data[m_at] | (m_data[m_at + 1] << 8));
    m_at += 2;
    return true;
  }
  bool Short(short& value) {
    WORD word = 0;
    if (!Word(word))
      return false;
    value = static_cast<short>(word);
    return true;
  }
  bool Dword(DWORD& value) {
    WORD low = 0, high = 0;
    if (!Word(low) || !Word(high))
      return false;
    value = static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16);
    return true;
  }
  bool Byte(BYTE& value) {
    if (m_size - m_at < 1)
      return false;
    value = m_data[m_at++];
    return true;
  }
  // A NUL-terminated text (the terminator must be inside the bytes).
  bool Text(std::u16string& text) {
    text.clear();
    for (;;) {
      WORD unit = 0;
      if (!Word(unit))
        return false;
      if (unit == 0)
        return true;
      text.push_back(static_cast<char16_t>(unit));
    }
  }
  // 0: nothing; 0xFFFF: a number follows; else a text starting here.
  bool Name(SDialogName& name) {
    name = SDialogName{};
    if (m_size - m_at < 2)
      return false;
    const WORD first = static_cast<WORD>(m_data[m_at] | (m_data[m_at + 1] << 8));
    if (first == 0xFFFF) {
      m_at += 2;
      name.isNumber = true;
      return Word(name.number);
    }
    return Text(name.text);
  }
  bool Skip(size_t count) {
    if (m_size - m_at < count)
      return false;
    m_at += count;
    return true;
  }
  bool Align4() { return Skip(((m_at + 3) & ~static_cast<size_t>(3)) - m_at); }
  const BYTE* Here() const { return m_data + m_at; }
  size_t Offset() const { return m_at; }

private:
  const BYTE* m_data;
  size_t m_size;
  size_t m_at = 0;
};

bool ReadItem(CTemplateReader& in, bool extended, SDialogItemTemplate& item) {
  if (!in.Align4())
    return false;
  if (extended) {
    if (!in.Dword(item.helpId) || !in.Dword(item.exStyle) || !in.Dword(item.style))
      return false;
  } else if (!in.Dword(item.style) || !in.Dword(item.exStyle)) {
    return false;
  }
  if (!in.Short(item.x) || !in.Short(item.y) || !in.Short(item.cx) || !in.Short(item.cy))
    return false;
  if (extended) {
    if (!in.Dword(item.id))
      return false;
  } else {
    WORD id = 0;
    if (!in.Word(id))
      return false;
    item.id = id;
  }
  if (!in.Name(item.windowClass) || !in.Name(item.title))
    return false;
  // A class must be named: an empty name makes no window.
  if (!item.windowClass.isNumber && item.windowClass.text.empty())
    return false;
  if (!in.Word(item.creationSize))
    return false;
  item.creationData = item.creationSize != 0 ? in.Here() : nullptr;
  return in.Skip(item.creationSize);
}

}  // namespace

bool ReadDialogTemplate(const void* data, size_t size, SDialogTemplate& out) {
  out = SDialogTemplate{};
  if (data == nullptr)
    return false;
  CTemplateReader in(static_cast<const BYTE*>(data), size);
  SDialogTemplate read;
  WORD version = 0, signature = 0;
  {
    CTemplateReader peek(static_cast<const BYTE*>(data), size);
    if (!peek.Word(version) || !peek.Word(signature))
      return false;
  }
  read.extended = signature == 0xFFFF;
  if (read.extended) {
    if (version != 1)
      return false;
    in.Skip(4);
    if (!in.Dword(read.helpId) || !in.Dword(read.exStyle) || !in.Dword(read.style))
      return false;
  } else if (!in.Dword(read.style) || !in.Dword(read.exStyle)) {
    return false;
  }
  WORD count = 0;
  if (!in.Word(count) || !in.Short(read.x) || !in.Short(read.y) || !in.Short(read.cx) || !in.Short(read.cy))
    return false;
  if (!in.Name(read.menu) || !in.Name(read.windowClass) || !in.Text(read.title))
    return false;
  if (read.style & DS_SETFONT) {
    read.hasFont = true;
    if (!in.Word(read.pointSize))
      return false;
    if (read.extended && (!in.Word(read.weight) || !in.Byte(read.italic) || !in.Byte(read.charSet)))
      return false;
    if (!in.Text(read.face))
      return false;
  }
  // Every item takes at least 24 bytes: refuse a count the bytes cannot
  // hold before making room for it.
  if (static_cast<size_t>(count) * 24 > size)
    return false;
  read.items.resize(count);
  for (SDialogItemTemplate& item : read.items)
    if (!ReadItem(in, read.extended, item))
      return false;
  read.size = in.Offset();
  out = std::move(read);
  return true;
}
