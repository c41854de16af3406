// The exchange library of the product family: a writer hands typed records
// to a reader through a named shared-memory block, and sibling programs are
// found by their registry paths and started with a word. The exported
// functions keep one exchange per process and run on the caller's thread;
// one thread of a process uses them at a time.
//
// The block "<exchange name>_RELATED_MEMORY" holds 2 x the writer's
// capacity bytes, all numbers little-endian 32-bit: the used size (bytes
// from the block's start to the end of the last byte written), the title's
// length T in bytes with its NUL, the title (UTF-16, the writer's window
// that receives the end message), then the records: type, data length L,
// L bytes of data. The reader checks every number against the block it
// mapped; a block that lies about its sizes is malformed (status 5).
#pragma once

#include <cstdint>

#include "platform/Types.h"

// Statuses.
inline constexpr int32_t kRelatedOk = 0;
inline constexpr int32_t kRelatedNotOpen = 1;        // no block in the needed role, or no mapping or view
inline constexpr int32_t kRelatedNoMoreRecords = 2;
inline constexpr int32_t kRelatedWrongRole = 3;      // open in the other role, or the name is in use
inline constexpr int32_t kRelatedMissingArgument = 4;
inline constexpr int32_t kRelatedMalformed = 5;
inline constexpr int32_t kRelatedNoRoom = 6;         // a title or record that would pass the block's end
// Sibling look-up.
inline constexpr int32_t kRelatedNoPath = 50;

// The reader's end message, posted with wParam 0 and lParam the used size.
inline constexpr UINT kRelatedEndMessage = 0x631;

// A word with up to four texts (null or empty: none); texts that
// GetWordInRelated answers belong to the caller and FreeWordBuffer frees them.
struct RelatedWord {
  uint16_t number;
  WCHAR* s1;
  WCHAR* s2;
  WCHAR* s3;
  WCHAR* s4;
};

extern "C" {
int32_t InitRelated(const WCHAR* title, const WCHAR* name, uint32_t capacity);
int32_t OpenRelated(const WCHAR* name);
int32_t AddDataToRelated(const void* data, uint32_t length, int32_t type);
// Without a data buffer: the next record's type and length, the position
// kept. With one: at most *length bytes copied, *length set to the record's
// length when it fitted, and the position past the record in both cases.
int32_t GetDataFromRelated(int32_t* type, void* data, uint32_t* length);
int32_t EndRelated();
int32_t AddWordInRelated(const RelatedWord* word, int32_t type);
int32_t GetWordInRelated(RelatedWord* word, int32_t* type);
int32_t FreeWordBuffer(RelatedWord* word);
int32_t FFlushRelated();
int32_t SetEndOfRelated();
uint32_t GetDataInMem();
// The path of a sibling program of the kind (0 to 14) for the two
// languages, into room for 256 units: 0, kRelatedNoPath, or 4 for a kind
// above 14. The second language may come back replaced by the variant the
// look-up used.
int32_t GetRelatedSoftwarePath(uint32_t kind, uint16_t* firstLanguage, uint16_t* secondLanguage,
                               WCHAR* path);
// Starts the sibling program with "<language, four digits> <word>": 1 when
// it started, else 0.
int32_t SendWordToRelatedSoftware(uint32_t kind, uint16_t* firstLanguage, uint16_t* secondLanguage,
                                  uint16_t wordLanguage, const WCHAR* word);
}
