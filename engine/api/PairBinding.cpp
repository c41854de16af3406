#include "engine/api/PairBinding.h"

CPairBinding::CPairBinding(CLexiconRef* sourceLexicon, CLexiconRef* targetLexicon,
                           const CStringSet* sourceSet, const CStringSet* targetSet,
                           CRulesPass* translator, const COptionFileRef& optionFile)
    : m_sourceLexicon(sourceLexicon),
      m_targetLexicon(targetLexicon),
      m_sourceSet(sourceSet),
      m_targetSet(targetSet),
      m_translator(translator),
      m_optionFile(optionFile) {}
