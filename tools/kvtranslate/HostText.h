// The text work of the translating host: strict UTF-8 in and out, and the
// unknown-word marks of a translation turned into the marks the user asked
// for.
#pragma once

#include <cstddef>
#include <string>

// How the words that the engine marks unknown (U+2020 before and after, or
// U+0086) are shown: an asterisk before the word, brackets around it, or
// no mark at all.
enum class EUnknownMarks { kStar, kBrackets, kNone };

// False when the bytes are not well-formed UTF-8 (overlong forms,
// surrogates and code points above U+10FFFF included).
bool DecodeUtf8(const std::string& bytes, std::u16string& text);
// Lone surrogates become U+FFFD.
std::string EncodeUtf8(const std::u16string& text);

// The translation with its mark pairs replaced, and the characters U+0080
// to U+009F read as the Windows-1252 characters of those bytes.
std::u16string ApplyUnknownMarks(const std::u16string& translation, EUnknownMarks marks);
