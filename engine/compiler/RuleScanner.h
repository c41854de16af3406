// The scanner of the rule language: cuts the pending source text of a
// compilation unit into tokens for the parser.
//
// The scanner reads the pending text through TakeRuleTextInput, 128 bytes
// at a time, skips blanks (blank, tab, carriage return), line ends and
// comments (`//` to the line end, `/*` to `*/`, not nested), counts the
// line ends, and asks the symbol table what each name is. At each point it
// takes the longest text that forms a token: `==>` is one token, `=>` is
// `=` and `>`, 12abc is the number 12 and the name abc. A byte that begins
// no token (a lone `&` or `|`, `#`, `~`, a double quote that begins no
// complete string literal on its line, ...) is reported as "Error in lex\n"
// and skipped.
//
// Names, numbers and string literals hold at most 127 bytes; a longer one
// ends the scan of the unit with kind 354 (SCAN_FAILED) and the parser's
// error text "pclex input buffer overflowed", a line end and the 128 bytes
// read of it. Runs of blanks and comments are skipped whatever their
// length.
//
// The state is the library's, one scan at a time; ResetRuleScanner starts
// a new unit.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"

// Makes the text the pending source text that the next scan reads (the
// wrapped and escaped text of a unit).
void SetPendingRuleText(const CPoolString& text);
// What is left of the pending text.
CPoolString GetPendingRuleText();
// The scanner's input: copies up to max bytes from the front of the
// pending text into the buffer (no NUL), removes them from the pending text
// and sets count to their number; 0 when the pending text is used up.
void TakeRuleTextInput(char* buffer, int32_t& count, int32_t max);

// Line count 0, normal start condition, nothing buffered, the end of the
// input not yet seen: the next ScanRuleToken starts afresh.
void ResetRuleScanner();
// The kind of the next token (engine/compiler/RuleTokens.h); 0 at the end
// of the input, also on every later call. A number sets the parser's token
// value to its integer, a string literal to its text between the quotes
// (backslashes kept, tilde escapes undone), a name to its value in the
// symbol table; every other token leaves the token value as it was.
int32_t ScanRuleToken();
// The number of line ends passed since the reset.
uint32_t GetRuleLineCount();
// The text of the token just scanned.
const char* GetRuleTokenText();

// For the name just scanned: sets the token value to the symbol table's
// value of it, then answers its token kind (317 for a name the table did
// not know, which stays entered).
int32_t ClassifyIdentifier();

// Turns each tilde followed by three decimal digits d1 d2 d3 back into the
// byte (100 * d1 + 10 * d2 + d3) modulo 256; a tilde not followed by three
// digits stays as it is.
CPoolString UnescapeRuleText(const CPoolString& text);
