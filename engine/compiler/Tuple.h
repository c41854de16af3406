// One compiled test, jump or action of a rule: an opcode of the rule machine
// with five 16-bit operands and two pattern positions. The code generators
// write one instruction (or a short sequence) per tuple.
//
// Fields by opcode family (the code layout of each is the generator's):
//   attribute tests and edits (17-21, 49, 50, 204): position = tested node,
//     operand 0 = node-path constant, 1 = attribute-argument kind 144-151,
//     2 = value constant, 3 = part of speech (low byte), 4 = GuessAttr's number
//   node-type tests (22, 23, 54, 55) and AddGroup: operand 1 = node type
//   GlobalEqual (24, 56): operand 1 = global number, 2 = value
//   ChildCount (25, 57): operand 1 = number of children
//   SynthEquals (26, 58): operand 0 = node path, 1 = attribute, 2 = value
//   AgreesWith, IsParticleOf (27, 28, 59, 60): position and second position
//     are the two nodes; operands 1 and 3 the agreement operands
//   StringAttrEqual (29, 61): operand 0 = node path, 1 = attribute, 2 = value
//     compared with, 3 = a second value constant
//   jumps (189-191): operand 2 = STR value naming the target label
//   slot actions (182, 196, 197, 199, 201, 208, 209, 213): position =
//     production node; operands 0 and 1 by opcode
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/EngineFile.h"
#include "engine/base/PoolString.h"
#include "engine/base/RuleValue.h"
#include "engine/model/NodeIndexPath.h"
#include "engine/model/NodePath.h"
#include "engine/rules/OperandPool.h"

// The shared body of tuple handles.
struct CTupleBody : CEngineObject {
  // Position 1.255.255.255.255.255.255.255.255, second position the root
  // path, every other field 0.
  CTupleBody();
  // A copy of every field with no references; null when memory fails.
  CTupleBody* Clone() const;
  bool SameFields(const CTupleBody& other) const;

  int32_t m_error = 0;
  int32_t m_refCount = 0;
  CNodeIndexPath m_position;
  CNodeIndexPath m_secondPosition;
  uint16_t m_operand0 = 0;
  int16_t m_operand1 = 0;
  uint16_t m_operand2 = 0;
  int16_t m_operand3 = 0;
  int16_t m_operand4 = 0;
  uint8_t m_opcode = 0;
  uint8_t m_optionalMark = 0;
};

// Copy-on-write handle: copies share the body, every setter first makes it
// private. A handle without body is the empty tuple; its getters answer 0
// and the root path.
class CTuple {
public:
  CTuple() = default;
  CTuple(const CTuple& other);
  CTuple& operator=(const CTuple& other);
  ~CTuple() { Release(); }

  void Release();
  // A body of its own (a new one when there is none). Out of memory: error
  // kerr::kOutOfMemory and no body; false.
  bool Detach();
  bool IsEmpty() const { return m_body == nullptr; }

  // Same body, or bodies equal in both positions, the five operands, the
  // opcode and the optional mark. Two empty handles are equal; an empty
  // handle never equals one with a body.
  bool operator==(const CTuple& other) const;
  bool operator!=(const CTuple& other) const { return !(*this == other); }

  uint8_t GetOpcode() const { return m_body != nullptr ? m_body->m_opcode : 0; }
  uint16_t GetOperand0() const { return m_body != nullptr ? m_body->m_operand0 : 0; }
  int16_t GetOperand1() const { return m_body != nullptr ? m_body->m_operand1 : 0; }
  uint16_t GetOperand2() const { return m_body != nullptr ? m_body->m_operand2 : 0; }
  int16_t GetOperand3() const { return m_body != nullptr ? m_body->m_operand3 : 0; }
  int16_t GetOperand4() const { return m_body != nullptr ? m_body->m_operand4 : 0; }
  uint8_t GetOptionalMark() const { return m_body != nullptr ? m_body->m_optionalMark : 0; }
  const CNodeIndexPath& GetPosition() const;
  const CNodeIndexPath& GetSecondPosition() const;

  void SetOpcode(uint8_t opcode);
  // Operands 0 and 2 are pool numbers; SetNodePath and SetValue enter the
  // constant first.
  void SetOperand0(uint16_t number);
  void SetOperand1(int16_t operand);
  void SetOperand2(uint16_t number);
  void SetOperand3(int16_t operand);
  void SetOperand4(int16_t operand);
  void SetOptionalMark(uint8_t mark);
  void SetPosition(const CNodeIndexPath& path);
  void SetSecondPosition(const CNodeIndexPath& path);

  // Enters the constant into the pool (0 for the empty path or NULL, the
  // number of an equal constant when there is one) and keeps its number.
  void SetNodePath(const CNodePath& path, COperandPool& pool);
  void SetValue(const CRuleValue& value, COperandPool& pool);
  // The pool's constants; the empty path or NULL for operand 0 or an empty
  // handle.
  CNodePath GetNodePath(COperandPool& pool) const;
  CRuleValue GetValue(COperandPool& pool) const;

  // A test with an opposite becomes the opposite (HasAttr <-> NotHasAttr,
  // ...); any other tuple, and the empty one, stays as it is.
  void Negate();
  // Of the position's numbers, the five operands and the opcode; equal
  // tuples hash alike.
  uint32_t Hash() const;

  // The tuple record (62 bytes, 16-bit fields low byte first): the 48
  // position bytes, the position length, operands 0 to 4, the opcode and
  // the optional mark (16 bits, the high byte 0). Both give an empty handle
  // a body and do nothing for a null file or a body whose error word is
  // set; a file status left by the transfer moves into the body's and the
  // handle's error word (the file's is cleared) and is the answer, else 0.
  int32_t Write(CNamedFile* file);
  int32_t Read(CNamedFile* file);

  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = 0; }

private:
  // The file's status after a transfer, moved into the error words.
  int32_t TakeFileStatus(CNamedFile& file);

  int32_t m_error = 0;
  CTupleBody* m_body = nullptr;
};

// Whether two tests can never hold together, by their opcodes and operands
// alone (positions are not compared; operand 2 is compared as a pool
// number, since equal constants share one). False when either is empty.
bool TestsExclude(const CTuple& a, const CTuple& b);

// The printed form of a tuple, as listings and messages show it, e.g.
// "Source.IsAttr Noun" or "CallKeyedRules(6)". The pool names operands 0
// and 2 (and the second value of StringAttrEqual); nothing in it changes.
CPoolString FormatTuple(const CTuple& tuple, const COperandPool& pool);
