// Where a markup document is written: the abstract sink, whose writing
// operations all come down to Write of bytes, and the sink of a new disk
// file in the engine's temporary area (area 5; a name with '\' or ':' is
// used as it is). Also the escapes of byte strings in markup text.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/PoolString.h"
#include "engine/markup/QsxCode.h"
#include "engine/markup/QsxCodeSet.h"

class CNamedFile;
class CQsxDhTable;

class CQsxSink : public CEngineObject {
public:
  CQsxSink() = default;
  CQsxSink(const CQsxSink&) = delete;
  CQsxSink& operator=(const CQsxSink&) = delete;
  virtual ~CQsxSink() = default;

  // The dh0 code of each record from position 0 on.
  virtual int32_t WriteDhTable(const CQsxDhTable& table);
  virtual int32_t WriteCodeSet(const CQsxCodeSet& codes);
  virtual int32_t WriteCode(const CQsxCode& code);
  virtual int32_t WriteChar(char c);
  // Nothing for an empty text; a text longer than 65535 characters goes in
  // pieces.
  virtual int32_t WriteString(const CPoolString& text);
  virtual void Write(const uint8_t* bytes, uint16_t count) = 0;

  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = 0; }

protected:
  int32_t m_error = 0;
};

class CQsxFileSink : public CQsxSink {
public:
  // Creates the file anew (an existing one is replaced): error word 3
  // without a file, else the file's status.
  explicit CQsxFileSink(const CPoolString& name);
  ~CQsxFileSink() override;
  void Write(const uint8_t* bytes, uint16_t count) override;
  // Closes the file and deletes it: what a failed write leaves.
  void Discard();
  // Writes what is held; the file's status moves into the error word,
  // which is answered.
  int32_t Finish();

private:
  void Flush();

  CNamedFile* m_file = nullptr;
  CPoolString m_name;
  // Bytes held for one larger write.
  uint8_t* m_buffer = nullptr;
  uint32_t m_held = 0;
};

// The last three decimal digits of the number, zero-filled.
CPoolString QsxThreeDigits(uint32_t number);
// '>', NUL, '"', '<', '\' and 255 as '\' and their three digits.
CPoolString QsxEscapeBytes(const uint8_t* bytes, uint32_t count);
// Reads the text up to its end or until maximum bytes are produced ('\' and
// three digits give one byte, the low 8 bits of their value); the text
// keeps what was not read. The count of bytes produced.
uint32_t QsxUnescapeBytes(CPoolString& text, uint8_t* bytes, uint32_t maximum);
