// The library-wide tables between the API's ids and the engine's, and the
// operations that hand text and lists to a caller's buffer.
//
// The API speaks Windows primary language ids, API part-of-speech codes
// (a small number shifted left by 16 bits) and dictionary-name indexes
// (1 up; 0 is no name); the engine speaks its own codes and lists each
// direction's dictionaries apart. BuildApiCaches fills the tables from the
// engine right after it is made; FreeApiCaches gives them up with it.
#pragma once

#include <cstdint>

#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"
#include "engine/base/WideString.h"

class CApiEngine;

// The UI languages that the API object serves, in their fixed order.
inline constexpr uint32_t kUiLanguageCount = 6;
extern const uint32_t kUiLanguages[kUiLanguageCount];

// Runs the six builders, each whatever the others answered; true when all
// of them succeeded.
bool BuildApiCaches(CApiEngine& engine);
// Frees the direction table, the part-of-speech list and the dictionary
// matrix, and empties the maps and the name list.
void FreeApiCaches();

bool IsSupportedUiLangId(uint32_t id);
// 0 when the id has no partner.
uint32_t ApiToEngineLanguage(uint32_t apiId);
uint32_t EngineToApiLanguage(uint32_t engineId);
uint32_t ApiToEnginePartOfSpeech(uint32_t apiCode);
uint32_t EngineToApiPartOfSpeech(uint32_t engineCode);

// The name of an index (the empty name for an index not in the list), and
// the index of a name (0 when not in the list).
const CWideString& DictionaryNameOf(uint32_t nameIndex);
uint32_t DictionaryNameIndex(const CWideString& name);
uint32_t GetDictionaryNameCount();

// The direction table: two words {source, target} per direction.
uint32_t GetDirectionTableCount();
const uint32_t* GetDirectionTable();
// The part-of-speech list.
uint32_t GetPartOfSpeechListCount();
const uint32_t* GetPartOfSpeechList();
// Row d of the dictionary matrix: GetDictionaryNameCount() words, the name
// index of each dictionary of the direction, then zeros; null for a
// direction out of range.
const uint32_t* GetDictionaryMatrixRow(uint32_t direction);

// Copies a NUL-terminated text. Room for it and its NUL: all of it, and
// the answer is its length. Otherwise the first capacity - 1 characters and
// a NUL (nothing at all for capacity 0 or a null buffer), and the answer is
// 0. Either way the capacity becomes length + 1. An empty text answers 0.
uint32_t CopyWideToBuffer(const CWideString& text, char16_t* buffer, uint32_t& capacity);
// Copies n items when capacity >= n and answers n; otherwise copies the
// first capacity items (none into a null buffer) and answers 0. The
// capacity becomes n.
uint32_t CopyWideChars(const char16_t* source, uint32_t n, char16_t* buffer, uint32_t& capacity);
uint32_t CopyDwords(const uint32_t* source, uint32_t n, uint32_t* buffer, uint32_t& capacity);

// The text in the ANSI code page, NUL-terminated, in a new block of the
// process heap (free it with EngineFreeBytes); null when memory fails.
char* WideToNewNarrow(const CWideString& text);
// "0x" and eight lower-case hex digits of a decimal text (0 when it is
// empty or no number).
CPoolString FormatHex(const CPoolString& decimal);
