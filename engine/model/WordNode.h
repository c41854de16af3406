// A word of the sentence in the tree. The node carries the word with its
// alternative readings and forwards every attribute operation to it; the
// word picks its readings by the path's reading index and part of speech
// and answers from the source or target record by the path's side.
#pragma once

#include <cstdint>

#include "engine/model/TreeNode.h"
#include "engine/model/WordAlternatives.h"

class CWordNode : public CTreeNode {
public:
  // An empty word, for loading from a stored form.
  CWordNode() = default;
  explicit CWordNode(const CWordRef& word) : m_word(word) {}
  ~CWordNode() override = default;

  int32_t GetClassId() const override { return kClassWordNode; }
  int32_t GetType() const override { return kNodeWord; }
  // The word as the target text shows it: empty when Hidden, TrailingWords
  // appended, blanks trimmed, then Capitalized and AllCaps applied.
  CPoolString GetText() override;
  bool IsAttr(const CNodePath& path, const CAttrArg& attr) override;
  bool HasAttr(const CNodePath& path, const CAttrArg& attr) override;
  // The other node answers, receiving its own category first.
  bool AgreesWith(const CNodeRef& other, int32_t ownCategory, int32_t otherCategory) override;
  // False unless the other node is a word node (not a number node).
  bool AgreesWithWord(CTreeNode& other, int32_t ownCategory, int32_t otherCategory) override;
  // Asked of a particle's node about a verb's node.
  bool IsParticleOf(const CNodeRef& other, const CLexiconRef& source) override;
  // Source side: the word is looked up anew and keeps only parts of speech
  // and every synthesized value of the old one. Target side: the text
  // becomes the target text of the readings.
  void ChangeWord(const CNodePath& path, const CPoolString& text, const CLexiconRef& source,
                  const CLexiconRef& target) override;
  void SetAttr(const CNodePath& path, const CAttrArg& attr) override;
  void ExcludeAttr(const CNodePath& path, const CAttrArg& attr) override;
  void SubtractAttr(const CNodePath& path, const CAttrArg& attr) override;
  void GuessAttr(const CNodePath& path, const CAttrArg& attr, int32_t score) override;
  void Disambiguate(const CNodePath& path, const CLexiconRef& target) override;
  void RemoveRef(const CNodeRef&) override {}
  CRuleValue GetSynthAttr(const CNodePath& path, uint32_t code) override;
  void SetSynthAttr(const CNodePath& path, uint32_t code, const CRuleValue& value) override;
  CRuleValue GetStringAttr(const CNodePath& path, uint8_t code, const CPoolString& text) override;
  CLiteralEntryRef GetLexRecord(const CNodePath& path) override;
  CPoolString GetCompoundPrefix() override;
  CPoolString Describe(bool brief) override;
  void SwapSides() override;
  void CollectRuleKeys(const CNodePath& path, CNameList& names) override;
  void SetParticle(const CNodePath& path, const CPoolString& text,
                   const CLexiconRef& target) override;
  CWordRef GetWord() override { return m_word; }
  // Base fields, then the word.
  void Load(CBinaryArchive& archive) override;
  void Save(CBinaryArchive& archive) override;

  CWordRef m_word;
};

// A word node holding a copy of the word handle; empty when memory is short.
CNodeRef NewWordNode(const CWordRef& word);
