#include "engine/model/LocalizedText.h"

#include "engine/base/BufferedFile.h"
#include "engine/base/Errors.h"
#include "engine/model/CountedBody.h"
#include "engine/model/LanguageTable.h"
#include "engine/model/ModelErrors.h"

namespace {

// Appends one entry to both arrays; on failure both are emptied (so that
// they keep one count) and the body's error word is 3000.
bool AppendEntry(CLocalizedTextBody& body, const CPoolString& text, int32_t language) {
  if (body.m_texts.Append(text) && body.m_languages.Append(language))
    return true;
  body.m_texts.Clear();
  body.m_languages.Clear();
  body.m_texts.ClearError();
  body.m_languages.ClearError();
  body.m_error = kerr::kOutOfMemory;
  return false;
}

}  // namespace

CPoolString ReadOptionLine(CBufferedFile* reader) {
  CPoolString line;
  reader->ReadLine(line);
  line.TrimLeft(' ');
  line.TrimRight(' ');
  return line;
}

bool CheckOptionFile(CBufferedFile* file, int32_t& error) {
  if (file == nullptr) {
    error = kmodel::kBadOptionFile;
    return false;
  }
  if (file->GetStatus() != 0) {
    error = file->GetStatus();
    file->ClearStatus();
    return false;
  }
  return true;
}

CLocalizedTextBody* CLocalizedTextBody::Clone() const {
  CLocalizedTextBody* copy = NewObject<CLocalizedTextBody>();
  if (copy == nullptr)
    return nullptr;
  copy->m_texts = m_texts;
  copy->m_languages = m_languages;
  if (copy->m_texts.GetError() != kerr::kNone || copy->m_languages.GetError() != kerr::kNone) {
    DeleteObject(copy);
    return nullptr;
  }
  copy->m_error = m_error;
  return copy;
}

CLocalizedText::CLocalizedText(const CLocalizedText& other) : m_body(other.m_body) {
  ShareBody(m_body);
}

CLocalizedText& CLocalizedText::operator=(const CLocalizedText& other) {
  AssignBody(m_body, other.m_body);
  return *this;
}

CLocalizedText::~CLocalizedText() {
  DropBody(m_body);
}

bool CLocalizedText::Detach() {
  if (UnshareBody<CLocalizedTextBody>(m_body))
    return true;
  m_error = kerr::kOutOfMemory;
  return false;
}

CPoolString CLocalizedText::GetText(int32_t language) const {
  if (m_body == nullptr)
    return CPoolString();
  const uint32_t count = m_body->m_texts.GetCount();
  for (uint32_t i = 0; i < count; ++i) {
    if (m_body->m_languages.At(i) == language)
      return m_body->m_texts.At(i);
  }
  const int32_t fallback = GetDefaultLanguage();
  for (uint32_t i = 0; i < count; ++i) {
    if (m_body->m_languages.At(i) == fallback)
      return m_body->m_texts.At(i);
  }
  return CPoolString();
}

void CLocalizedText::SetText(int32_t language, const CPoolString& text) {
  if (!Detach())
    return;
  const uint32_t count = m_body->m_texts.GetCount();
  for (uint32_t i = 0; i < count; ++i) {
    if (m_body->m_languages.At(i) == language) {
      m_body->m_texts.ElementAt(i) = text;
      return;
    }
  }
  if (!AppendEntry(*m_body, text, language))
    kerr::TakeErrorOf(m_error, *m_body);
}

uint32_t CLocalizedText::GetEntryCount() const {
  return m_body != nullptr ? m_body->m_texts.GetCount() : 0;
}

bool CLocalizedText::Read(CBufferedFile* reader) {
  if (!Detach())
    return false;
  // A missing reader or one that has failed is an error here as at every
  // other level of the option file: the block cannot have been read.
  if (!CheckOptionFile(reader, m_error))
    return false;
  CLocalizedTextBody& body = *m_body;
  if (body.m_error != kerr::kNone) {
    kerr::TakeErrorOf(m_error, body);
    return false;
  }
  body.m_texts.Clear();
  body.m_languages.Clear();
  body.m_texts.ClearError();
  body.m_languages.ClearError();

  if (ReadOptionLine(reader).Compare("{") != kCompareEqual || reader->IsEof()) {
    body.m_error = kmodel::kBadOptionFile;
  } else {
    bool closed = false;
    while (body.m_error == kerr::kNone && body.m_texts.GetCount() < kLocalizedTextLimit) {
      CPoolString text = ReadOptionLine(reader);
      if (text.Compare("}") == kCompareEqual) {
        closed = true;
        break;
      }
      const int32_t language = ParseDecimal(ReadOptionLine(reader).GetText());
      if (!AppendEntry(body, text, language))
        break;
      if (reader->IsEof())
        body.m_error = kmodel::kBadOptionFile;
    }
    if (!closed && body.m_error == kerr::kNone)
      body.m_error = kmodel::kBadOptionFile;  // 500 entries
  }
  const bool read = body.m_error == kerr::kNone;
  kerr::TakeErrorOf(m_error, body);
  return read;
}

bool CLocalizedText::Write(CBufferedFile* writer) {
  if (!CheckOptionFile(writer, m_error))
    return false;
  writer->WriteLine(CPoolString("{"));
  const uint32_t count = GetEntryCount();
  for (uint32_t i = 0; i < count; ++i) {
    // A lone LF read is a character of its line: it is written as it is,
    // not as a line end, so that the text reads back the same.
    const CPoolString& text = m_body->m_texts.At(i);
    for (uint32_t c = 0; c < text.GetLength(); ++c)
      writer->PutRawChar(static_cast<uint8_t>(text.GetText()[c]));
    writer->NewLine();
    writer->WriteLine(CPoolString::FromULong(static_cast<uint32_t>(m_body->m_languages.At(i))));
  }
  writer->WriteLine(CPoolString("}"));
  return true;
}
