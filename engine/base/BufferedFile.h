// Buffered text and binary files.
//
// CBufferedFile keeps a 4096-byte window of a file in memory and works
// through an underlying engine file (a disk file or a ".lex" archive
// member) that it opens by its full name on first access. The window is
// never aligned: it starts wherever a read or write missed it. Bytes
// written stay in the window until it moves, the file closes or is
// removed, or the object is destroyed.
//
// Text mode (the default): a line ends at CR LF, or at a NUL byte; CR never
// reaches the caller, a lone LF is a character of the line, and '\n' is
// written as CR LF. Binary mode: LF ends a line, CR stays in it, and every
// byte is written as it is. A line longer than 30000 characters comes in
// pieces of at least 30000.
//
// Reading at the end of the data sets eof and leaves the status 0, over an
// archive member as over a disk file: Seek still works and reads again.
// While the status is not 0 nothing is read or written, and IsEof answers
// true, so that a loop reading to the end of the file always ends.
#pragma once

#include <cstdint>

#include "engine/base/EngineFile.h"
#include "engine/base/PoolString.h"

inline constexpr int32_t kBufferedWindowSize = 4096;
inline constexpr uint32_t kBufferedLineLimit = 30000;
inline constexpr int32_t kBufferedLineChunk = 80;

inline constexpr int32_t kBufferedModeBinary = 1;
inline constexpr int32_t kBufferedModeText = 2;

class CBufferedFile : public CEngineFile {
public:
  // Closed, in text mode, with no underlying file and no window. With a
  // name it starts at end of file until it is opened.
  CBufferedFile(bool write, bool share, bool read);
  CBufferedFile(const CPoolString& name, bool write, bool share, bool read);
  // Writes what the window holds, then deletes the underlying file.
  ~CBufferedFile() override;

  bool IsDiskFile() const override { return false; }
  // Opens the underlying file (for reading; with the write flag, for
  // reading and writing when shared, for update otherwise) and moves it to
  // the position: status 3 when it cannot be opened. An underlying file
  // already present is reopened.
  void Open() override;
  // Writes the window; the underlying file stays open.
  void Close() override;
  // Writes the window, then deletes the file on disk.
  void Remove() override;
  // Creates the underlying file, or empties it: status 3 when it cannot.
  // The argument is not used.
  void Create(int32_t flag) override;
  void OpenExisting() override { Open(); }

  void Activate() { Open(); }
  void Deactivate() { Close(); }
  // End of file was reached, or the status is not 0.
  bool IsEof() const { return m_eof != 0 || m_status != kFileOk; }
  // 1 (and nothing done) while the status is not 0; otherwise 0.
  int32_t Seek(int32_t position);
  int32_t Tell() const { return m_position; }
  // The next line without its end; at the end of the data the line holds
  // what was left and IsEof answers true.
  void ReadLine(CPoolString& line);
  // Copies up to count bytes (no line-end translation); answers how many.
  int32_t Read(void* buffer, int32_t count);
  void NewLine() { PutTextChar('\n'); }
  void WriteLine(const CPoolString& text);
  int32_t PutChar(char c) { return PutTextChar(static_cast<uint8_t>(c)); }
  void WriteString(const CPoolString& text);
  // Answers count, or -1 when the status is not 0 afterwards.
  int32_t Write(const void* buffer, int32_t count);
  // '\n' becomes CR LF in text mode. Answers c.
  int32_t PutTextChar(int32_t c);
  // Stores one byte at the position. Answers c, or -1 when the window
  // cannot be had.
  int32_t PutRawChar(int32_t c);
  // The next byte (0 to 255; CR skipped in text mode), or -1 at the end or
  // while the status is not 0.
  int32_t GetChar();
  // 'b' binary, any other character text. Answers the new mode.
  int32_t SetMode(char c);
  int32_t GetMode() const { return m_mode; }

  CNamedFile* GetUnderlyingFile() const { return m_file; }

private:
  // The window's bytes at position, with count lowered to what is there;
  // null when there is no window or no underlying file.
  uint8_t* GetWindow(int32_t position, int32_t& count);
  void Flush();

  uint8_t m_eof;
  int32_t m_mode = kBufferedModeText;
  uint8_t* m_buffer = nullptr;
  int32_t m_bufferStart = 0;
  int32_t m_bufferCount = 0;
  CNamedFile* m_file = nullptr;
  uint8_t m_dirty = 0;
};
