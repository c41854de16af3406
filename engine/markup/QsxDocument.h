// A markup document, read from a markup file or written to one.
//
// Reading: OpenRead (or AttachSource), Rewind, ReadHeader until it answers
// false, then ReadNext until it answers false (the caller reads the last
// kind, and the text or codes of each item). The header's dh codes go into
// the dh table, its style entries into the style sheet and its eq codes
// into the embedded objects; ReadHeader gives the other header codes (dx0,
// da0, ...) in file order.
//
// Writing: OpenWrite, then text, codes, style entries, dh records and
// objects in any order, then Save (or WriteDocument). Each kind of part is
// parked in a record kind of its own in a temporary record store, and
// written out in this order, without separators:
//   '<dx0s"QSX file">', '<da0s"' title '">', the object codes, the
//   embedded object store's codes, the dh table's codes (position 0 first),
//   the dh codes written, the style entries, the body.
// Nothing of a document being written is held in memory whole.
//
// Error words: 501 out of memory or an open that failed, 3 an output file
// that could not be created, or one moved in from a component (the
// tokenizer, the style sheet, the object store, the record store, the
// output file). Operations that need error word 0 do nothing until the
// caller clears it.
#pragma once

#include <cstdint>

#include "engine/base/BlockDyn.h"
#include "engine/base/PoolString.h"
#include "engine/markup/QsxCodeSet.h"
#include "engine/markup/QsxDhTable.h"
#include "engine/markup/QsxObjectStore.h"
#include "engine/markup/QsxSink.h"
#include "engine/markup/QsxStyleSheet.h"
#include "engine/markup/QsxTokenizer.h"
#include "engine/markup/TempDataStore.h"

class CBufferedFile;
class CNamedFile;

enum EQsxReadState : uint16_t {
  kQsxNotReading = 0,
  kQsxInHeader = 1,
  kQsxInBody = 2,
};

class CQsxDocument {
public:
  CQsxDocument();
  // OpenWrite when writing, else OpenRead.
  CQsxDocument(const CPoolString& name, bool writing);
  ~CQsxDocument();
  CQsxDocument(const CQsxDocument&) = delete;
  CQsxDocument& operator=(const CQsxDocument&) = delete;

  void Reset();
  void Close();

  // --- Reading ---
  bool OpenRead(const CPoolString& name);
  // A tokenizer over the caller's source; read state 1.
  bool AttachSource(CQsxSource* source);
  void CloseRead();
  void SetFileName(const CPoolString& name) { m_fileName = name; }
  bool Rewind();
  // The next header code other than dh and eq codes and style entries,
  // which are taken into the document.
  bool ReadHeader(CQsxCode& code);
  // The next header code other than dh codes and style entries.
  bool ReadHeaderCode(CQsxCode& code);
  // Takes an eq code of the header into the embedded objects; false, with
  // the objects' error word moved in, when that fails.
  bool AddObjectCode(const CQsxCode& code);
  bool ReadNext();
  bool AtEnd();

  int16_t GetLastKind() const { return m_lastKind; }
  CPoolString GetText() const { return m_itemText; }
  CQsxCodeSet GetCodes() const { return m_itemCodes; }
  CQsxCodeSet GetSCodes() const { return m_sCodes; }
  // The last item as it stood in the input.
  CPoolString GetItemSource() const;
  int16_t GetCurrentStyle() const { return m_currentStyle; }
  uint16_t GetReadState() const { return m_readState; }
  // The last item that ended reading was malformed (a bad or cut code, a
  // style entry without its end), not the end of the input.
  bool IsMalformed() const;
  CQsxStyleSheet& GetStyleSheet() { return m_styleSheet; }
  CQsxDhTable& GetDhTable() { return m_dhTable; }
  CQsxObjectStore& GetObjects() { return m_objects; }
  CQsxCodeSet ResolveCurrentStyle();
  uint16_t GetCurrentStyleKind() const;
  const CPoolString& GetTitle() const { return m_title; }

  // --- Writing ---
  bool OpenWrite(const CPoolString& name);
  bool SetTitle(const CPoolString& title);
  bool AppendText(const CPoolString& text);
  bool AppendChar(char c);
  // Always into the body, also inside a style entry.
  bool WriteBodyCode(const CQsxCode& code);
  bool WriteCode(const CQsxCode& code);
  bool WriteCodeText(const CPoolString& text);
  bool WriteStyleCode(int16_t style);
  bool WriteFormat(uint16_t kind, const CPoolString& name, const CQsxCodeSet& codes);
  bool DefineBaseStyle(uint16_t kind, const CPoolString& name, const CQsxCodeSet& codes);
  bool DefineStyle(uint16_t kind, uint16_t baseKind, const CPoolString& name,
                   const CQsxCodeSet& codes);
  bool BeginStyleEntry(int16_t style, int16_t basedOn);
  bool EndStyleEntry();
  // The style sheet's entries into the style entries.
  bool StoreStyleSheet();
  bool WriteStyleSheet(CQsxSink* sink);
  bool WriteDh(int16_t number, const CQsxDhRecord& record);
  bool WriteObjectCode(const CQsxCode& code);
  // The text of a header code, as it is, among the object codes.
  bool WriteObjectCodeText(const CPoolString& text);
  bool WriteObjectFromFile(CNamedFile* file, uint32_t count, uint16_t object, uint16_t number);
  bool WriteObjectFromBufferedFile(CBufferedFile* file, uint32_t count, uint16_t object,
                                   uint16_t number);
  bool WriteObjectFromMemory(const uint8_t* bytes, uint32_t count, uint16_t object,
                             uint16_t number);
  // Copies a document being read, from its start, into this one, being
  // written: every header and body item as it stands, in its order (the
  // header's codes among the object codes, dh codes or style entries,
  // after the last part of a later kind), the leading dx0 left out and
  // the da0 after it taken as the title.
  // The source takes its header in as ReadHeader would. False when the
  // source is malformed (IsMalformed) or fails, or a write fails.
  bool CopyFrom(CQsxDocument& source);
  bool WriteDocument(CQsxSink* sink);
  // Writes the document to its file. A write that fails leaves no file.
  bool Save();

  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = 0; }
  // The temporary record store's files (empty while not writing).
  CPoolString GetStoreFileName() const;
  CPoolString GetStoreIndexFileName() const;

private:
  // Record kinds of the temporary record store.
  enum { kDhKind, kObjectKind, kStyleKind, kBodyKind, kKindCount };

  bool Append(int kind, const CPoolString& text);
  // The pending text into the body; true when there was none or it went.
  bool FlushPending();
  void CopyKind(int kind, CQsxSink* sink);
  void MoveStyleSheetError();
  bool MoveStoreError();
  template <typename ReadChunk>
  bool WriteObjectChunks(uint32_t count, uint16_t object, uint16_t number, ReadChunk read);

  int32_t m_error = 0;
  CPoolString m_title;
  CQsxStyleSheet m_styleSheet;
  CQsxDhTable m_dhTable;
  CQsxObjectStore m_objects;
  CQsxTokenizer* m_tokenizer = nullptr;
  bool m_sCodesFlag = false;
  uint16_t m_readState = kQsxNotReading;
  bool m_styleEntryFlag = false;
  CPoolString m_styleEntryText;
  CQsxCodeSet m_sCodes;
  int16_t m_currentStyle = 0;
  int16_t m_lastKind = 0;
  CPoolString m_itemText;
  CQsxCodeSet m_itemCodes;
  CPoolString m_pendingText;
  CPoolString m_fileName;
  CQsxFileSource* m_fileSource = nullptr;
  CTempDataStore* m_store = nullptr;
  uint32_t m_kinds[kKindCount] = {};
  uint8_t* m_workBuffer = nullptr;
};
