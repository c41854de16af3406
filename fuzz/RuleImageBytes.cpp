// Compiled rule images and operand pool forms: the first input byte picks
// the reader (even: a procedure image, odd: a pool form alone), the rest are
// the stored bytes. What loads is listed, saved and loaded again.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/base/BlockDyn.h"
#include "engine/rules/OperandPool.h"
#include "engine/rules/ProcedureListing.h"
#include "engine/rules/RuleErrors.h"
#include "engine/rules/RuleProcedure.h"
#include "fuzz/FuzzSupport.h"

namespace {

bool SameBytes(const CBlockDyn& a, const CBlockDyn& b) {
  return a.GetLength() == b.GetLength() &&
         (a.GetLength() == 0 || std::memcmp(a.GetData(), b.GetData(), a.GetLength()) == 0);
}

void ReadImage(const CBlockDyn& image) {
  CRuleProcedure procedure;
  const bool loaded = procedure.LoadImage(image);
  fuzz::Check(loaded == (procedure.GetError() == 0), "LoadImage answers its error word");
  if (!loaded) {
    fuzz::Check(procedure.GetCodeLength() == 0, "a damaged image loads no code");
    return;
  }
  const uint32_t length = procedure.GetCodeLength();
  fuzz::Check(length >= 1 && length <= kMaxCodeLength, "loaded code is 1 to 32000 bytes");
  fuzz::Check(procedure.GetStartOffset() < length, "the start offset lies inside the code");
  (void)ListProcedure(procedure);
  for (uint32_t offset = 0; offset < length && offset < 4096; ++offset)
    (void)procedure.FormatInstruction(offset);

  // What was read is saved; the saved image loads and saves the same.
  const CBlockDyn saved = procedure.SaveImage();
  if (saved.GetLength() == 0)
    return;
  CRuleProcedure again;
  fuzz::Check(again.LoadImage(saved), "a saved image loads");
  fuzz::Check(SameBytes(again.SaveImage(), saved), "a saved image saves byte for byte");
  fuzz::Check(again.GetCodeLength() == length && again.GetStartOffset() == procedure.GetStartOffset(),
              "a saved image keeps the code and its start");
}

void ReadPool(const CBlockDyn& form) {
  COperandPool pool;
  const bool read = pool.FromImage(form);
  fuzz::Check(read == (pool.GetError() == 0), "FromImage answers its error word");
  const uint32_t paths = pool.GetPathCount();
  const uint32_t values = pool.GetValueCount();
  fuzz::Check(paths <= form.GetLength() / 2 && values <= form.GetLength() / 2,
              "a pool holds no more constants than its form can state");
  for (uint32_t n = 0; n <= paths + 1 && n < 512; ++n) {
    const CNodePath* path = pool.PeekPath(n);
    if (path != nullptr)
      (void)path->ToText();
  }
  for (uint32_t n = 0; n <= values + 1 && n < 512; ++n)
    (void)pool.PeekValue(n).ToString();
  if (!read)
    return;
  const CBlockDyn saved = pool.ToImage();
  if (saved.GetLength() == 0)
    return;
  COperandPool again;
  fuzz::Check(again.FromImage(saved), "a saved pool form reads");
  fuzz::Check(again.GetPathCount() == paths && again.GetValueCount() == values,
              "a saved pool form keeps its counts");
  fuzz::Check(SameBytes(again.ToImage(), saved), "a saved pool form saves byte for byte");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 17))
    return 0;
  const CBlockDyn bytes = size > 1 ? CBlockDyn(data + 1, static_cast<uint32_t>(size - 1))
                                   : CBlockDyn();
  if ((data[0] & 1) == 0)
    ReadImage(bytes);
  else
    ReadPool(bytes);
  return 0;
}
