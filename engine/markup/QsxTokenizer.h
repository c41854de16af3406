// The markup as a stream of items.
//
// CQsxSource is an abstract stream: CQsxFileSource gives the bytes of a
// markup file (0 to 255, 65535 at the end), CQsxTokenizer cuts such a
// stream into items:
//   0  a text run, up to the next '<' or the end
//   1  one code of category d (but de, which opens a style entry)
//   2  a group of codes of category s (an sZ code ends its group)
//   3  a group of codes of category p, or one pa code (which ends a group)
//   4  one code of category e
//   5  a group of codes of any other category
//   6  a group of codes of category c
//   7  a style entry: from '<de' to the closing '<df0>' or '<df1>'
//  -1  the end, or a malformed code
// A group is a run of codes that follow each other directly and share
// their category letter. A code that must stand alone (d, e, pa, de) is
// cut off a group and read by the next call. A '>' ends a code wherever it
// stands, also inside a string parameter. A NUL byte is dropped from a
// text run; inside a code it makes the code malformed.
//
// Error words: the tokenizer's is 501 without a source, or one moved in
// from the source; the file source's 504 when the file could not be opened,
// or a file status after a failed seek.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/PoolString.h"

class CBufferedFile;

inline constexpr uint16_t kQsxSourceEnd = 65535;

enum EQsxItemKind : int16_t {
  kQsxItemEnd = -1,
  kQsxItemText = 0,
  kQsxItemDCode = 1,
  kQsxItemSGroup = 2,
  kQsxItemPGroup = 3,
  kQsxItemECode = 4,
  kQsxItemOtherGroup = 5,
  kQsxItemCGroup = 6,
  kQsxItemStyleEntry = 7,
};

class CQsxSource : public CEngineObject {
public:
  CQsxSource() = default;
  CQsxSource(const CQsxSource&) = delete;
  CQsxSource& operator=(const CQsxSource&) = delete;
  virtual ~CQsxSource() = default;

  virtual uint16_t Next() = 0;
  virtual void Rewind() = 0;
  virtual void Back(int16_t count) = 0;
  virtual CPoolString GetCurrent() const = 0;

  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = 0; }
  // Moves this source's error word into error (when it is 0 there) and
  // clears it; true when there was one.
  bool MoveErrorTo(int32_t& error);

protected:
  int32_t m_error = 0;
};

class CQsxFileSource : public CQsxSource {
public:
  // Opens the file in file area 2, binary.
  explicit CQsxFileSource(const CPoolString& name);
  ~CQsxFileSource() override;

  uint16_t Next() override;
  void Rewind() override;
  // Back by count bytes (to 0 when the position is smaller).
  void Back(int16_t count) override;
  // The current character; empty for NUL or the end.
  CPoolString GetCurrent() const override;
  // The bytes read so far.
  int32_t Tell() const;

private:
  void TakeFileStatus();

  CBufferedFile* m_file = nullptr;
  uint16_t m_current = kQsxSourceEnd;
};

class CQsxTokenizer : public CQsxSource {
public:
  // Error 501 without a source; the source's error word is moved in.
  explicit CQsxTokenizer(CQsxSource* source);
  ~CQsxTokenizer() override;

  // The next item's kind (EQsxItemKind).
  uint16_t Next() override;
  void Rewind() override;
  // Count 1 gives back the last item read; any other count does nothing.
  void Back(int16_t count) override;
  CPoolString GetCurrent() const override;
  int16_t NextItem() { return static_cast<int16_t>(Next()); }
  // How many characters the last item took from the source.
  uint32_t GetItemLength() const { return m_itemLength; }
  // The last -1 came from a malformed code or an unclosed style entry,
  // not from the end of the input.
  bool IsMalformed() const { return m_malformed; }

  // The kind of a group's category letter: d 1, s 2, p 3, e 4, c 6, any
  // other 5.
  static int16_t KindOfCategory(uint16_t category);

private:
  // Keeps a character of the item (a NUL counts but adds nothing).
  bool Keep(uint16_t c);
  // Drops the last n characters of the item text.
  void DropKept(uint32_t n);

  CQsxSource* m_source = nullptr;
  // The item text, kept as bytes and made a text on demand.
  char* m_bytes = nullptr;
  uint32_t m_byteCount = 0;
  uint32_t m_byteCapacity = 0;
  uint32_t m_itemLength = 0;
  bool m_malformed = false;
};
