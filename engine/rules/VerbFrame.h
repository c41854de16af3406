// The view that the frame opcodes have of one clause: its "Statement"
// node, its verb ("VerbBar"), its verb phrase and the verb's complements as
// frame elements, listed once when the frame is built. Later edits change
// the tree, not the list: added objects are not listed, deleted ones stay,
// and only DropVerbParticle updates an element's code, kind and name.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/GrowArray.h"
#include "engine/model/Lexicon.h"
#include "engine/model/TreeNode.h"
#include "engine/rules/FrameElement.h"

// Grammatical codes ("ObjectType" values).
inline constexpr int32_t kSxDirect = 1051;
inline constexpr int32_t kSxIndirect = 1052;
inline constexpr int32_t kSxSubject = 1075;
inline constexpr int32_t kSxPredicateNominative = 1076;
inline constexpr int32_t kSxPredicateAdjective = 1077;
inline constexpr int32_t kSxTime = 1078;
inline constexpr int32_t kSxParticle = 1079;

class CVerbFrame : public CEngineObject {
public:
  // Frames the statement; status 1 when the node is no well-formed
  // statement. The lexicons stay the caller's.
  CVerbFrame(const CNodeRef& statement, const CLexiconRef* source, const CLexiconRef* target);
  CVerbFrame(const CVerbFrame&) = delete;
  CVerbFrame& operator=(const CVerbFrame&) = delete;
  ~CVerbFrame() = default;

  // The element kind for a code and a preposition text.
  static int32_t KindFor(int32_t code, const CPoolString& text);

  // The first element with the code, or (code 0) with the preposition text
  // and no particle, or with the particle rule the verb's particle for
  // 1051; a passive clause's direct object is its subject. Sets current.
  bool MatchObject(int32_t code, const CPoolString& text, bool particleRule);
  // Empty when there is no current element.
  CNodeRef GetCurrentObject() const;
  void ChangeCurrentObject(int32_t code, const CPoolString& text);
  void DeleteCurrentObject();
  void AddObject(int32_t code, const CPoolString& preposition, const CPoolString& determiner,
                 CPoolString head);
  bool FindAdverb(const CPoolString& text);
  void RemoveAdverb();
  void ChangeAdverb(const CPoolString& text);
  void AddParticle(const CPoolString& text);
  void DropVerbParticle();
  bool IsVerbParticle(const CPoolString& text) const;
  // The verb is the word (a reflexive ending asks for a reflexive verb).
  bool MatchVerb(CPoolString text) const;

  int32_t GetStatus() const { return m_status; }
  const CNodeRef& GetVerb() const { return m_verb; }
  const CNodeRef& GetVerbPhrase() const { return m_verbPhrase; }
  const CNodeRef& GetFoundAdverb() const { return m_foundAdverb; }
  uint32_t GetElementCount() const { return m_elements.GetCount(); }
  const CFrameElement& GetElement(uint32_t i) const { return m_elements.At(i); }
  int32_t GetCurrent() const { return m_current; }
  bool IsPassive() const { return m_passive; }
  bool HasVerbParticle() const { return m_hasParticle; }
  int32_t GetVerbParticle() const { return m_particle; }

private:
  void Scan();
  // The verb, or the adverb group right behind it.
  CNodeRef VerbOrAdverbs() const;

  int32_t m_status = 1;
  CNodeRef m_statement;
  CNodeRef m_verbPhrase;
  CNodeRef m_verb;
  CGrowArray<CFrameElement> m_elements;
  bool m_passive = false;
  int32_t m_current = -1;
  CNodeRef m_foundAdverb;
  const CLexiconRef* m_source;
  const CLexiconRef* m_target;
  bool m_hasParticle = false;
  int32_t m_particle = 0;
};
