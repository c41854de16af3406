#include "engine/model/NodePath.h"

#include <cstring>
#include "engine/model/CountedBody.h"

#include "engine/base/EngineAlloc.h"
#include "engine/base/Errors.h"
#include "engine/model/PosTable.h"

// ---------------------------------------------------------------------------
// CPathSteps

CPathSteps* CPathSteps::Clone() const {
  CPathSteps* copy = NewObject<CPathSteps>();
  if (copy == nullptr)
    return nullptr;
  copy->m_leading = m_leading;
  copy->m_count = m_count;
  for (uint32_t i = 0; i < m_count; ++i)
    copy->m_steps[i] = m_steps[i];
  return copy;
}

bool CPathSteps::Equals(const CPathSteps& other) const {
  if (m_count != other.m_count)
    return false;
  for (uint32_t i = 0; i < m_count; ++i) {
    const SPathStep& a = m_steps[i];
    const SPathStep& b = other.m_steps[i];
    if (a.kind != b.kind || a.type != b.type || a.index != b.index)
      return false;
  }
  return true;
}

void CPathSteps::AppendStep(int32_t kind, uint8_t type, uint8_t index) {
  if (m_count >= kMaxSteps)
    return;
  m_steps[m_count++] = SPathStep{kind, type, index};
}

void CPathSteps::PrependStep(int32_t kind, uint8_t type, uint8_t index) {
  if (m_count >= kMaxSteps)
    return;
  for (uint32_t i = m_count; i > 0; --i)
    m_steps[i] = m_steps[i - 1];
  m_steps[0] = SPathStep{kind, type, index};
  ++m_count;
}

void CPathSteps::AppendAll(const CPathSteps& other) {
  // The other list may be this one: read its count once.
  const uint32_t count = other.m_count;
  for (uint32_t i = 0; i < count; ++i) {
    const SPathStep step = other.m_steps[i];
    AppendStep(step.kind, step.type, step.index);
  }
}

CPoolString CPathSteps::StepsText() const {
  CPoolString text;
  if (m_count == 0)
    return text;
  text = CPoolString("CurNode");
  for (uint32_t i = 0; i < m_count; ++i) {
    const SPathStep& step = m_steps[i];
    switch (step.kind) {
      case kStepChild:
        text.AppendChar('.');
        text.Append(CPoolString::FromLong(step.index, 0, 0, ' '));
        break;
      case kStepChildOfType:
        text.Append(CPoolString(".Child("));
        text.Append(CPoolString::FromLong(step.type, 0, 0, ' '));
        text.AppendChar(')');
        break;
      case kStepParent:
        text.Append(CPoolString(".Parent"));
        break;
      case kStepParentOfType:
        text.Append(CPoolString(".Parent("));
        text.Append(CPoolString::FromLong(step.type, 0, 0, ' '));
        text.AppendChar(')');
        break;
      default:
        break;
    }
  }
  return text;
}

// ---------------------------------------------------------------------------
// CPathStepsRef

CPathStepsRef::CPathStepsRef(const CPathStepsRef& other)
    : m_error(other.m_error), m_list(other.m_list) {
  ShareBody(m_list);
}

CPathStepsRef& CPathStepsRef::operator=(const CPathStepsRef& other) {
  if (m_list == other.m_list)
    return *this;
  m_error = other.m_error;
  AssignBody(m_list, other.m_list);
  return *this;
}

void CPathStepsRef::Release() {
  DropBody(m_list);
}

void CPathStepsRef::Detach() {
  if (!UnshareBody<CPathSteps>(m_list))
    m_error = kerr::kOutOfMemory;
}

bool CPathStepsRef::Equals(const CPathStepsRef& other) const {
  if (m_list == other.m_list)
    return true;
  if (m_list == nullptr || other.m_list == nullptr)
    return false;
  return m_list->Equals(*other.m_list);
}

int32_t CPathStepsRef::GetStepKind(uint32_t i) const {
  return (m_list != nullptr && i < m_list->GetCount()) ? m_list->GetStep(i).kind : 0;
}

uint8_t CPathStepsRef::GetStepType(uint32_t i) const {
  return (m_list != nullptr && i < m_list->GetCount()) ? m_list->GetStep(i).type : 0;
}

uint8_t CPathStepsRef::GetStepIndex(uint32_t i) const {
  return (m_list != nullptr && i < m_list->GetCount()) ? m_list->GetStep(i).index : 0;
}

void CPathStepsRef::AppendStep(int32_t kind, uint8_t type, uint8_t index) {
  Detach();
  if (m_list != nullptr)
    m_list->AppendStep(kind, type, index);
}

void CPathStepsRef::PrependStep(int32_t kind, uint8_t type, uint8_t index) {
  Detach();
  if (m_list != nullptr)
    m_list->PrependStep(kind, type, index);
}

void CPathStepsRef::AppendAll(const CPathStepsRef& other) {
  if (other.m_list == nullptr)
    return;
  // Keep the other's list alive and unchanged while this handle detaches
  // (the two may share it).
  CPathStepsRef source(other);
  Detach();
  if (m_list != nullptr)
    m_list->AppendAll(*source.m_list);
}

CPoolString CPathStepsRef::StepsText() const {
  return m_list != nullptr ? m_list->StepsText() : CPoolString();
}

// ---------------------------------------------------------------------------
// CNodePath

namespace {

// Appends "name[index]." to the text.
void AppendIndexed(CPoolString& text, const char* name, const CPoolString& index) {
  text.Append(CPoolString(name));
  text.AppendChar('[');
  text.Append(index);
  text.Append(CPoolString("]."));
}

}  // namespace

CPoolString CNodePath::ToText() const {
  CPoolString text = m_steps.StepsText();
  if (text.GetLength() != 0)
    text.AppendChar('.');

  if (m_selector == kSelectPrimary)
    text.Append(CPoolString("Primary."));
  else if (m_selector == kSelectReferents)
    text.Append(CPoolString("Referents."));

  if (m_pairIndex > 0)
    AppendIndexed(text, "CPair", CPoolString::FromLong(m_pairIndex, 0, 0, ' '));
  else if (m_pairIndex == kPairFirst)
    AppendIndexed(text, "CPair", CPoolString("First"));
  else if (m_pairIndex == kPairLast)
    AppendIndexed(text, "CPair", CPoolString("Last"));

  if (m_transIndex > 0)
    AppendIndexed(text, "Trans", CPoolString::FromLong(m_transIndex, 0, 0, ' '));
  else if (m_transIndex == kTransFirst)
    AppendIndexed(text, "Trans", CPoolString("First"));
  else if (m_transIndex == kTransLast)
    AppendIndexed(text, "Trans", CPoolString("Last"));
  else if (m_transIndex == kTransOfPos)
    AppendIndexed(text, "Trans", PosName(m_partOfSpeech));

  text.Append(CPoolString(m_side == kSideSource ? "Source." : "Target."));
  text.DropRight(1);
  return text;
}

namespace {

// A small reader over the text of a path.
class CPathTextReader {
public:
  explicit CPathTextReader(const CPoolString& text)
      : m_text(text), m_at(m_text.GetText()), m_end(m_at + m_text.GetLength()) {}

  // A NUL inside the text is not its end: such a text is no path.
  bool AtEnd() const { return m_at == m_end; }
  bool Take(const char* word) {
    const size_t length = std::strlen(word);
    if (std::strncmp(m_at, word, length) != 0)
      return false;
    m_at += length;
    return true;
  }
  bool Peek(const char* word) const { return std::strncmp(m_at, word, std::strlen(word)) == 0; }
  // A decimal number without sign, at most `limit`.
  bool TakeNumber(int32_t limit, int32_t& value) {
    const char* at = m_at;
    if (*at < '0' || *at > '9')
      return false;
    int64_t number = 0;
    while (*at >= '0' && *at <= '9') {
      number = number * 10 + (*at - '0');
      if (number > limit)
        return false;
      ++at;
    }
    m_at = at;
    value = static_cast<int32_t>(number);
    return true;
  }
  // The characters up to (not including) `stop`; false when it never comes.
  bool TakeUntil(char stop, CPoolString& out) {
    const char* end = std::strchr(m_at, stop);
    if (end == nullptr)
      return false;
    // Taken at once: a character at a time would regrow the text for each.
    m_text.Mid(out, static_cast<uint32_t>(m_at - m_text.GetText()),
               static_cast<uint32_t>(end - m_at));
    m_at = end;
    return true;
  }

private:
  CPoolString m_text;  // keeps the characters alive
  const char* m_at;
  const char* m_end;
};

bool ReadSteps(CPathTextReader& reader, CPathStepsRef& steps) {
  while (reader.Take(".")) {
    int32_t number = 0;
    if (reader.TakeNumber(255, number)) {
      steps.AppendStep(kStepChild, 0, static_cast<uint8_t>(number));
    } else if (reader.Take("Child(")) {
      if (!reader.TakeNumber(255, number) || !reader.Take(")"))
        return false;
      steps.AppendStep(kStepChildOfType, static_cast<uint8_t>(number), 0);
    } else if (reader.Take("Parent(")) {
      if (!reader.TakeNumber(255, number) || !reader.Take(")"))
        return false;
      steps.AppendStep(kStepParentOfType, static_cast<uint8_t>(number), 0);
    } else if (reader.Take("Parent")) {
      steps.AppendStep(kStepParent, 0, 0);
    } else {
      // The piece after the steps ("Primary", "Trans[...]", a side...).
      return true;
    }
  }
  return true;
}

uint8_t PosCodeFromText(const CPoolString& name) {
  if (name.GetLength() == 0)
    return 0;
  uint8_t code = PosCodeFromName(name);
  if (code == 0) {
    CPoolString abbreviation = name;
    code = PosCodeFromAbbrev(abbreviation);
  }
  return code;
}

}  // namespace

bool CNodePath::FromText(const CPoolString& text) {
  CNodePath path;
  CPathTextReader reader(text);

  // After the steps, ReadSteps has consumed the '.' that leads to the next
  // piece; without steps there is no leading '.'.
  if (reader.Take("CurNode")) {
    if (!ReadSteps(reader, path.m_steps))
      return false;
    if (path.m_steps.GetError() != 0)
      return false;
  }

  if (reader.Take("Primary.")) {
    path.m_selector = kSelectPrimary;
  } else if (reader.Take("Referents.")) {
    path.m_selector = kSelectReferents;
  }

  if (reader.Take("CPair[")) {
    int32_t number = 0;
    if (reader.Take("First")) {
      path.m_pairIndex = kPairFirst;
    } else if (reader.Take("Last")) {
      path.m_pairIndex = kPairLast;
    } else if (reader.TakeNumber(INT32_MAX, number) && number > 0) {
      path.m_pairIndex = number;
    } else {
      return false;
    }
    if (!reader.Take("]."))
      return false;
  }

  if (reader.Take("Trans[")) {
    int32_t number = 0;
    if (reader.Peek("First]")) {
      reader.Take("First");
      path.m_transIndex = kTransFirst;
    } else if (reader.Peek("Last]")) {
      reader.Take("Last");
      path.m_transIndex = kTransLast;
    } else if (reader.TakeNumber(INT32_MAX, number)) {
      if (number == 0)
        return false;
      path.m_transIndex = number;
    } else {
      CPoolString name;
      if (!reader.TakeUntil(']', name))
        return false;
      path.m_transIndex = kTransOfPos;
      path.m_partOfSpeech = PosCodeFromText(name);
    }
    if (!reader.Take("]."))
      return false;
  }

  if (reader.Take("Source"))
    path.m_side = kSideSource;
  else if (reader.Take("Target"))
    path.m_side = kSideTarget;
  else
    return false;
  if (!reader.AtEnd())
    return false;

  *this = path;
  return true;
}

bool CNodePath::Equals(const CNodePath& other) const {
  const bool sameSteps =
      (m_steps.GetCount() == 0 && other.m_steps.GetCount() == 0) || m_steps.Equals(other.m_steps);
  return sameSteps && m_selector == other.m_selector && m_side == other.m_side &&
         m_pairIndex == other.m_pairIndex && m_transIndex == other.m_transIndex &&
         m_partOfSpeech == other.m_partOfSpeech;
}
