#include "engine/rules/ProcedureCompiler.h"

namespace {
CProcedureCompiler* g_compiler = nullptr;
}

CProcedureCompiler* SetProcedureCompiler(CProcedureCompiler* compiler) {
  CProcedureCompiler* previous = g_compiler;
  g_compiler = compiler;
  return previous;
}

CProcedureCompiler* GetProcedureCompiler() {
  return g_compiler;
}

CBlockDyn CompileProcedureText(const CPoolString& text, int32_t kind, bool listing,
                               CPoolString& message, int32_t& line) {
  message.Clear();
  line = 0;
  CBlockDyn image;
  if (g_compiler != nullptr)
    image = g_compiler->CompileProcedureText(text, kind, listing, message, line);
  if (!message.IsEmpty()) {
    // A compile that reports an error stored nothing, whatever it answered.
    image.Clear();
  } else if (image.IsEmpty()) {
    message = kCompileFailedMessage;
  } else {
    line = 0;
  }
  return image;
}
