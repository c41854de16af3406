#include "engine/model/OptionFile.h"

#include "engine/base/BufferedFile.h"
#include "engine/base/Errors.h"
#include "engine/base/FileSystem.h"
#include "engine/model/CountedBody.h"
#include "engine/model/ModelErrors.h"

namespace {

bool IsLine(const CPoolString& line, const char* keyword) {
  return line.Compare(keyword) == kCompareEqual;
}

// Reads the next line, which must be the keyword; false with
// kmodel::kBadOptionFile in `error` when it is another.
bool ReadKeywordLine(CBufferedFile* reader, const char* keyword, int32_t& error) {
  if (IsLine(ReadOptionLine(reader), keyword))
    return true;
  error = kmodel::kBadOptionFile;
  return false;
}

const CGrowArray<int32_t>& NoDefaults() {
  static const CGrowArray<int32_t> empty;
  return empty;
}

}  // namespace

// --- Value lists ---

COptionValueListBody* COptionValueListBody::Clone() const {
  COptionValueListBody* copy = NewObject<COptionValueListBody>();
  if (copy == nullptr)
    return nullptr;
  copy->m_values = m_values;
  if (copy->m_values.GetError() != kerr::kNone) {
    DeleteObject(copy);
    return nullptr;
  }
  return copy;
}

COptionValueList::COptionValueList(const COptionValueList& other) : m_body(other.m_body) {
  ShareBody(m_body);
}

COptionValueList& COptionValueList::operator=(const COptionValueList& other) {
  AssignBody(m_body, other.m_body);
  return *this;
}

COptionValueList::~COptionValueList() {
  DropBody(m_body);
}

CLocalizedText COptionValueList::GetValue(uint32_t index) const {
  if (m_body == nullptr)
    return CLocalizedText();
  return m_body->m_values.At(index);
}

uint32_t COptionValueList::GetCount() const {
  return m_body != nullptr ? m_body->m_values.GetCount() : 0;
}

bool COptionValueList::Read(CBufferedFile* reader) {
  if (!UnshareBody<COptionValueListBody>(m_body)) {
    m_error = kerr::kOutOfMemory;
    return false;
  }
  if (!CheckOptionFile(reader, m_error) || m_error != kerr::kNone)
    return false;
  m_body->m_values.Clear();
  m_body->m_values.ClearError();
  for (;;) {
    CPoolString line = ReadOptionLine(reader);
    if (IsLine(line, "end"))
      return true;
    if (!IsLine(line, "group")) {
      m_error = kmodel::kBadOptionFile;
      return false;
    }
    CLocalizedText value;
    if (!value.Read(reader)) {
      kerr::TakeErrorOf(m_error, value);
      return false;
    }
    if (!m_body->m_values.Append(value)) {
      m_body->m_values.ClearError();
      m_error = kerr::kOutOfMemory;
      return false;
    }
  }
}

bool COptionValueList::Write(CBufferedFile* writer) {
  if (!CheckOptionFile(writer, m_error))
    return false;
  bool written = true;
  const uint32_t count = GetCount();
  for (uint32_t i = 0; i < count && written; ++i) {
    writer->WriteLine(CPoolString("group"));
    CLocalizedText value = m_body->m_values.At(i);
    if (!value.Write(writer)) {
      kerr::TakeErrorOf(m_error, value);
      written = false;
    }
  }
  writer->WriteLine(CPoolString("end"));
  return written;
}

// --- Records ---

COptionRecord::COptionRecord(const COptionRecord& other)
    : m_name(other.m_name),
      m_values(other.m_values),
      m_defaultIndex(other.m_defaultIndex),
      m_flag(other.m_flag) {}

COptionRecord& COptionRecord::operator=(const COptionRecord& other) {
  m_name = other.m_name;
  m_values = other.m_values;
  m_defaultIndex = other.m_defaultIndex;
  m_flag = other.m_flag;
  return *this;
}

CPoolString COptionRecord::GetValueName(uint32_t valueIndex, int32_t language) const {
  return m_values.GetValue(valueIndex).GetText(language);
}

bool COptionRecord::Read(CBufferedFile* reader) {
  if (m_error != kerr::kNone || !CheckOptionFile(reader, m_error))
    return false;
  if (!ReadKeywordLine(reader, "optionName:", m_error))
    return false;
  if (!m_name.Read(reader)) {
    kerr::TakeErrorOf(m_error, m_name);
    return false;
  }
  if (!ReadKeywordLine(reader, "optionValues:", m_error))
    return false;
  if (!m_values.Read(reader)) {
    kerr::TakeErrorOf(m_error, m_values);
    return false;
  }
  if (!ReadKeywordLine(reader, "defaultIndex:", m_error))
    return false;
  CPoolString line = ReadOptionLine(reader);
  uint32_t comma = 0;
  if (line.FindCharAt(',', comma)) {
    CPoolString index;
    CPoolString flag;
    line.Mid(index, 0, comma);
    line.Mid(flag, comma + 1, kRestOfText);
    m_defaultIndex = ParseDecimal(index.GetText());
    m_flag = ParseDecimal(flag.GetText()) != 0 ? 1 : 0;
  } else {
    m_defaultIndex = ParseDecimal(line.GetText());
    m_flag = 1;
  }
  return true;
}

bool COptionRecord::Write(CBufferedFile* writer) {
  if (!CheckOptionFile(writer, m_error))
    return false;
  writer->WriteLine(CPoolString("optionDescription:"));
  writer->WriteLine(CPoolString("optionName:"));
  if (!m_name.Write(writer)) {
    kerr::TakeErrorOf(m_error, m_name);
    return false;
  }
  writer->WriteLine(CPoolString("optionValues:"));
  if (!m_values.Write(writer)) {
    kerr::TakeErrorOf(m_error, m_values);
    return false;
  }
  writer->WriteLine(CPoolString("defaultIndex:"));
  writer->WriteLine(CPoolString::FromULong(static_cast<uint32_t>(m_defaultIndex)) + ", " +
                    (m_flag != 0 ? "1" : "0"));
  return CheckOptionFile(writer, m_error);
}

// --- Option files ---

COptionFile::COptionFile(const CPoolString& name) {
  Load(name);
}

void COptionFile::Load(const CPoolString& name) {
  m_error = kerr::kNone;
  m_options.Clear();
  m_defaults.Clear();
  CBufferedFile* file = BufferedOpenRead(kAreaData, name, 't');
  // Without a shared folder there is no second place: a bare name would
  // otherwise be looked for at the top of the device.
  if (file == nullptr && !GetSharedFolder().IsEmpty())
    file = BufferedOpenRead(kAreaShared, name, 't');
  if (file == nullptr) {
    m_error = kmodel::kOptionFileAbsent;
    return;
  }
  if (file->GetStatus() != 0) {
    m_error = file->GetStatus();
    file->ClearStatus();
  } else {
    (void)Read(file);
  }
  DeleteObject(file);
}

COptionFile* COptionFile::Clone() const {
  COptionFile* copy = NewObject<COptionFile>();
  if (copy == nullptr)
    return nullptr;
  copy->m_options = m_options;
  copy->m_defaults = m_defaults;
  if (copy->m_options.GetError() != kerr::kNone || copy->m_defaults.GetError() != kerr::kNone) {
    DeleteObject(copy);
    return nullptr;
  }
  copy->m_error = m_error;
  copy->m_firstHeader = m_firstHeader;
  copy->m_secondHeader = m_secondHeader;
  return copy;
}

CPoolString COptionFile::GetOptionName(uint32_t index, int32_t language) const {
  return m_options.At(index).GetName(language);
}

uint32_t COptionFile::GetValueCount(uint32_t index) const {
  return m_options.At(index).GetValueCount();
}

CPoolString COptionFile::GetValueName(uint32_t index, uint32_t valueIndex, int32_t language) const {
  return m_options.At(index).GetValueName(valueIndex, language);
}

uint8_t COptionFile::GetFlag(uint32_t index) const {
  return m_options.At(index).GetFlag();
}

int32_t COptionFile::FindOption(const CPoolString& name, int32_t language) const {
  const uint32_t count = m_options.GetCount();
  for (uint32_t i = 0; i < count; ++i) {
    if (m_options.At(i).GetName(language).Compare(name) == kCompareEqual)
      return static_cast<int32_t>(i);
  }
  return -1;
}

uint32_t COptionFile::GetValueCountByName(const CPoolString& name, int32_t language) const {
  const int32_t option = FindOption(name, language);
  return option < 0 ? 0 : GetValueCount(static_cast<uint32_t>(option));
}

CPoolString COptionFile::GetValueNameByName(const CPoolString& name, uint32_t valueIndex,
                                            int32_t language) const {
  const int32_t option = FindOption(name, language);
  if (option < 0)
    return CPoolString();
  return GetValueName(static_cast<uint32_t>(option), valueIndex, language);
}

int32_t COptionFile::FindValueIndex(const CPoolString& name, const CPoolString& valueText,
                                    int32_t language) const {
  const int32_t option = FindOption(name, language);
  if (option < 0)
    return -1;
  const COptionRecord& record = m_options.At(static_cast<uint32_t>(option));
  const uint32_t count = record.GetValueCount();
  for (uint32_t i = 0; i < count; ++i) {
    if (record.GetValueName(i, language).Compare(valueText) == kCompareEqual)
      return static_cast<int32_t>(i);
  }
  return -1;
}

bool COptionFile::AppendOption(const COptionRecord& option) {
  if (m_options.Append(option)) {
    if (m_defaults.Append(option.GetDefaultIndex()))
      return true;
    m_options.RemoveAt(m_options.GetCount() - 1);
  }
  // One list may have emptied itself: keep one default index per option.
  if (m_options.GetCount() != m_defaults.GetCount()) {
    m_options.Clear();
    m_defaults.Clear();
  }
  m_options.ClearError();
  m_defaults.ClearError();
  m_error = kerr::kOutOfMemory;
  return false;
}

bool COptionFile::Read(CBufferedFile* reader) {
  if (!CheckOptionFile(reader, m_error) || m_error != kerr::kNone)
    return false;
  if (!ReadKeywordLine(reader, "OptionFile", m_error))
    return false;
  m_firstHeader = static_cast<uint32_t>(ParseDecimal(ReadOptionLine(reader).GetText()));
  m_secondHeader = static_cast<uint32_t>(ParseDecimal(ReadOptionLine(reader).GetText()));
  m_options.Clear();
  m_defaults.Clear();
  m_options.ClearError();
  m_defaults.ClearError();
  for (;;) {
    CPoolString line = ReadOptionLine(reader);
    if (IsLine(line, "end"))
      return m_error == kerr::kNone;
    if (!IsLine(line, "optionDescription:")) {
      m_error = kmodel::kBadOptionFile;
      return false;
    }
    COptionRecord option;
    if (!option.Read(reader)) {
      kerr::TakeErrorOf(m_error, option);
      return false;
    }
    if (!AppendOption(option))
      return false;
  }
}

bool COptionFile::Write(CBufferedFile* writer) {
  if (!CheckOptionFile(writer, m_error))
    return false;
  writer->WriteLine(CPoolString("OptionFile"));
  writer->WriteLine(CPoolString::FromULong(m_firstHeader));
  writer->WriteLine(CPoolString::FromULong(m_secondHeader));
  const uint32_t count = m_options.GetCount();
  for (uint32_t i = 0; i < count; ++i) {
    COptionRecord option = m_options.At(i);
    if (!option.Write(writer)) {
      kerr::TakeErrorOf(m_error, option);
      return false;
    }
  }
  writer->WriteLine(CPoolString("end"));
  // A failure of the last line would otherwise go unreported.
  return CheckOptionFile(writer, m_error);
}

// --- Handles ---

COptionFileRef::COptionFileRef(const CPoolString& name) {
  m_body = NewObject<COptionFile>(name);
  if (m_body == nullptr) {
    m_error = kerr::kOutOfMemory;
    return;
  }
  m_body->m_refCount = 1;
  kerr::TakeErrorOf(m_error, *m_body);
}

COptionFileRef::COptionFileRef(const COptionFileRef& other) : m_body(other.m_body) {
  ShareBody(m_body);
}

COptionFileRef& COptionFileRef::operator=(const COptionFileRef& other) {
  AssignBody(m_body, other.m_body);
  return *this;
}

COptionFileRef::~COptionFileRef() {
  DropBody(m_body);
}

uint32_t COptionFileRef::GetOptionCount() const {
  return m_body != nullptr ? m_body->GetOptionCount() : 0;
}

CPoolString COptionFileRef::GetOptionName(uint32_t index, int32_t language) const {
  return m_body != nullptr ? m_body->GetOptionName(index, language) : CPoolString();
}

uint32_t COptionFileRef::GetValueCount(uint32_t index) const {
  return m_body != nullptr ? m_body->GetValueCount(index) : 0;
}

CPoolString COptionFileRef::GetValueName(uint32_t index, uint32_t valueIndex,
                                         int32_t language) const {
  return m_body != nullptr ? m_body->GetValueName(index, valueIndex, language) : CPoolString();
}

uint8_t COptionFileRef::GetFlag(uint32_t index) const {
  return m_body != nullptr ? m_body->GetFlag(index) : 0;
}

const CGrowArray<int32_t>& COptionFileRef::GetDefaultIndexes() const {
  return m_body != nullptr ? m_body->GetDefaultIndexes() : NoDefaults();
}

uint32_t COptionFileRef::GetFirstHeaderNumber() const {
  return m_body != nullptr ? m_body->GetFirstHeaderNumber() : 0;
}

uint32_t COptionFileRef::GetSecondHeaderNumber() const {
  return m_body != nullptr ? m_body->GetSecondHeaderNumber() : 0;
}

int32_t COptionFileRef::FindOption(const CPoolString& name, int32_t language) const {
  return m_body != nullptr ? m_body->FindOption(name, language) : -1;
}

uint32_t COptionFileRef::GetValueCountByName(const CPoolString& name, int32_t language) const {
  return m_body != nullptr ? m_body->GetValueCountByName(name, language) : 0;
}

CPoolString COptionFileRef::GetValueNameByName(const CPoolString& name, uint32_t valueIndex,
                                               int32_t language) const {
  return m_body != nullptr ? m_body->GetValueNameByName(name, valueIndex, language) : CPoolString();
}

int32_t COptionFileRef::FindValueIndex(const CPoolString& name, const CPoolString& valueText,
                                       int32_t language) const {
  return m_body != nullptr ? m_body->FindValueIndex(name, valueText, language) : -1;
}

bool COptionFileRef::Save(CBufferedFile* writer) {
  if (m_body == nullptr) {
    m_error = kmodel::kBadOptionFile;
    return false;
  }
  if (m_body->Write(writer))
    return true;
  kerr::TakeErrorOf(m_error, *m_body);
  return false;
}

bool COptionFileRef::Read(CBufferedFile* reader) {
  if (!UnshareBody<COptionFile>(m_body)) {
    m_error = kerr::kOutOfMemory;
    return false;
  }
  if (m_body->Read(reader))
    return true;
  kerr::TakeErrorOf(m_error, *m_body);
  return false;
}
