// Formatted sentence text: a sentence written in the tagged markup carried
// through a translation.
//
// The markup around a sentence's text (blanks, tabs and tags before and
// after it) is kept aside; the text is cut into tokens, each paired with
// the text of the character codes (category 'c') in force at it; after the
// translation the target sentence is built from the translated tokens with
// their codes: only code changes are written, the words' markup characters
// are escaped ('\' "\092", '>' "\062", '<' "\060"), unknown words are marked
// ("<cz1l1>" before the first of a run, "<cz1l0>" before the next known
// word) and the markup around the sentence is put back.
//
// A paragraph code ("<pa" + switch + its style number as parameter 0)
// opening the leading markup starts the sentence from that style's codes,
// resolved through its based-on chain in the document's style sheet.
//
// Markup with a '<' that no '>' follows: tags are collected up to that '<';
// the rest is not read as tags and stays, as it stands, in the leading or
// trailing markup.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"
#include "engine/markup/QsxCodeSet.h"
#include "engine/markup/QsxStyleSheet.h"
#include "engine/model/SentenceContext.h"
#include "engine/model/StringPairList.h"

class CMTEngine;

// The state of one formatted sentence.
struct CSentenceFormat {
  // The style sheet of the formatted document (not owned; may be null:
  // then a paragraph code resolves to no codes).
  CQsxStyleSheet* styles = nullptr;
  CPoolString leading;     // blanks, tabs and tags before the sentence's text
  CQsxCodeSet startCodes;  // character codes in force at the first token
  CPoolString trailing;    // blanks, tabs and tags after the text
  CQsxCodeSet endCodes;    // character codes in force after the last token
};

// The extent [start, end) of the text between the leading and the trailing
// markup, searched from start and back from end.
void FindTextExtent(const CPoolString& text, uint32_t& start, uint32_t& end);
// text := the characters between leading and trailing markup, which go to
// leading and trailing.
void SplitOffMarkup(CPoolString& text, CPoolString& leading, CPoolString& trailing);
// Every complete tag of the text ('<' up to the next '>'), in order.
CPoolString CollectTags(const CPoolString& text);
bool StartsWithParagraphCode(const CPoolString& text);

// Cuts a formatted source sentence into tokens paired with the text of the
// character codes in force at each (the list's extra text: those in force
// before the first token), keeping the markup around the sentence in the
// state. codesInForce carries the character codes from one sentence to the
// next. A word with its period stays one token when the session's
// dictionaries know it so (through the engine's sentence look-up), else
// gives the word and ".". Codes other than switched-on character codes met
// between the tokens go in front of the trailing markup.
CStringPairListRef SplitFormattedSentence(CSentenceFormat& state, CQsxCodeSet& codesInForce,
                                          CMTEngine& engine, int32_t session,
                                          const CPoolString& sentence);
// Rewrites each pair's code text (the codes in force at the token) to the
// codes that change there, from the start codes and the list's extra text
// on; the end codes that the last state lacks go in front of the trailing
// markup.
void ReduceTokenCodes(CSentenceFormat& state, CStringPairListRef& tokens);
// Whether the target word at the index was found in no dictionary.
bool IsUnknownTargetWord(uint32_t index, const CContextRef& context);
// The formatted target sentence from the translated tokens (pairs of word
// and codes in force); an unknown word is enclosed in before and after.
void AssembleOutputText(CSentenceFormat& state, CPoolString& output, CStringPairListRef& tokens,
                        const CContextRef& context, const CPoolString& before,
                        const CPoolString& after);
