// Tuples for the compiler tests, written the way the parser makes them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/compiler/Tuple.h"
#include "engine/compiler/TupleList.h"
#include "engine/model/NodeIndexPath.h"

inline CNodeIndexPath Path(std::initializer_list<uint8_t> indexes) {
  CNodeIndexPath path;
  path.Clear();
  for (uint8_t index : indexes)
    path.Append(index);
  return path;
}

struct STupleFields {
  uint8_t opcode = 0;
  CNodeIndexPath position;
  uint16_t op0 = 0;
  int16_t op1 = 0;
  uint16_t op2 = 0;
  int16_t op3 = 0;
  int16_t op4 = 0;
  CNodeIndexPath second;
  uint8_t optional = 0;
};

inline CTuple MakeTuple(const STupleFields& f) {
  CTuple t;
  t.SetOpcode(f.opcode);
  t.SetPosition(f.position);
  t.SetOperand0(f.op0);
  t.SetOperand1(f.op1);
  t.SetOperand2(f.op2);
  t.SetOperand3(f.op3);
  t.SetOperand4(f.op4);
  t.SetSecondPosition(f.second);
  t.SetOptionalMark(f.optional);
  return t;
}

// A test or action of one opcode at a position, with operand 1.
inline CTuple At(uint8_t opcode, const CNodeIndexPath& position, int16_t op1 = 0) {
  STupleFields f;
  f.opcode = opcode;
  f.position = position;
  f.op1 = op1;
  return MakeTuple(f);
}

inline CTupleList ListOf(std::initializer_list<CTuple> tuples) {
  CTupleList list;
  for (const CTuple& t : tuples)
    list.Append(t);
  return list;
}

inline CTupleSetList SetsOf(std::initializer_list<CTupleList> lists) {
  CTupleSetList sets;
  for (const CTupleList& l : lists)
    sets.Append(l);
  return sets;
}

// "17@1.1" per tuple: opcode and position, joined by blanks.
inline std::string Brief(const CTupleList& list) {
  std::string text;
  for (uint32_t i = 0; i < list.GetCount(); ++i) {
    const CTuple t = list.GetAt(i);
    if (!text.empty())
      text += ' ';
    text += std::to_string(t.GetOpcode()) + "@" + t.GetPosition().ToText().GetText();
  }
  return text;
}

inline std::vector<std::string> Brief(const CTupleSetList& sets) {
  std::vector<std::string> all;
  for (uint32_t i = 0; i < sets.GetCount(); ++i)
    all.push_back(Brief(sets.GetAt(i)));
  return all;
}
