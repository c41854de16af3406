// Error words of the translator program's core.
#pragma once

#include <cstdint>

namespace apperr {
inline constexpr int32_t kNone = 0;
// "product.ini" could not be opened or read.
inline constexpr int32_t kProductFileUnread = 1;
// "product.ini" does not begin with "ProductID=" or "SoftID=".
inline constexpr int32_t kProductKeyMissing = 2;
// The product identifier does not begin with "MT-RUDI-".
inline constexpr int32_t kProductPrefixWrong = 3;
// A language code of the product identifier is not in the language table.
inline constexpr int32_t kProductLanguageUnknown = 4;
// The product identifier has neither "-T" nor "-NT" after the codes.
inline constexpr int32_t kProductTalkingMarkMissing = 5;
// The product identifier ends before its version digits.
inline constexpr int32_t kProductVersionMissing = 6;
// The engine library could not be loaded.
inline constexpr int32_t kEngineLibraryMissing = 10;
// An entry point of the engine library is missing.
inline constexpr int32_t kEngineEntryMissing = 11;
// KV_Init answered 0.
inline constexpr int32_t kEngineInitFailed = 12;
// The worker's lock, events or thread could not be made.
inline constexpr int32_t kWorkerNotStarted = 13;
}  // namespace apperr
