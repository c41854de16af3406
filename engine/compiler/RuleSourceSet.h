// Rule sources as the rule compiler tool reads them: text files of
// sections, each the body of one rule procedure, compiled and written into
// a direction's rule store.
//
// A line "@rule <key> <head word> [<ruleset name>]" starts a section; the
// lines up to the next "@" line are its body. The head word gives the kind
// ("Procedure" 10, "DepthTraverse" 12, "RightReduce" 13, "TopTraverse" 14,
// "VERBFRAME" 15, "REDUCESETXXX" 16, "BottomUp" 18); without a ruleset name
// the rule goes into the ruleset named by the caller (the file's name). A
// line "@keyed <list key> <key> <stage>" adds the rule to a keyed list.
// Before the first "@" line only blank lines may stand.
//
// Every message is "file:line: text", line counted from 1 in the file.
#pragma once

#include <cstdint>

#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"
#include "engine/base/StringSet.h"
#include "engine/rules/RuleStore.h"

struct SRuleSection {
  CPoolString fileName;
  uint32_t firstBodyLine = 0;  // the file line of the body's first line
  CPoolString key;
  CPoolString rulesetName;
  int32_t kind = 0;
  CPoolString body;
};

struct SKeyedEntry {
  CPoolString fileName;
  uint32_t line = 0;
  CPoolString listKey;
  CPoolString ruleKey;
  uint32_t stage = 0;
};

// The kind of a head word; -1 for any other word.
int32_t ProcedureKindOfHeadWord(const CPoolString& word);

class CRuleSourceSet {
public:
  // Reads the sections and keyed entries of one file. False when a line is
  // malformed or a key is given twice (the messages say where).
  bool AddSource(const CPoolString& fileName, const CPoolString& defaultRuleset,
                 const CPoolString& text);
  // Compiles every section; false with one message per section that fails.
  bool CompileAll();
  // The rulesets, the rules (compiled by the store through the installed
  // compiler) and the keyed entries. 0, or the store's first error word
  // (with a message naming the rule or entry).
  int32_t WriteTo(CRuleStore& store);

  uint32_t GetSectionCount() const { return m_sections.GetCount(); }
  const SRuleSection& GetSection(uint32_t i) const { return m_sections.At(i); }
  uint32_t GetMessageCount() const { return m_messages.GetCount(); }
  const CPoolString& GetMessage(uint32_t i) const { return m_messages.At(i); }

private:
  void Report(const CPoolString& fileName, uint32_t line, const CPoolString& text);
  bool HasKey(const CPoolString& key) const;

  CGrowArray<SRuleSection> m_sections;
  CStringSet m_keys{0};  // the sections' keys
  CGrowArray<SKeyedEntry> m_entries;
  CGrowArray<CPoolString> m_messages;
};
