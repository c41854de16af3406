// Format codes of the markup.
//
// Text form, with no blanks: '<', the category letter (p, d, s, c or e),
// the code letter, the switch digit ('1' on, '0' off), the parameters'
// text forms in order of position, '>'. Category and code letter together
// are the code's key. The group of a code comes from its category: d 1,
// s 2, p 3, c 4; for category e from its code letter (d, s, p, c as above,
// any other 5); any other category 0.
//
// CQsxCode is a copy-on-write handle over a shared CQsxCodeBody: every
// change gives the handle a body of its own first (Detach), so a change
// never shows through another handle.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/PoolString.h"
#include "engine/markup/QsxParam.h"

class CQsxCodeBody : public CEngineObject {
public:
  CQsxCodeBody() = default;
  CQsxCodeBody(const CQsxCodeBody&) = delete;
  CQsxCodeBody& operator=(const CQsxCodeBody&) = delete;
  ~CQsxCodeBody();

  // Makes room for position (a block of position + 4 slots, or half again
  // as many as held for a large body, when it must grow). When the block
  // cannot be had the body keeps no parameters: capacity 0, the count
  // unchanged. False then.
  bool Reserve(uint16_t position);
  void DropParams();

  uint16_t m_refCount = 0;
  CQsxParam* m_params = nullptr;
  uint16_t m_capacity = 0;
  uint16_t m_count = 0;
  char m_category = ' ';
  char m_letter = '0';
  int32_t m_group = 0;
  bool m_on = true;
};

// The group of a category and code letter (table in the file comment).
int32_t QsxCodeGroup(char category, char letter);

class CQsxCode {
public:
  // An empty code.
  CQsxCode() = default;
  // letters: category, code letter, switch digit ("sv0"). The code holds six
  // parameter positions, the given ones first, the rest empty.
  explicit CQsxCode(const char* letters, const CQsxParam& p1 = CQsxParam(),
                    const CQsxParam& p2 = CQsxParam(), const CQsxParam& p3 = CQsxParam(),
                    const CQsxParam& p4 = CQsxParam(), const CQsxParam& p5 = CQsxParam(),
                    const CQsxParam& p6 = CQsxParam());
  CQsxCode(const CQsxCode& other);
  CQsxCode& operator=(const CQsxCode& other);
  ~CQsxCode() { Clear(); }

  // Drops the reference; the code is empty afterwards.
  void Clear();
  bool IsEmpty() const { return m_body == nullptr; }

  // 0 for an empty code.
  uint8_t GetCategory() const;
  uint8_t GetLetter() const;
  // 1 on, 0 off; 1 for an empty code.
  int32_t GetSwitch() const;
  int32_t GetGroup() const;
  // The parameter at position, or an empty one outside 0..count - 1.
  CQsxParam GetParam(int16_t position) const;
  uint16_t GetParamCount() const { return m_body != nullptr ? m_body->m_count : 0; }
  // Empty for an empty code.
  CPoolString ToText() const;
  int32_t GetHash() const;
  // Same key, and each of this code's parameters equal to the other's at
  // its position; the switch takes no part. Not symmetric when the counts
  // differ: a code without parameters equals every code of its key.
  bool operator==(const CQsxCode& other) const;
  bool operator!=(const CQsxCode& other) const { return !(*this == other); }

  // Each changes nothing when the code cannot get a body of its own.
  void SetSwitch(bool on);
  void SetParam(int16_t position, const CQsxParam& param);
  void AddParam(const CQsxParam& param);
  void SetFields(int32_t group, char letter, bool on);
  // Reads one code text ('<' ... '>'); what follows the '>' is not looked
  // at. True when the text is a whole code; what was read up to a failure
  // stays in the code.
  [[nodiscard]] bool FromText(CPoolString text);

  // Gives the code a body of its own; false ("Out of Memory" reported, the
  // code as it was) when that cannot be had.
  bool Detach();

private:
  int32_t m_error = 0;
  CQsxCodeBody* m_body = nullptr;
};
