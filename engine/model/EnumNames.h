// Display names of the small codes that compiled rules, parse trees and the
// rule trace carry: node types, synthesized-attribute codes, attribute value
// words and intrinsic procedures, and the texts of the rule-language
// parser's states. A printed rule or tree reads like rule source text.
//
// Codes are unsigned; a code without a name gives its table's default.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"

// "Unknown" for a code without a name.
CPoolString NodeTypeName(uint32_t code);
// Empty for a code without a name (25, 26, 27 and every code above 66).
CPoolString AttributeName(uint32_t code);
// True for the attribute codes 28 to 31, whose values refer to other nodes.
bool IsNodeRefAttribute(uint32_t code);
// Empty for a code without a name.
CPoolString AttributeValueName(uint32_t code);
// "InflectWord" for 300; empty for every other code.
CPoolString ProcedureName(uint32_t code);
// The catalogue text of the parser state's message (interface language 9),
// "***" when the catalogue lacks it; empty for a state without a message.
CPoolString ParserStateText(uint32_t state);
