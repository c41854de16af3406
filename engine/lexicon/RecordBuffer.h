// The record buffers of the dictionaries: CRecordBuffer is the root record
// class (engine/lexicon/RuleRecord.h) under the name the record files and the
// dictionaries use.
#pragma once

#include <cstdint>

#include "engine/base/PoolString.h"
#include "engine/lexicon/RuleRecord.h"

using CRecordBuffer = CRuleRecord;

// Writes the text as a length byte and its characters into a field of
// fieldSize bytes (2 to 256): at most fieldSize - 1 characters. Answers the
// bytes written (length + 1).
uint32_t PutCountedString(const CPoolString& text, uint8_t* destination, uint32_t fieldSize);
