// The binding of one translation direction, through which the data-file set
// hands the direction to the engine and each session keeps it: the two
// lexicons, their abbreviation sets, the rules pass and the option file.
//
// The binding owns only its option-file handle (shared with the direction
// and its sessions); the other fields point into the pair descriptor of the
// data-file set, which lives as long as the engine.
#pragma once

#include "engine/model/OptionFile.h"

class CLexiconRef;
class CRulesPass;
class CStringSet;

class CPairBinding {
public:
  // All fields none, no option file.
  CPairBinding() = default;
  CPairBinding(CLexiconRef* sourceLexicon, CLexiconRef* targetLexicon, const CStringSet* sourceSet,
               const CStringSet* targetSet, CRulesPass* translator,
               const COptionFileRef& optionFile);

  CLexiconRef* GetSourceLexicon() const { return m_sourceLexicon; }
  CLexiconRef* GetTargetLexicon() const { return m_targetLexicon; }
  const CStringSet* GetSourceSet() const { return m_sourceSet; }
  const CStringSet* GetTargetSet() const { return m_targetSet; }
  CRulesPass* GetTranslator() const { return m_translator; }
  const COptionFileRef& GetOptionFile() const { return m_optionFile; }

private:
  CLexiconRef* m_sourceLexicon = nullptr;
  CLexiconRef* m_targetLexicon = nullptr;
  const CStringSet* m_sourceSet = nullptr;
  const CStringSet* m_targetSet = nullptr;
  CRulesPass* m_translator = nullptr;
  COptionFileRef m_optionFile;
};
