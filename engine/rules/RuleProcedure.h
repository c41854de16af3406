// A compiled rule procedure: the byte code of one ruleset with its operand
// pool, kind, name and start offset, and the image form in which the rule
// store keeps it.
//
// Image (16-bit fields little-endian): kind byte; the name's bytes and a 0
// byte; start offset; P, the pool form's length; the pool form; C, the code
// length; the C code bytes. Nothing follows the code. C is 1 to 32000, and
// the whole image stays below 65536 bytes (the store records its length in
// 16 bits).
//
// Procedures are shared by counted references (CRuleProcedureRef); the last
// reference deletes the procedure through its virtual destructor, so a
// derived procedure (the code generator) is freed whole.
#pragma once

#include <cstdint>

#include "engine/base/BlockDyn.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/PoolString.h"
#include "engine/model/NodeIndexPath.h"
#include "engine/rules/OperandPool.h"

// Procedure kinds (the rule language's keywords).
enum EProcedureKind : uint8_t {
  kKindProcedure = 10,
  kKindDepthTraverse = 12,
  kKindRightReduce = 13,
  kKindTopTraverse = 14,
  kKindVerbFrame = 15,
  kKindReduceSet = 16,
  kKindSingleInstruction = 17,  // one Return, named "qqq"
  kKindBottomUp = 18,
};

inline constexpr uint32_t kMaxCodeLength = 32000;

// A form of a procedure prepared for running (the rule machine's decoded
// code), kept with the procedure it was made from.
class CProcedureRunForm : public CEngineObject {
public:
  CProcedureRunForm() = default;
  CProcedureRunForm(const CProcedureRunForm&) = delete;
  CProcedureRunForm& operator=(const CProcedureRunForm&) = delete;
  virtual ~CProcedureRunForm() = default;
};
// An image's length must fit the 16-bit field of its record.
inline constexpr uint32_t kMaxImageLength = 65535;

class CRuleProcedure : public CEngineObject {
public:
  CRuleProcedure() = default;
  CRuleProcedure(const CRuleProcedure&) = delete;
  CRuleProcedure& operator=(const CRuleProcedure&) = delete;
  virtual ~CRuleProcedure();

  // Patches pending jumps before an image is made; nothing here.
  virtual void ResolveLabels() {}

  // Room for n code bytes, keeping the code in use (128 bytes of slack).
  // Above kMaxCodeLength: error kerr::kCodeTooLarge; out of memory:
  // kerr::kOutOfMemory; either way the code is dropped.
  void ReserveCode(uint32_t n);
  // Reserves one more byte and stores it; false (nothing stored) when the
  // reservation failed.
  bool AppendCode(uint8_t byte);
  // Overwrites a byte in use (jump patching); ignored past the code length.
  void SetCodeByte(uint32_t offset, uint8_t byte);
  // Drops the code in use and keeps the buffer (a generator starting over).
  void DiscardCode() { m_codeLength = 0; }

  // The image; the empty block when the procedure holds an error, when its
  // pool holds an error or cannot be written, when the image would be
  // longer than kMaxImageLength, or out of memory. Runs ResolveLabels
  // first; nothing else changes.
  CBlockDyn SaveImage();
  // Rebuilds the procedure from an image. A damaged image (empty, cut
  // short, a code length of 0 or above the limit, lengths that do not add
  // up to the image's, a start offset outside the code, or a damaged pool)
  // sets kerr::kDamagedImage: kind, name, start offset and pool keep what
  // was read, and no code is loaded. Out of memory sets kerr::kOutOfMemory.
  // Answers whether the procedure has no error afterwards.
  bool LoadImage(const CBlockDyn& image);

  uint8_t GetKind() const { return m_kind; }
  void SetKind(uint8_t kind) { m_kind = kind; }
  uint16_t GetStartOffset() const { return m_startOffset; }
  void SetStartOffset(uint16_t offset) {
    DropRunForm();
    m_startOffset = offset;
  }
  const CPoolString& GetName() const { return m_name; }
  void SetName(const CPoolString& name) { m_name = name; }
  COperandPool& GetPool() { return m_pool; }
  const COperandPool& GetPool() const { return m_pool; }

  const uint8_t* GetCode() const { return m_code; }
  uint32_t GetCodeLength() const { return m_codeLength; }
  uint32_t GetCodeCapacity() const { return m_codeCapacity; }

  // Operand readers: the position advances by the operand's size. A byte
  // past the end of the code reads as 0.
  uint8_t ReadByteOperand(uint32_t& position) const;
  // Low byte first, sign-extended.
  int32_t ReadWordOperand(uint32_t& position) const;
  // `count` is the count byte the caller has read. 0 gives the root path 1
  // and leaves the position; otherwise the next `count` bytes (at most 48
  // of them are kept) and the position advances by count.
  void ReadPathOperand(uint32_t& position, CNodeIndexPath& path, uint32_t count) const;

  // The printed form of the instruction at the offset, e.g.
  // "1.Source.GroupNode(Statement)" or "PushConstant(1051(SX_Direct))";
  // empty past the end of the code.
  CPoolString FormatInstruction(uint32_t offset) const;

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }

  // The run form made from this procedure, or null. The procedure owns it
  // and drops it whenever its code or start offset changes (an image loaded
  // included), so a run form always matches the code it was made from.
  CProcedureRunForm* GetRunForm() const { return m_runForm; }
  // Takes ownership; a form held before is deleted.
  void SetRunForm(CProcedureRunForm* form);

  // Reference counting for CRuleProcedureRef.
  uint32_t GetReferenceCount() const { return m_references; }
  void AddReference() { ++m_references; }
  uint32_t DropReference() { return --m_references; }

private:
  void FreeCode();
  void DropRunForm();

  int32_t m_error = 0;
  COperandPool m_pool;
  uint32_t m_references = 0;
  uint16_t m_startOffset = 0;
  uint8_t m_kind = 0;
  CPoolString m_name;
  uint8_t* m_code = nullptr;
  uint16_t m_codeLength = 0;
  uint32_t m_codeCapacity = 0;
  CProcedureRunForm* m_runForm = nullptr;
};

// The text of a child-index path: its indexes in decimal joined by "."
// (the root path is "1"; a path of no indexes is empty).
CPoolString IndexPathText(const CNodeIndexPath& path);

// A counted reference to a procedure. Copies share it; the last release
// deletes it.
class CRuleProcedureRef {
public:
  CRuleProcedureRef() = default;
  // Takes a reference to a procedure made with NewObject (null: empty).
  explicit CRuleProcedureRef(CRuleProcedure* procedure);
  CRuleProcedureRef(const CRuleProcedureRef& other);
  CRuleProcedureRef& operator=(const CRuleProcedureRef& other);
  ~CRuleProcedureRef() { Release(); }

  // A new empty procedure; out of memory leaves the handle empty with
  // error kerr::kOutOfMemory.
  static CRuleProcedureRef Create();

  void Release();
  bool IsEmpty() const { return m_procedure == nullptr; }
  CRuleProcedure* Get() const { return m_procedure; }
  CRuleProcedure* operator->() const { return m_procedure; }

  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = 0; }

private:
  int32_t m_error = 0;
  CRuleProcedure* m_procedure = nullptr;
};
