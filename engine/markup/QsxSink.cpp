#include "engine/markup/QsxSink.h"

#include "engine/base/EngineFile.h"
#include "engine/base/FileSystem.h"
#include "engine/markup/MarkupErrors.h"
#include "engine/markup/QsxDhTable.h"

#include <cstring>

namespace {
constexpr uint32_t kSinkBuffer = 65536;
}  // namespace

int32_t CQsxSink::WriteDhTable(const CQsxDhTable& table) {
  for (uint16_t i = 0; i < table.GetCount(); ++i)
    WriteCode(table.GetCodeAt(i));
  return 0;
}

int32_t CQsxSink::WriteCodeSet(const CQsxCodeSet& codes) {
  for (uint16_t i = 0; i < codes.Count(); ++i)
    WriteCode(codes.GetAt(i));
  return 0;
}

int32_t CQsxSink::WriteCode(const CQsxCode& code) {
  return WriteString(code.ToText());
}

int32_t CQsxSink::WriteChar(char c) {
  uint8_t byte = static_cast<uint8_t>(c);
  Write(&byte, 1);
  return 0;
}

int32_t CQsxSink::WriteString(const CPoolString& text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.GetText());
  for (uint32_t done = 0, length = text.GetLength(); done < length;) {
    uint32_t take = length - done > 0xFFFF ? 0xFFFF : length - done;
    Write(bytes + done, static_cast<uint16_t>(take));
    done += take;
  }
  return 0;
}

CQsxFileSink::CQsxFileSink(const CPoolString& name) : m_name(name) {
  FileResolvePath(kAreaDataPlain, m_name);
  m_file = FileCreate(kAreaDataPlain, m_name, 0);
  if (m_file == nullptr) {
    m_error = kmarkup::kMarkupNoOutput;
    return;
  }
  m_buffer = static_cast<uint8_t*>(EngineAllocBytes(kSinkBuffer));
  Finish();
}

CQsxFileSink::~CQsxFileSink() {
  Flush();
  DeleteObject(m_file);
  EngineFreeBytes(m_buffer);
}

void CQsxFileSink::Flush() {
  if (m_file != nullptr && m_held > 0)
    m_file->Write(m_buffer, m_held);
  m_held = 0;
}

void CQsxFileSink::Write(const uint8_t* bytes, uint16_t count) {
  if (m_file == nullptr || count == 0)
    return;
  if (m_buffer == nullptr) {
    m_file->Write(bytes, count);
    return;
  }
  if (m_held + count > kSinkBuffer)
    Flush();
  std::memcpy(m_buffer + m_held, bytes, count);
  m_held += count;
}

int32_t CQsxFileSink::Finish() {
  Flush();
  if (m_file != nullptr && m_file->GetStatus() != kFileOk) {
    if (m_error == 0)
      m_error = m_file->GetStatus();
    m_file->ClearStatus();
  }
  return m_error;
}

void CQsxFileSink::Discard() {
  m_held = 0;
  if (m_file == nullptr)
    return;
  DeleteObject(m_file);
  m_file = nullptr;
  FileDelete(kAreaDataPlain, m_name);
}

CPoolString QsxThreeDigits(uint32_t number) {
  char digits[4] = {static_cast<char>('0' + number / 100 % 10),
                    static_cast<char>('0' + number / 10 % 10), static_cast<char>('0' + number % 10),
                    '\0'};
  return CPoolString(digits);
}

CPoolString QsxEscapeBytes(const uint8_t* bytes, uint32_t count) {
  CPoolString text;
  if (bytes == nullptr || count == 0 || !text.Reserve(count + 1))
    return text;
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t byte = bytes[i];
    if (byte == '>' || byte == 0 || byte == '"' || byte == '<' || byte == '\\' || byte == 255) {
      text.AppendChar('\\');
      text.Append(QsxThreeDigits(byte));
    } else {
      text.AppendChar(static_cast<char>(byte));
    }
  }
  return text;
}

uint32_t QsxUnescapeBytes(CPoolString& text, uint8_t* bytes, uint32_t maximum) {
  uint32_t length = text.GetLength();
  uint32_t at = 0;
  uint32_t produced = 0;
  auto digit = [&](uint32_t i) {
    return i < length && text.CharAt(i) >= '0' && text.CharAt(i) <= '9';
  };
  while (at < length && produced < maximum && bytes != nullptr) {
    char c = static_cast<char>(text.CharAt(at));
    if (c == '\\' && digit(at + 1) && digit(at + 2) && digit(at + 3)) {
      uint32_t value = static_cast<uint32_t>(text.CharAt(at + 1) - '0') * 100 +
                       static_cast<uint32_t>(text.CharAt(at + 2) - '0') * 10 +
                       static_cast<uint32_t>(text.CharAt(at + 3) - '0');
      bytes[produced++] = static_cast<uint8_t>(value);
      at += 4;
    } else {
      bytes[produced++] = static_cast<uint8_t>(c);
      at += 1;
    }
  }
  CPoolString rest;
  text.Mid(rest, at, length - at);
  text = rest;
  return produced;
}
