// One complement of a clause's verb, as the verb frame lists it: its
// grammatical code (the "ObjectType" value of its node), its kind, the text
// of its preposition and the nodes of its subtree.
//
// Kinds by the shape below the object node (the first child decides):
//   200 a noun phrase; 201 a preposition phrase (preposition bar, then a
//   noun phrase); 202 an adjective phrase; 203 a preposition bar alone (a
//   particle); 204 a relativized antecedent (a noun phrase whose first
//   child is a noun phrase followed by a relative clause); 205 a second
//   relativized kind, never made from words; 206 anything else.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"
#include "engine/model/Lexicon.h"
#include "engine/model/TreeNode.h"

inline constexpr int32_t kElementNounPhrase = 200;
inline constexpr int32_t kElementPrepositional = 201;
inline constexpr int32_t kElementAdjective = 202;
inline constexpr int32_t kElementParticle = 203;
inline constexpr int32_t kElementRelativized = 204;
inline constexpr int32_t kElementRelativized2 = 205;
inline constexpr int32_t kElementOther = 206;

class CFrameElement {
public:
  CFrameElement() = default;
  // The element of a parse-tree node; status 1 when the node has none of
  // the shapes (the fields filled until then stay).
  explicit CFrameElement(const CNodeRef& node);
  // A new complement subtree made from words, in no tree yet: the head
  // word and the determiner are looked up in the target lexicon and
  // disambiguated with the source lexicon. Status, code, kind and name
  // stay 0 or empty; the object node is empty for kinds 204 to 206.
  CFrameElement(int32_t code, int32_t kind, const CPoolString& preposition,
                const CPoolString& determiner, const CPoolString& head,
                const CLexiconRef& source, const CLexiconRef& target);
  CFrameElement(const CFrameElement& other) = default;
  CFrameElement& operator=(const CFrameElement& other) = default;
  ~CFrameElement() = default;

  // The texts of a phrase's children joined by blanks.
  static CPoolString PhraseText(const CNodeRef& phrase);

  // Rebuilds the subtree for kind 200 or 201 with the preposition text;
  // the element's own code, kind and name are left to the caller. True.
  bool ChangeKind(int32_t code, int32_t kind, const CPoolString& preposition,
                  const CLexiconRef& source, const CLexiconRef& target);

  int32_t status = 0;
  int32_t code = 0;
  int32_t kind = 0;
  CPoolString name;
  CNodeRef object;
  CNodeRef nounPhrase;
  CNodeRef prepositionBar;
  CNodeRef prepositionPhrase;
  CNodeRef relativeBar;
  bool relativized = false;
};

// A preposition word node for the text: looked up in the target lexicon,
// restricted to prepositions, disambiguated twice, sides swapped.
CNodeRef NewPrepositionWord(const CPoolString& text, const CLexiconRef& source,
                            const CLexiconRef& target);
