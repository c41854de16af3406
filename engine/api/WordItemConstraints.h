// The wishes a sentence word item holds for its source word, applied to the
// word's node while the source sentence is prepared: leave the word
// untranslated (option A), keep it from lexical rules (option B), keep one
// part of speech, one source or target text (a part list "#Bcasa--vende"
// for a word made of parts), one tense, number, person or case. Every
// change is made only after the node was found to have what the change
// keeps, so an item whose values match nothing changes nothing.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"
#include "engine/model/LexItem.h"
#include "engine/model/Lexicon.h"
#include "engine/model/TreeNode.h"

// For a word or number node paired with item (entry j of the source
// contraction table, whose text is entryText). Option A replaces the node
// in the tree by a literal word of the entry text; `node` then holds the
// new node.
void ApplyWordItemConstraints(CNodeRef& node, const CLexItemRef& item, const CPoolString& entryText,
                              uint32_t j, const CLexiconRef& sourceLexicon);
