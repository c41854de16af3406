#include "engine/markup/QsxDocument.h"

#include "engine/base/BufferedFile.h"
#include "engine/base/Diagnostics.h"
#include "engine/base/EngineFile.h"
#include "engine/markup/MarkupErrors.h"

namespace {
constexpr uint32_t kWorkBytes = 4096;
constexpr uint32_t kCopyPiece = 4095;
// Pending text longer than this goes into the body before the next code
// comes: the records of a kind are written out back to back, so the output
// is the same, and no long text is grown character by character.
constexpr uint32_t kPendingLimit = 4096;
}  // namespace

CQsxDocument::CQsxDocument() {
  Reset();
}

CQsxDocument::CQsxDocument(const CPoolString& name, bool writing) {
  Reset();
  if (writing)
    OpenWrite(name);
  else
    OpenRead(name);
}

CQsxDocument::~CQsxDocument() {
  DeleteObject(m_store);
  DeleteObject(m_fileSource);
  EngineFreeBytes(m_workBuffer);
  DeleteObject(m_tokenizer);
}

void CQsxDocument::Reset() {
  uint8_t* buffer = static_cast<uint8_t*>(EngineAllocBytes(kWorkBytes));
  if (buffer == nullptr) {
    m_error = kmarkup::kMarkupNoMemory;
    return;
  }
  EngineFreeBytes(m_workBuffer);
  m_workBuffer = buffer;
  // What a document owns goes with the state that refers to it.
  DeleteObject(m_store);
  DeleteObject(m_fileSource);
  DeleteObject(m_tokenizer);
  m_store = nullptr;
  m_fileSource = nullptr;
  m_tokenizer = nullptr;
  m_readState = kQsxNotReading;
  m_lastKind = 0;
  m_currentStyle = 0;
  m_sCodesFlag = false;
  m_styleEntryFlag = false;
  for (uint32_t& kind : m_kinds)
    kind = 0;
  m_title.Clear();
  m_styleEntryText.Clear();
  m_itemText.Clear();
  m_pendingText.Clear();
  m_fileName.Clear();
  m_sCodes.Release();
  m_itemCodes.Release();
  m_styleSheet.Clear();
  m_dhTable.Clear();
  m_objects.Reset();
}

void CQsxDocument::Close() {
  EngineFreeBytes(m_workBuffer);
  m_workBuffer = nullptr;
  DeleteObject(m_store);
  DeleteObject(m_fileSource);
  DeleteObject(m_tokenizer);
  m_store = nullptr;
  m_fileSource = nullptr;
  m_tokenizer = nullptr;
  Reset();
}

CPoolString CQsxDocument::GetStoreFileName() const {
  return m_store != nullptr ? m_store->GetFileName() : CPoolString();
}

CPoolString CQsxDocument::GetStoreIndexFileName() const {
  return m_store != nullptr ? m_store->GetIndexFileName() : CPoolString();
}

// --- Reading ---

bool CQsxDocument::OpenRead(const CPoolString& name) {
  m_fileName = name;
  DeleteObject(m_tokenizer);
  DeleteObject(m_fileSource);
  m_tokenizer = nullptr;
  m_fileSource = NewObject<CQsxFileSource>(name);
  if (m_fileSource != nullptr && m_fileSource->GetError() == 0)
    m_tokenizer = NewObject<CQsxTokenizer>(m_fileSource);
  if (m_tokenizer == nullptr || m_tokenizer->GetError() != 0) {
    DeleteObject(m_tokenizer);
    DeleteObject(m_fileSource);
    m_tokenizer = nullptr;
    m_fileSource = nullptr;
    m_error = kmarkup::kMarkupNoMemory;
    return false;
  }
  return true;
}

bool CQsxDocument::AttachSource(CQsxSource* source) {
  DeleteObject(m_tokenizer);
  m_tokenizer = NewObject<CQsxTokenizer>(source);
  m_sCodesFlag = false;
  m_readState = kQsxInHeader;
  if (m_tokenizer == nullptr) {
    m_error = kmarkup::kMarkupNoMemory;
    return false;
  }
  return true;
}

void CQsxDocument::CloseRead() {
  DeleteObject(m_tokenizer);
  DeleteObject(m_fileSource);
  m_tokenizer = nullptr;
  m_fileSource = nullptr;
}

void CQsxDocument::MoveStyleSheetError() {
  if (m_styleSheet.GetError() != 0) {
    if (m_error == 0)
      m_error = m_styleSheet.GetError();
    m_styleSheet.ClearError();
  }
}

bool CQsxDocument::Rewind() {
  if (m_tokenizer == nullptr || m_error != 0)
    return false;
  m_sCodes.Release();
  m_styleSheet.Clear();
  m_tokenizer->Rewind();
  m_readState = kQsxInHeader;
  m_sCodesFlag = false;
  m_itemText.Clear();
  m_itemCodes.Release();
  m_lastKind = 0;
  m_currentStyle = 0;
  m_tokenizer->MoveErrorTo(m_error);
  MoveStyleSheetError();
  return m_error == 0;
}

bool CQsxDocument::ReadHeaderCode(CQsxCode& code) {
  if (m_tokenizer == nullptr || m_error != 0 || m_readState != kQsxInHeader)
    return false;
  for (;;) {
    int16_t kind = m_tokenizer->NextItem();
    m_lastKind = kind;
    if (kind == kQsxItemDCode) {
      CQsxCodeSet codes;
      codes.FromText(m_tokenizer->GetCurrent());
      CQsxCode first = codes.GetAt(0);
      if (first.GetLetter() != 'h') {
        code = first;
        return true;
      }
      CQsxDhRecord record(first.GetParam(1).GetText());
      record.m_second = first.GetParam(2).GetText();
      record.m_number = static_cast<uint32_t>(first.GetParam(3).GetNumber());
      record.m_third = first.GetParam(4).GetText();
      if (!m_dhTable.Set(static_cast<int16_t>(first.GetParam(0).GetNumber()), record)) {
        m_error = m_dhTable.GetError();
        m_dhTable.ClearError();
        m_readState = kQsxNotReading;
        return false;
      }
    } else if (kind == kQsxItemECode) {
      CQsxCodeSet codes;
      codes.FromText(m_tokenizer->GetCurrent());
      code = codes.GetAt(0);
      return true;
    } else if (kind == kQsxItemStyleEntry) {
      CQsxCodeSet codes;
      codes.FromText(m_tokenizer->GetCurrent());
      if (!m_styleSheet.AddFromCodes(codes) && m_styleSheet.GetError() != 0) {
        MoveStyleSheetError();
        m_readState = kQsxNotReading;
        return false;
      }
    } else {
      if (m_tokenizer->GetError() == 0) {
        m_tokenizer->Back(1);
        m_readState = kQsxInBody;
      } else {
        m_tokenizer->MoveErrorTo(m_error);
        m_readState = kQsxNotReading;
      }
      return false;
    }
  }
}

bool CQsxDocument::AddObjectCode(const CQsxCode& code) {
  if (m_objects.AddFromCode(code) || m_objects.GetError() == 0)
    return true;
  if (m_error == 0)
    m_error = m_objects.GetError();
  m_objects.ClearError();
  return false;
}

bool CQsxDocument::ReadHeader(CQsxCode& code) {
  while (ReadHeaderCode(code)) {
    if (m_lastKind != kQsxItemECode || code.GetLetter() != 'q')
      return true;
    if (!AddObjectCode(code)) {
      m_readState = kQsxNotReading;
      return false;
    }
  }
  return false;
}

bool CQsxDocument::ReadNext() {
  if (m_tokenizer == nullptr)
    return false;
  int16_t kind = m_tokenizer->NextItem();
  m_lastKind = kind;
  m_itemText.Clear();
  m_itemCodes.Release();
  switch (kind) {
    case kQsxItemText:
      m_itemText = m_tokenizer->GetCurrent();
      return true;
    case kQsxItemSGroup:
      m_sCodesFlag = true;
      m_itemCodes.FromText(m_tokenizer->GetCurrent());
      m_sCodes.Release();
      m_sCodes.Append(m_itemCodes);
      return true;
    case kQsxItemPGroup: {
      m_itemCodes.FromText(m_tokenizer->GetCurrent());
      CQsxCode first = m_itemCodes.GetAt(0);
      if (m_sCodesFlag) {
        m_sCodesFlag = false;
        first.SetSwitch(false);
        m_itemCodes.SetAt(0, first);
      }
      if (first.GetCategory() == 'p' && first.GetLetter() == 'a')
        m_currentStyle = static_cast<int16_t>(first.GetParam(0).GetNumber());
      return true;
    }
    case kQsxItemECode:
    case kQsxItemOtherGroup:
    case kQsxItemCGroup:
      m_itemCodes.FromText(m_tokenizer->GetCurrent());
      return true;
    default:
      if (kind == kQsxItemEnd)
        m_tokenizer->MoveErrorTo(m_error);
      return false;
  }
}

bool CQsxDocument::AtEnd() {
  if (m_tokenizer == nullptr)
    return false;
  if (m_tokenizer->NextItem() == kQsxItemEnd)
    return true;
  m_tokenizer->Back(1);
  return false;
}

CPoolString CQsxDocument::GetItemSource() const {
  return m_tokenizer != nullptr ? m_tokenizer->GetCurrent() : CPoolString();
}

bool CQsxDocument::IsMalformed() const {
  return m_tokenizer != nullptr && m_tokenizer->IsMalformed();
}

CQsxCodeSet CQsxDocument::ResolveCurrentStyle() {
  return m_styleSheet.ResolveStyle(static_cast<uint16_t>(m_currentStyle), false);
}

uint16_t CQsxDocument::GetCurrentStyleKind() const {
  return m_styleSheet.GetStyleKind(static_cast<uint16_t>(m_currentStyle));
}

// --- Writing ---

bool CQsxDocument::MoveStoreError() {
  if (m_store == nullptr || m_store->GetError() == 0)
    return false;
  if (m_error == 0)
    m_error = static_cast<int32_t>(m_store->GetError());
  m_store->ClearError();
  return true;
}

bool CQsxDocument::OpenWrite(const CPoolString& name) {
  m_fileName = name;
  DeleteObject(m_store);
  m_store = NewObject<CTempDataStore>();
  if (m_store == nullptr || m_store->GetError() != 0) {
    DeleteObject(m_store);
    m_store = nullptr;
    m_error = kmarkup::kMarkupNoMemory;
    return false;
  }
  for (uint32_t& kind : m_kinds)
    kind = m_store->NewKind();
  return true;
}

bool CQsxDocument::Append(int kind, const CPoolString& text) {
  if (m_store == nullptr || text.IsEmpty())
    return false;
  return m_store->AppendRecord(m_kinds[kind], text.GetLength(), text.GetText()) != 0;
}

bool CQsxDocument::SetTitle(const CPoolString& title) {
  m_title = title;
  return true;
}

bool CQsxDocument::AppendText(const CPoolString& text) {
  m_pendingText.Append(text);
  if (m_pendingText.GetLength() > kPendingLimit)
    return FlushPending();
  return true;
}

bool CQsxDocument::AppendChar(char c) {
  m_pendingText.AppendChar(c);
  if (m_pendingText.GetLength() > kPendingLimit)
    return FlushPending();
  return true;
}

bool CQsxDocument::FlushPending() {
  if (m_pendingText.IsEmpty())
    return true;
  bool appended = Append(kBodyKind, m_pendingText);
  m_pendingText.Clear();
  return appended;
}

bool CQsxDocument::WriteBodyCode(const CQsxCode& code) {
  if (!FlushPending())
    return false;
  CPoolString text = code.ToText();
  return text.IsEmpty() || Append(kBodyKind, text);
}

bool CQsxDocument::WriteCode(const CQsxCode& code) {
  CPoolString text = code.ToText();
  return text.IsEmpty() || WriteCodeText(text);
}

bool CQsxDocument::WriteCodeText(const CPoolString& text) {
  if (m_styleEntryFlag) {
    m_styleEntryText.Append(text);
    return true;
  }
  return FlushPending() && Append(kBodyKind, text);
}

bool CQsxDocument::WriteStyleCode(int16_t style) {
  return WriteCodeText(CQsxCode("pa1", CQsxParam(kQsxNumber, style)).ToText());
}

bool CQsxDocument::WriteFormat(uint16_t kind, const CPoolString& name, const CQsxCodeSet& codes) {
  if (m_error != 0)
    return false;
  uint16_t style = m_styleSheet.FindOrAddStyle(name, kind, codes);
  MoveStyleSheetError();
  return WriteStyleCode(static_cast<int16_t>(style)) && m_error == 0;
}

bool CQsxDocument::DefineBaseStyle(uint16_t kind, const CPoolString& name,
                                   const CQsxCodeSet& codes) {
  m_styleSheet.DefineBaseStyle(name, kind, codes);
  MoveStyleSheetError();
  return m_error == 0;
}

bool CQsxDocument::DefineStyle(uint16_t kind, uint16_t baseKind, const CPoolString& name,
                               const CQsxCodeSet& codes) {
  m_styleSheet.DefineStyle(name, kind, baseKind, codes);
  MoveStyleSheetError();
  return m_error == 0;
}

bool CQsxDocument::BeginStyleEntry(int16_t style, int16_t basedOn) {
  if (m_styleEntryFlag) {
    ReportMessage("Unmatched BeginStyleEntry");
    return false;
  }
  m_styleEntryText =
      CQsxCode("de0", CQsxParam(kQsxNumber, style), CQsxParam(kQsxNumber, basedOn)).ToText();
  m_styleEntryFlag = true;
  return true;
}

bool CQsxDocument::EndStyleEntry() {
  if (!m_styleEntryFlag) {
    ReportMessage("Unmatched EndStyleEntry");
    return false;
  }
  m_styleEntryText.Append(CPoolString("<df0>"));
  m_styleEntryFlag = false;
  return Append(kStyleKind, m_styleEntryText);
}

bool CQsxDocument::StoreStyleSheet() {
  if (m_store == nullptr || m_error != 0)
    return false;
  for (uint16_t i = 0; i < m_styleSheet.GetCount(); ++i) {
    CPoolString text = m_styleSheet.GetEntryAt(static_cast<int16_t>(i)).ToText();
    if (!text.IsEmpty())
      Append(kStyleKind, text);
  }
  MoveStoreError();
  return m_error == 0;
}

bool CQsxDocument::WriteStyleSheet(CQsxSink* sink) {
  if (sink == nullptr)
    return false;
  for (uint16_t i = 0; i < m_styleSheet.GetCount(); ++i)
    sink->WriteString(m_styleSheet.GetEntryAt(static_cast<int16_t>(i)).ToText());
  return true;
}

bool CQsxDocument::WriteDh(int16_t number, const CQsxDhRecord& record) {
  return Append(kDhKind, QsxDhCode(number, record).ToText());
}

bool CQsxDocument::WriteObjectCode(const CQsxCode& code) {
  return Append(kObjectKind, code.ToText());
}

bool CQsxDocument::WriteObjectCodeText(const CPoolString& text) {
  return Append(kObjectKind, text);
}

template <typename ReadChunk>
bool CQsxDocument::WriteObjectChunks(uint32_t count, uint16_t object, uint16_t number,
                                     ReadChunk read) {
  for (uint32_t done = 0; done < count;) {
    uint32_t take = count - done > kQsxChunkBytes ? kQsxChunkBytes : count - done;
    const uint8_t* chunk = read(done, take);
    if (chunk == nullptr)
      return false;
    WriteObjectCode(
        QsxObjectCode(CQsxParam(kQsxLogical, done == 0 ? 1 : 0), object, number, chunk, take));
    done += take;
  }
  return true;
}

bool CQsxDocument::WriteObjectFromFile(CNamedFile* file, uint32_t count, uint16_t object,
                                       uint16_t number) {
  if (file == nullptr || count == 0 || file->GetStatus() != kFileOk)
    return false;
  uint8_t* buffer = static_cast<uint8_t*>(EngineAllocBytes(kQsxChunkBytes));
  if (buffer == nullptr) {
    m_error = kmarkup::kMarkupNoMemory;
    return false;
  }
  bool written = WriteObjectChunks(count, object, number, [&](uint32_t, uint32_t take) {
    file->Read(buffer, take);
    return file->GetStatus() == kFileOk ? buffer : nullptr;
  });
  EngineFreeBytes(buffer);
  return written;
}

bool CQsxDocument::WriteObjectFromBufferedFile(CBufferedFile* file, uint32_t count,
                                               uint16_t object, uint16_t number) {
  if (file == nullptr || count == 0 || file->GetStatus() != kFileOk)
    return false;
  uint8_t* buffer = static_cast<uint8_t*>(EngineAllocBytes(kQsxChunkBytes));
  if (buffer == nullptr) {
    m_error = kmarkup::kMarkupNoMemory;
    return false;
  }
  bool written = WriteObjectChunks(count, object, number, [&](uint32_t, uint32_t take) {
    int32_t got = file->Read(buffer, static_cast<int32_t>(take));
    return file->GetStatus() == kFileOk && got == static_cast<int32_t>(take) ? buffer : nullptr;
  });
  EngineFreeBytes(buffer);
  return written;
}

bool CQsxDocument::WriteObjectFromMemory(const uint8_t* bytes, uint32_t count, uint16_t object,
                                         uint16_t number) {
  if (bytes == nullptr)
    return false;
  WriteObjectChunks(count, object, number,
                    [&](uint32_t done, uint32_t) { return bytes + done; });
  return true;
}

bool CQsxDocument::CopyFrom(CQsxDocument& source) {
  if (m_store == nullptr || m_error != 0 || !source.Rewind())
    return false;
  CQsxTokenizer* tokenizer = source.m_tokenizer;
  // The header: each part goes to the record kind of its own section, or
  // of a later section already begun, so that the order stays as it was.
  int section = kObjectKind;
  bool written = true;
  // The writer puts its own dx0 and da0 first: a dx0 that stands first and
  // a da0 that follows it (or stands first) are those; any later ones are
  // codes like the others.
  int items = 0;
  bool leadingDx = false;
  auto place = [&](int own, const CPoolString& text) {
    static const int kOrder[] = {1, 0, 2};  // dh, objects, style entries
    if (kOrder[own] > kOrder[section])
      section = own;
    written = Append(section, text) && written;
  };
  for (;;) {
    int16_t kind = tokenizer->NextItem();
    source.m_lastKind = kind;
    CPoolString text = tokenizer->GetCurrent();
    CQsxCodeSet codes;
    if (kind == kQsxItemDCode || kind == kQsxItemECode || kind == kQsxItemStyleEntry)
      codes.FromText(text);
    CQsxCode first = codes.GetAt(0);
    bool dx = kind == kQsxItemDCode && first.GetLetter() == 'x' && items == 0;
    bool da = kind == kQsxItemDCode && first.GetLetter() == 'a' &&
              (items == 0 || (items == 1 && leadingDx));
    if (items == 0)
      leadingDx = dx;
    ++items;
    if (dx) {
    } else if (da) {
      m_title = first.GetParam(0).GetText();
    } else if (kind == kQsxItemDCode && first.GetLetter() == 'h') {
      CQsxDhRecord record(first.GetParam(1).GetText());
      record.m_second = first.GetParam(2).GetText();
      record.m_number = static_cast<uint32_t>(first.GetParam(3).GetNumber());
      record.m_third = first.GetParam(4).GetText();
      source.m_dhTable.Set(static_cast<int16_t>(first.GetParam(0).GetNumber()), record);
      place(kDhKind, text);
    } else if (kind == kQsxItemDCode || kind == kQsxItemECode) {
      if (kind == kQsxItemECode && first.GetLetter() == 'q' && !source.AddObjectCode(first))
        return false;
      place(kObjectKind, text);
    } else if (kind == kQsxItemStyleEntry) {
      if (!source.m_styleSheet.AddFromCodes(codes) && source.m_styleSheet.GetError() != 0) {
        source.MoveStyleSheetError();
        return false;
      }
      place(kStyleKind, text);
    } else {
      tokenizer->Back(1);
      source.m_readState = kQsxInBody;
      break;
    }
  }
  // The body, item by item as it stands.
  for (;;) {
    int16_t kind = tokenizer->NextItem();
    source.m_lastKind = kind;
    if (kind == kQsxItemEnd)
      break;
    CPoolString text = tokenizer->GetCurrent();
    written = (kind == kQsxItemText ? AppendText(text) : WriteCodeText(text)) && written;
  }
  if (tokenizer->MoveErrorTo(source.m_error) || tokenizer->IsMalformed())
    return false;
  MoveStoreError();
  return written && m_error == 0;
}

void CQsxDocument::CopyKind(int kind, CQsxSink* sink) {
  uint32_t k = m_kinds[kind];
  m_store->Rewind(k);
  for (uint32_t left = m_store->BytesLeft(k); left > 0; left = m_store->BytesLeft(k)) {
    uint32_t take = left > kCopyPiece ? kCopyPiece : left;
    uint32_t got = m_store->ReadBytes(k, m_workBuffer, take);
    if (got == 0)
      return;
    sink->Write(m_workBuffer, static_cast<uint16_t>(got));
    m_store->Advance(k, got);
  }
}

bool CQsxDocument::WriteDocument(CQsxSink* sink) {
  if (sink == nullptr || m_workBuffer == nullptr) {
    m_error = kmarkup::kMarkupNoMemory;
    return false;
  }
  if (m_store == nullptr) {
    if (m_error == 0)
      m_error = kmarkup::kMarkupStoreMissing;
    return false;
  }
  if (!FlushPending()) {
    MoveStoreError();
    return false;
  }
  sink->WriteCode(CQsxCode("dx0", CQsxParam(kQsxString, "QSX file")));
  sink->WriteCode(CQsxCode("da0", CQsxParam(kQsxString, m_title)));
  CopyKind(kObjectKind, sink);
  if (m_objects.GetCount() > 0 && !m_objects.WriteAll(sink)) {
    if (m_error == 0)
      m_error = m_objects.GetError();
    m_objects.ClearError();
    return false;
  }
  for (uint16_t i = 0; i < m_dhTable.GetCount(); ++i)
    sink->WriteString(m_dhTable.GetCodeAt(i).ToText());
  CopyKind(kDhKind, sink);
  CopyKind(kStyleKind, sink);
  CopyKind(kBodyKind, sink);
  // A copy that could not read its records, or an output that could not be
  // written, is a failed write, not a document written.
  if (MoveStoreError())
    return false;
  if (sink->GetError() != 0) {
    if (m_error == 0)
      m_error = sink->GetError();
    sink->ClearError();
    return false;
  }
  return true;
}

bool CQsxDocument::Save() {
  CQsxFileSink* sink = NewObject<CQsxFileSink>(m_fileName);
  if (sink != nullptr && sink->GetError() != 0) {
    if (m_error == 0)
      m_error = sink->GetError();
    DeleteObject(sink);
    return false;
  }
  bool written = WriteDocument(sink);
  if (sink != nullptr) {
    if (sink->Finish() != 0) {
      if (m_error == 0)
        m_error = sink->GetError();
      written = false;
    }
    if (!written)
      sink->Discard();
    DeleteObject(sink);
  }
  return written;
}
