#include "engine/compiler/RuleSourceSet.h"

#include "engine/compiler/RuleCompiler.h"

namespace {

bool Same(const CPoolString& a, const CPoolString& b) { return a.Compare(b) == kCompareEqual; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The words of a line, separated by blanks.
CGrowArray<CPoolString> Words(const CPoolString& line) {
  CGrowArray<CPoolString> words;
  const char* text = line.GetText();
  const uint32_t length = line.GetLength();
  uint32_t i = 0;
  while (i < length) {
    while (i < length && IsBlank(text[i]))
      ++i;
    const uint32_t start = i;
    while (i < length && !IsBlank(text[i]))
      ++i;
    if (i > start) {
      CPoolString word;
      line.Mid(word, start, i - start);
      (void)words.Append(word);
    }
  }
  return words;
}

bool IsBlankLine(const CPoolString& line) {
  for (uint32_t i = 0; i < line.GetLength(); ++i) {
    if (!IsBlank(line.GetText()[i]))
      return false;
  }
  return true;
}

bool ReadStage(const CPoolString& word, uint32_t& stage) {
  stage = 0;
  if (word.IsEmpty())
    return false;
  for (uint32_t i = 0; i < word.GetLength(); ++i) {
    const char c = word.GetText()[i];
    if (c < '0' || c > '9' || stage > 100000000)
      return false;
    stage = stage * 10 + static_cast<uint32_t>(c - '0');
  }
  return true;
}

}  // namespace

int32_t ProcedureKindOfHeadWord(const CPoolString& word) {
  static constexpr int32_t kKinds[] = {10, 12, 13, 14, 15, 16, 18};
  for (int32_t kind : kKinds) {
    if (word.Compare(ProcedureHeadWord(kind)) == kCompareEqual)
      return kind;
  }
  return -1;
}

void CRuleSourceSet::Report(const CPoolString& fileName, uint32_t line, const CPoolString& text) {
  (void)m_messages.Append(fileName + ":" + CPoolString::FromULong(line) + ": " + text);
}

bool CRuleSourceSet::HasKey(const CPoolString& key) const {
  // The set of keys answers in constant time; a set that could not take
  // every key (no memory), or past the 65,535 members it numbers, is not
  // trusted, and the sections are searched.
  if (m_keys.GetError() == kerr::kNone && m_sections.GetCount() < kNone16)
    return m_keys.Contains(key);
  for (uint32_t i = 0; i < m_sections.GetCount(); ++i) {
    if (Same(m_sections.At(i).key, key))
      return true;
  }
  return false;
}

bool CRuleSourceSet::AddSource(const CPoolString& fileName, const CPoolString& defaultRuleset,
                               const CPoolString& text) {
  bool good = true;
  SRuleSection* section = nullptr;
  const char* bytes = text.GetText();
  const uint32_t length = text.GetLength();
  uint32_t lineNumber = 0;
  uint32_t at = 0;
  while (at < length) {
    uint32_t end = at;
    while (end < length && bytes[end] != '\n')
      ++end;
    CPoolString line;
    text.Mid(line, at, end - at);
    ++lineNumber;
    const bool lastLine = end >= length;
    at = end + 1;

    if (line.CharAt(0) != '@') {
      if (section != nullptr) {
        if (section->firstBodyLine != lineNumber)
          section->body.AppendChar('\n');
        section->body.Append(line);
      } else if (!IsBlankLine(line)) {
        Report(fileName, lineNumber, "text before the first section");
        good = false;
      }
      continue;
    }
    section = nullptr;
    const CGrowArray<CPoolString> words = Words(line);
    const CPoolString& tag = words.At(0);
    if (tag.Compare("@rule") == kCompareEqual && (words.GetCount() == 3 || words.GetCount() == 4)) {
      SRuleSection added;
      added.fileName = fileName;
      added.firstBodyLine = lineNumber + 1;
      added.key = words.At(1);
      added.kind = ProcedureKindOfHeadWord(words.At(2));
      added.rulesetName = words.GetCount() == 4 ? words.At(3) : defaultRuleset;
      if (added.kind < 0) {
        Report(fileName, lineNumber, "unknown head word " + words.At(2));
        good = false;
      } else if (HasKey(added.key)) {
        Report(fileName, lineNumber, "rule " + added.key + " is given twice");
        good = false;
      } else if (m_sections.AppendGrowing(added)) {
        section = &m_sections.ElementAt(m_sections.GetCount() - 1);
        (void)m_keys.Add(added.key);
      }
    } else if (tag.Compare("@keyed") == kCompareEqual && words.GetCount() == 4) {
      SKeyedEntry entry;
      entry.fileName = fileName;
      entry.line = lineNumber;
      entry.listKey = words.At(1);
      entry.ruleKey = words.At(2);
      if (!ReadStage(words.At(3), entry.stage)) {
        Report(fileName, lineNumber, "the stage must be a number");
        good = false;
      } else {
        (void)m_entries.Append(entry);
      }
    } else {
      Report(fileName, lineNumber,
             "expected @rule <key> <head word> [<ruleset>] or @keyed <list> <key> <stage>");
      good = false;
    }
    if (lastLine)
      break;
  }
  return good;
}

bool CRuleSourceSet::CompileAll() {
  bool good = true;
  for (uint32_t i = 0; i < m_sections.GetCount(); ++i) {
    const SRuleSection& section = m_sections.At(i);
    CPoolString message;
    uint32_t line = 0;
    (void)CompileProcedureText(section.body, section.kind, false, message, line);
    if (!message.IsEmpty()) {
      Report(section.fileName, section.firstBodyLine + line, message);
      good = false;
    }
  }
  for (uint32_t i = 0; i < m_entries.GetCount(); ++i) {
    const SKeyedEntry& entry = m_entries.At(i);
    if (!HasKey(entry.ruleKey)) {
      Report(entry.fileName, entry.line, "no rule " + entry.ruleKey);
      good = false;
    }
  }
  return good;
}

int32_t CRuleSourceSet::WriteTo(CRuleStore& store) {
  for (uint32_t i = 0; i < m_sections.GetCount(); ++i) {
    const SRuleSection& section = m_sections.At(i);
    int32_t error = 0;
    if (!store.HasRulesetName(section.rulesetName))
      error = store.AddRulesetName(section.rulesetName, CPoolString());
    if (error == 0)
      error = store.AddRule(section.rulesetName, section.key, section.body, section.kind);
    if (error == 0)
      error = store.CompileRule(section.key, false);
    if (error != 0) {
      Report(section.fileName, section.firstBodyLine - 1,
             "the store refused rule " + section.key + " (" + CPoolString::FromLong(error) + ")");
      return error;
    }
  }
  for (uint32_t i = 0; i < m_entries.GetCount(); ++i) {
    const SKeyedEntry& entry = m_entries.At(i);
    const int32_t error = store.AddListEntry(entry.ruleKey, entry.listKey, entry.stage);
    if (error != 0) {
      Report(entry.fileName, entry.line,
             "the store refused the entry (" + CPoolString::FromLong(error) + ")");
      return error;
    }
  }
  return 0;
}
