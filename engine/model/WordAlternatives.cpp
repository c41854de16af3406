#include "engine/model/WordAlternatives.h"

#include "engine/base/EngineAlloc.h"
#include "engine/base/Errors.h"
#include "engine/base/PartOfSpeech.h"
#include "engine/model/CountedBody.h"

namespace {

// Selected value while SetAttr and ExcludeAttr find a second open reading.
constexpr uint32_t kSeveralOpen = 65534;

// The 32-bit mask of an attribute set.
uint32_t AttrMask(const CAttrBitSet& attributes) {
  uint8_t bytes[4] = {};
  attributes.GetBytes(bytes, 4);
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// The attribute bits that readings of the best reading's part of speech
// must share with it.
uint32_t DisambiguationMask(uint8_t partOfSpeech) {
  switch (partOfSpeech) {
    case kPosNoun:
      return 1u << 20;  // Proper
    case kPosVerb:
    case kPosArticle:
      return 0x3;
    case kPosAdjective:
      return 1u << 10;
    case kPosConjunction:
      return 0x7;
    default:
      return 0;
  }
}

CAttrArg PosArg(uint8_t partOfSpeech) {
  return CAttrArg(kPosTest, partOfSpeech, CRuleValue::FromInt(0));
}

}  // namespace

// ---------------------------------------------------------------------------
// Helpers

bool CWordAlternatives::SelectedAnswers(const CNodePath& path) {
  const int32_t trans = path.GetTransIndex();
  if (trans <= 0)
    return true;
  return static_cast<uint32_t>(trans - 1) == m_selected || m_readings.ElementAt(0).IsCompound();
}

bool CWordAlternatives::IsOfPathPos(uint32_t i, uint8_t partOfSpeech) {
  return IsOpen(i) && m_readings.ElementAt(i).HasAttr(CNodePath(), PosArg(partOfSpeech));
}

uint32_t CWordAlternatives::BestReading(int32_t& score) const {
  uint32_t best = 0;
  score = kScoreFloor;
  for (uint32_t i = 0; i < m_readings.GetCount(); ++i) {
    if (IsOpen(i) && m_scores.At(i) > score) {
      score = m_scores.At(i);
      best = i;
    }
  }
  return best;
}

void CWordAlternatives::SetExcluded(uint32_t i, bool excluded) {
  if (i < m_readings.GetCount())
    m_excluded.SetAt(i, excluded ? 1 : 0);
}

void CWordAlternatives::SetScore(uint32_t i, int32_t score) {
  if (i < m_readings.GetCount())
    m_scores.SetAt(i, score);
}

int32_t CWordAlternatives::OpenEnd(bool last) const {
  const uint32_t count = m_readings.GetCount();
  for (uint32_t k = 0; k < count; ++k) {
    const uint32_t i = last ? count - 1 - k : k;
    if (IsOpen(i))
      return static_cast<int32_t>(i);
  }
  return -1;
}

// ---------------------------------------------------------------------------
// Tests

bool CWordAlternatives::IsAttr(const CNodePath& path, const CAttrArg& attr) {
  if (m_error != 0)
    return false;
  const uint32_t count = m_readings.GetCount();
  if (IsResolved())
    return SelectedAnswers(path) && m_readings.ElementAt(m_selected).IsAttr(path, attr);

  const int32_t trans = path.GetTransIndex();
  switch (trans) {
    case kTransFirst:
    case kTransLast: {
      const int32_t end = OpenEnd(trans == kTransLast);
      return end >= 0 && m_readings.ElementAt(end).IsAttr(path, attr);
    }
    case kTransOfPos: {
      bool any = false;
      for (uint32_t i = 0; i < count; ++i) {
        if (!IsOfPathPos(i, path.GetPartOfSpeech()))
          continue;
        any = true;
        if (!m_readings.ElementAt(i).IsAttr(path, attr))
          return false;
      }
      return any;
    }
    case kTransAllOpen:
      if (count == 0)
        return false;
      for (uint32_t i = 0; i < count; ++i) {
        if (IsOpen(i) && !m_readings.ElementAt(i).IsAttr(path, attr))
          return false;
      }
      return true;
    default:
      if (trans > 0 && IsOpen(static_cast<uint32_t>(trans - 1)))
        return m_readings.ElementAt(trans - 1).IsAttr(path, attr);
      return false;
  }
}

bool CWordAlternatives::HasAttr(const CNodePath& path, const CAttrArg& attr) {
  if (m_error != 0)
    return false;
  const uint32_t count = m_readings.GetCount();
  if (IsResolved())
    return SelectedAnswers(path) && m_readings.ElementAt(m_selected).HasAttr(path, attr);

  const int32_t trans = path.GetTransIndex();
  switch (trans) {
    case kTransFirst:
    case kTransLast: {
      const int32_t end = OpenEnd(trans == kTransLast);
      return end >= 0 && m_readings.ElementAt(end).HasAttr(path, attr);
    }
    case kTransOfPos: {
      // The readings of the argument's part of speech, not the path's.
      const uint8_t partOfSpeech = static_cast<uint8_t>(attr.GetPartOfSpeech());
      for (uint32_t i = 0; i < count; ++i) {
        if (IsOfPathPos(i, partOfSpeech) && m_readings.ElementAt(i).HasAttr(path, attr))
          return true;
      }
      return false;
    }
    case kTransAllOpen:
      for (uint32_t i = 0; i < count; ++i) {
        if (IsOpen(i) && m_readings.ElementAt(i).HasAttr(path, attr))
          return true;
      }
      return false;
    default:
      if (trans > 0 && IsOpen(static_cast<uint32_t>(trans - 1)))
        return m_readings.ElementAt(trans - 1).HasAttr(path, attr);
      return false;
  }
}

// ---------------------------------------------------------------------------
// Attribute actions

void CWordAlternatives::ApplyAction(const CNodePath& path, const CAttrArg& attr, bool set) {
  const auto act = [&](CReadingRef& reading) {
    if (set)
      reading.SetAttr(path, attr);
    else
      reading.ExcludeAttr(path, attr);
  };
  const uint32_t count = m_readings.GetCount();
  if (m_error != 0 || count == 0)
    return;
  if (IsResolved()) {
    if (SelectedAnswers(path))
      act(m_readings.ElementAt(m_selected));
    return;
  }

  // SetAttr excludes the readings that do not fit, ExcludeAttr those that do.
  const auto misfits = [&](uint32_t i) {
    return m_readings.ElementAt(i).IsAttr(path, attr) != set;
  };
  CGrowArray<uint8_t> marks;
  if (!marks.SetSize(count))
    return;
  bool anyMarked = false;
  const auto mark = [&](uint32_t i) {
    marks.SetAt(i, 1);
    anyMarked = true;
  };

  const int32_t trans = path.GetTransIndex();
  switch (trans) {
    case kTransAllOpen:
      for (uint32_t i = 0; i < count; ++i) {
        if (IsOpen(i) && misfits(i))
          mark(i);
      }
      break;
    case kTransOfPos:
      for (uint32_t i = 0; i < count; ++i) {
        if (IsOfPathPos(i, path.GetPartOfSpeech()) && misfits(i))
          mark(i);
      }
      break;
    case kTransFirst:
      for (uint32_t i = 0; i < count; ++i) {
        if (IsOpen(i) && misfits(i)) {
          mark(i);
          break;
        }
      }
      break;
    case kTransLast:
      for (uint32_t i = count; i > 0; --i) {
        if (IsOpen(i - 1) && misfits(i - 1)) {
          mark(i - 1);
          break;
        }
      }
      break;
    default:
      if (trans > 0 && static_cast<uint32_t>(trans) <= count)
        act(m_readings.ElementAt(trans - 1));
      return;
  }
  if (!anyMarked)
    return;

  bool keepsOne = false;
  for (uint32_t i = 0; i < count && !keepsOne; ++i)
    keepsOne = IsOpen(i) && marks.At(i) == 0;
  if (!keepsOne)
    return;

  bool first = true;
  for (uint32_t i = 0; i < count; ++i) {
    if (marks.At(i) != 0) {
      m_excluded.SetAt(i, 1);
    } else if (IsOpen(i)) {
      act(m_readings.ElementAt(i));
      m_selected = first ? i : kSeveralOpen;
      first = false;
    }
  }
  if (m_selected == kSeveralOpen)
    m_selected = kUndecided;
}

void CWordAlternatives::SetAttr(const CNodePath& path, const CAttrArg& attr) {
  ApplyAction(path, attr, true);
}

void CWordAlternatives::ExcludeAttr(const CNodePath& path, const CAttrArg& attr) {
  ApplyAction(path, attr, false);
}

void CWordAlternatives::SubtractAttr(const CNodePath& path, const CAttrArg& attr) {
  const uint32_t count = m_readings.GetCount();
  if (m_error != 0 || count == 0)
    return;
  if (IsResolved()) {
    if (SelectedAnswers(path))
      m_readings.ElementAt(m_selected).SubtractAttr(path, attr);
    return;
  }

  uint32_t last = 0;
  const auto subtract = [&](uint32_t i) {
    if (m_readings.ElementAt(i).SubtractAttr(path, attr))
      m_excluded.SetAt(i, 1);
    last = i;
  };
  const int32_t trans = path.GetTransIndex();
  switch (trans) {
    case kTransAllOpen:
      for (uint32_t i = 0; i < count; ++i) {
        if (IsOpen(i))
          subtract(i);
      }
      break;
    case kTransOfPos:
      for (uint32_t i = 0; i < count; ++i) {
        if (IsOfPathPos(i, path.GetPartOfSpeech()))
          subtract(i);
      }
      break;
    case kTransFirst:
    case kTransLast: {
      const int32_t end = OpenEnd(trans == kTransLast);
      if (end >= 0)
        subtract(static_cast<uint32_t>(end));
      break;
    }
    default:
      if (trans > 0 && static_cast<uint32_t>(trans) <= count)
        subtract(static_cast<uint32_t>(trans - 1));
      break;
  }

  for (uint32_t i = 0; i < count; ++i) {
    if (IsOpen(i))
      return;
  }
  m_excluded.SetAt(last, 0);
  m_selected = last;
}

void CWordAlternatives::GuessAttr(const CNodePath& path, const CAttrArg& attr, int32_t score) {
  const uint32_t count = m_readings.GetCount();
  if (m_error != 0 || count == 0 || IsResolved())
    return;
  const int32_t trans = path.GetTransIndex();
  if (trans != kTransAllOpen && trans != kTransOfPos)
    return;
  for (uint32_t i = 0; i < count; ++i) {
    const bool candidate =
        trans == kTransAllOpen ? IsOpen(i) : IsOfPathPos(i, path.GetPartOfSpeech());
    if (candidate && m_readings.ElementAt(i).IsAttr(path, attr) && m_scores.At(i) < score)
      m_scores.SetAt(i, score);
  }
}

// ---------------------------------------------------------------------------
// Values and records

CLiteralEntryRef CWordAlternatives::GetLexRecord(const CNodePath& path) {
  if (m_error != 0)
    return CLiteralEntryRef();
  if (IsResolved()) {
    if (!SelectedAnswers(path))
      return CLiteralEntryRef();
    return m_readings.ElementAt(m_selected).GetLexRecord(path);
  }
  const uint32_t count = m_readings.GetCount();
  const int32_t trans = path.GetTransIndex();
  if (trans > 0) {
    if (IsOpen(static_cast<uint32_t>(trans - 1)))
      return m_readings.ElementAt(trans - 1).GetLexRecord(path);
    return CLiteralEntryRef();
  }
  for (uint32_t i = 0; i < count; ++i) {
    const bool candidate =
        trans == kTransOfPos ? IsOfPathPos(i, path.GetPartOfSpeech()) : IsOpen(i);
    if (candidate)
      return m_readings.ElementAt(i).GetLexRecord(path);
  }
  return CLiteralEntryRef();
}

CRuleValue CWordAlternatives::GetSynthAttr(const CNodePath& path, uint32_t code) {
  if (m_error != 0)
    return CRuleValue();
  if (IsResolved()) {
    if (!SelectedAnswers(path))
      return CRuleValue();
    return m_readings.ElementAt(m_selected).GetSynthAttr(path, code);
  }
  const uint32_t count = m_readings.GetCount();
  const int32_t trans = path.GetTransIndex();
  if (trans > 0) {
    if (IsOpen(static_cast<uint32_t>(trans - 1)))
      return m_readings.ElementAt(trans - 1).GetSynthAttr(path, code);
    return CRuleValue();
  }
  if (trans != kTransAllOpen && trans != kTransOfPos)
    return CRuleValue();
  for (uint32_t i = 0; i < count; ++i) {
    const bool candidate =
        trans == kTransOfPos ? IsOfPathPos(i, path.GetPartOfSpeech()) : IsOpen(i);
    if (candidate)
      return m_readings.ElementAt(i).GetSynthAttr(path, code);
  }
  return CRuleValue();
}

void CWordAlternatives::SetSynthAttr(const CNodePath& path, uint32_t code,
                                     const CRuleValue& value) {
  if (m_error != 0)
    return;
  if (IsResolved()) {
    if (SelectedAnswers(path))
      m_readings.ElementAt(m_selected).SetSynthAttr(path, code, value);
    return;
  }
  const bool ofPos = path.GetTransIndex() == kTransOfPos;
  for (uint32_t i = 0; i < m_readings.GetCount(); ++i) {
    const bool candidate = ofPos ? IsOfPathPos(i, path.GetPartOfSpeech()) : IsOpen(i);
    if (candidate)
      m_readings.ElementAt(i).SetSynthAttr(path, code, value);
  }
}

CRuleValue CWordAlternatives::GetStringAttr(const CNodePath& path, uint8_t partOfSpeech,
                                            const CPoolString& name) {
  if (m_error != 0)
    return CRuleValue();
  const CAttrArg ofPos = PosArg(partOfSpeech);
  if (IsResolved()) {
    if (!SelectedAnswers(path))
      return CRuleValue();
    CReadingRef& selected = m_readings.ElementAt(m_selected);
    if (selected.HasAttr(path, ofPos))
      return selected.GetStringAttr(path, partOfSpeech, name);
  }
  for (uint32_t i = 0; i < m_readings.GetCount(); ++i) {
    if (IsOpen(i) && m_readings.ElementAt(i).HasAttr(path, ofPos))
      return m_readings.ElementAt(i).GetStringAttr(path, partOfSpeech, name);
  }
  return CRuleValue();
}

CPoolString CWordAlternatives::GetCompoundPrefix() {
  if (m_error != 0)
    return CPoolString();
  if (IsResolved())
    return m_readings.ElementAt(m_selected).GetCompoundPrefix();
  const int32_t first = OpenEnd(false);
  return first >= 0 ? m_readings.ElementAt(first).GetCompoundPrefix() : CPoolString();
}

CPoolString CWordAlternatives::GetFormNames(const CNodePath& path) {
  if (m_error != 0)
    return CPoolString();
  const int32_t trans = path.GetTransIndex();
  if (trans > 0) {
    if (static_cast<uint32_t>(trans) <= m_readings.GetCount())
      return m_readings.ElementAt(trans - 1).GetFormNames(path);
    return CPoolString();
  }
  if (trans != kTransAllOpen)
    return CPoolString();
  if (IsResolved())
    return m_readings.ElementAt(m_selected).GetFormNames(path);
  const int32_t first = OpenEnd(false);
  return first >= 0 ? m_readings.ElementAt(first).GetFormNames(path) : CPoolString();
}

// ---------------------------------------------------------------------------
// Operations on every open reading

void CWordAlternatives::CollectRuleKeys(const CNodePath& path, CNameList& names) {
  if (IsResolved()) {
    if (SelectedAnswers(path))
      m_readings.ElementAt(m_selected).CollectRuleKeys(path, names);
    return;
  }
  for (uint32_t i = 0; i < m_readings.GetCount(); ++i) {
    if (IsOpen(i))
      m_readings.ElementAt(i).CollectRuleKeys(path, names);
  }
}

void CWordAlternatives::SetParticle(const CNodePath& path, const CPoolString& text,
                                    const CLexiconRef& target) {
  if (IsResolved()) {
    if (SelectedAnswers(path))
      m_readings.ElementAt(m_selected).SetParticle(path, text, target);
    return;
  }
  for (uint32_t i = 0; i < m_readings.GetCount(); ++i) {
    if (IsOpen(i))
      m_readings.ElementAt(i).SetParticle(path, text, target);
  }
}

void CWordAlternatives::SetFeatureSets(const CNodePath& path, const CFeatureSet& setC,
                                       const CFeatureSet& setA, const CFeatureSet& setB) {
  if (IsResolved()) {
    if (SelectedAnswers(path))
      m_readings.ElementAt(m_selected).SetFeatureSets(path, setC, setA, setB);
    return;
  }
  const int32_t trans = path.GetTransIndex();
  if (trans > 0) {
    if (IsOpen(static_cast<uint32_t>(trans - 1)))
      m_readings.ElementAt(trans - 1).SetFeatureSets(path, setC, setA, setB);
    return;
  }
  if (trans != kTransAllOpen)
    return;
  for (uint32_t i = 0; i < m_readings.GetCount(); ++i) {
    if (IsOpen(i))
      m_readings.ElementAt(i).SetFeatureSets(path, setC, setA, setB);
  }
}

void CWordAlternatives::SwapSides() {
  for (uint32_t i = 0; i < m_readings.GetCount(); ++i)
    m_readings.ElementAt(i).SwapSides();
}

bool CWordAlternatives::AgreesWith(CWordAlternatives& other, int32_t ownCategory,
                                   int32_t otherCategory) {
  if (m_error != 0 || other.m_error != 0 || m_readings.GetCount() == 0 ||
      other.m_readings.GetCount() == 0)
    return false;
  for (uint32_t i = 0; i < m_readings.GetCount(); ++i) {
    if (!IsOpen(i) && i != m_selected)
      continue;
    for (uint32_t j = 0; j < other.m_readings.GetCount(); ++j) {
      if (!other.IsOpen(j) && j != other.m_selected)
        continue;
      if (m_readings.ElementAt(i).AgreesWith(other.m_readings.ElementAt(j), ownCategory,
                                             otherCategory))
        return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------
// Disambiguation and description

void CWordAlternatives::Disambiguate(const CNodePath& path, const CLexiconRef& target) {
  int32_t bestScore = 0;
  const uint32_t best = IsResolved() ? m_selected : BestReading(bestScore);
  if (m_disambiguated != 0) {
    m_selected = best;
    return;
  }

  const CLiteralEntryRef record = m_readings.ElementAt(best).GetLexRecord(path);
  const uint8_t partOfSpeech = record.GetPartOfSpeech();
  const uint32_t mask = AttrMask(record.GetAttributes()) & DisambiguationMask(partOfSpeech);

  // The best reading is the measure of the others and always stays: on a
  // path to a compound part or to the target side its own part of speech on
  // the source side can differ from P, and excluding it would leave the word
  // resolved to a closed reading, or with no open reading at all.
  uint32_t counted = 0;
  for (uint32_t i = 0; i < m_readings.GetCount(); ++i) {
    if (!IsOpen(i))
      continue;
    CReadingRef& reading = m_readings.ElementAt(i);
    const bool samePos = reading.GetPartOfSpeech(CNodePath()) == partOfSpeech;
    if (i != best &&
        (!samePos || (AttrMask(reading.GetLexRecord(path).GetAttributes()) & mask) != mask)) {
      m_excluded.SetAt(i, 1);
      continue;
    }
    reading.Disambiguate(target);
    ++counted;
  }
  m_disambiguated = 1;
  if (counted == 1)
    m_selected = best;
}

CPoolString CWordAlternatives::Describe(bool verbose) {
  if (m_readings.GetCount() == 0)
    return CPoolString();
  if (IsResolved())
    return m_readings.ElementAt(m_selected).Describe(verbose);
  int32_t score = 0;
  const uint32_t best = BestReading(score);
  CPoolString text("Unknown(");
  text.Append(m_readings.ElementAt(best).Describe(verbose));
  text.Append(CPoolString(", "));
  text.Append(CPoolString::FromLong(score, 0, 0, ' '));
  text.AppendChar(')');
  return text;
}

bool CWordAlternatives::IsKnown(const CNodePath& path) {
  if (m_readings.GetCount() == 1 && m_readings.ElementAt(0).IsCompound())
    return m_readings.ElementAt(0).IsKnown(path);
  return m_readings.GetCount() != 0;
}

bool CWordAlternatives::QueryFirstReading() {
  return m_readings.GetCount() != 0 && m_readings.ElementAt(0).IsCompound();
}

// ---------------------------------------------------------------------------
// Building

void CWordAlternatives::SetLiteral(const CPoolString& text, uint8_t partOfSpeech, bool proper,
                                   const CPoolString& targetText, int32_t sourceLanguage,
                                   int32_t targetLanguage) {
  if (m_readings.GetCount() != 1) {
    m_readings.Clear();
    m_excluded.Clear();
    m_scores.Clear();
    if (!m_readings.Append(CReadingRef()) || !m_excluded.Append(0) || !m_scores.Append(0)) {
      m_readings.Clear();
      m_excluded.Clear();
      m_scores.Clear();
      m_error = kerr::kOutOfMemory;
      return;
    }
  }
  m_readings.ElementAt(0).SetLiteral(text, partOfSpeech, proper, targetText, sourceLanguage,
                                     targetLanguage);
  m_excluded.SetAt(0, 0);
  m_scores.SetAt(0, 0);
}

void CWordAlternatives::AddReading(const CReadingRef& reading) {
  if (!m_readings.Append(reading))
    return;
  if (!m_excluded.Append(0) || !m_scores.Append(0)) {
    // Keep the three arrays of one length.
    m_readings.RemoveAt(m_readings.GetCount() - 1);
    m_error = kerr::kOutOfMemory;
    return;
  }
  const bool oneCompound = m_readings.GetCount() == 1 && m_readings.ElementAt(0).IsCompound();
  m_selected = oneCompound ? 0 : kUndecided;
}

CWordAlternatives* CWordAlternatives::Clone() const {
  CWordAlternatives* copy = NewObject<CWordAlternatives>();
  if (copy == nullptr)
    return nullptr;
  copy->m_readings = m_readings;
  copy->m_excluded = m_excluded;
  copy->m_scores = m_scores;
  if (copy->m_readings.GetCount() != m_readings.GetCount() ||
      copy->m_excluded.GetCount() != m_excluded.GetCount() ||
      copy->m_scores.GetCount() != m_scores.GetCount()) {
    DeleteObject(copy);
    return nullptr;
  }
  copy->m_selected = m_selected;
  copy->m_disambiguated = m_disambiguated;
  copy->SetError(m_error);
  return copy;
}

// ---------------------------------------------------------------------------
// CWordRef

CWordRef::CWordRef(const CWordRef& other) : m_error(other.m_error), m_word(other.m_word) {
  ShareBody(m_word);
}

CWordRef& CWordRef::operator=(const CWordRef& other) {
  if (m_word == other.m_word)
    return *this;
  m_error = other.m_error;
  AssignBody(m_word, other.m_word);
  return *this;
}

void CWordRef::Release() {
  DropBody(m_word);
}

void CWordRef::Detach() {
  if (!UnshareBody<CWordAlternatives>(m_word))
    m_error = kerr::kOutOfMemory;
}

void CWordRef::VectorDelete(CWordRef* handles, uint32_t count) {
  if (handles == nullptr)
    return;
  for (uint32_t i = 0; i < count; ++i)
    handles[i].~CWordRef();
  EngineFreeBytes(handles);
}

bool CWordRef::IsAttr(const CNodePath& path, const CAttrArg& attr) const {
  return m_word != nullptr && m_word->IsAttr(path, attr);
}

bool CWordRef::HasAttr(const CNodePath& path, const CAttrArg& attr) const {
  return m_word != nullptr && m_word->HasAttr(path, attr);
}

bool CWordRef::IsKnown(const CNodePath& path) const {
  return m_word != nullptr && m_word->IsKnown(path);
}

bool CWordRef::QueryFirstReading() const {
  return m_word != nullptr && m_word->QueryFirstReading();
}

CPoolString CWordRef::GetFormNames(const CNodePath& path) const {
  return m_word != nullptr ? m_word->GetFormNames(path) : CPoolString();
}

bool CWordRef::AgreesWith(const CWordRef& other, int32_t ownCategory, int32_t otherCategory) const {
  if (m_word == nullptr || other.m_word == nullptr)
    return false;
  return m_word->AgreesWith(*other.m_word, ownCategory, otherCategory);
}

CRuleValue CWordRef::GetSynthAttr(const CNodePath& path, uint32_t code) const {
  return m_word != nullptr ? m_word->GetSynthAttr(path, code) : CRuleValue();
}

CRuleValue CWordRef::GetStringAttr(const CNodePath& path, uint8_t partOfSpeech,
                                   const CPoolString& name) const {
  return m_word != nullptr ? m_word->GetStringAttr(path, partOfSpeech, name) : CRuleValue();
}

CLiteralEntryRef CWordRef::GetLexRecord(const CNodePath& path) const {
  return m_word != nullptr ? m_word->GetLexRecord(path) : CLiteralEntryRef();
}

CPoolString CWordRef::GetCompoundPrefix() const {
  return m_word != nullptr ? m_word->GetCompoundPrefix() : CPoolString();
}

void CWordRef::CollectRuleKeys(const CNodePath& path, CNameList& names) const {
  if (m_word != nullptr)
    m_word->CollectRuleKeys(path, names);
}

void CWordRef::SetAttr(const CNodePath& path, const CAttrArg& attr) {
  Detach();
  if (m_word != nullptr)
    m_word->SetAttr(path, attr);
}

void CWordRef::ExcludeAttr(const CNodePath& path, const CAttrArg& attr) {
  Detach();
  if (m_word != nullptr)
    m_word->ExcludeAttr(path, attr);
}

void CWordRef::SubtractAttr(const CNodePath& path, const CAttrArg& attr) {
  Detach();
  if (m_word != nullptr)
    m_word->SubtractAttr(path, attr);
}

void CWordRef::GuessAttr(const CNodePath& path, const CAttrArg& attr, int32_t score) {
  Detach();
  if (m_word != nullptr)
    m_word->GuessAttr(path, attr, score);
}

void CWordRef::Disambiguate(const CNodePath& path, const CLexiconRef& target) {
  Detach();
  if (m_word != nullptr)
    m_word->Disambiguate(path, target);
}

void CWordRef::SetSynthAttr(const CNodePath& path, uint32_t code, const CRuleValue& value) {
  Detach();
  if (m_word != nullptr)
    m_word->SetSynthAttr(path, code, value);
}

void CWordRef::SwapSides() {
  Detach();
  if (m_word != nullptr)
    m_word->SwapSides();
}

void CWordRef::SetParticle(const CNodePath& path, const CPoolString& text,
                           const CLexiconRef& target) {
  Detach();
  if (m_word != nullptr)
    m_word->SetParticle(path, text, target);
}

void CWordRef::SetFeatureSets(const CNodePath& path, const CFeatureSet& setC,
                              const CFeatureSet& setA, const CFeatureSet& setB) {
  Detach();
  if (m_word != nullptr)
    m_word->SetFeatureSets(path, setC, setA, setB);
}

void CWordRef::AddReading(const CReadingRef& reading) {
  Detach();
  if (m_word != nullptr)
    m_word->AddReading(reading);
}

void CWordRef::SetLiteral(const CPoolString& text, uint8_t partOfSpeech, bool proper,
                          const CPoolString& targetText, int32_t sourceLanguage,
                          int32_t targetLanguage) {
  Release();
  Detach();
  if (m_word != nullptr)
    m_word->SetLiteral(text, partOfSpeech, proper, targetText, sourceLanguage, targetLanguage);
}

CPoolString CWordRef::Describe(bool verbose) const {
  CPoolString text("Word(");
  if (m_word != nullptr)
    text.Append(m_word->Describe(verbose));
  text.AppendChar(')');
  return text;
}
