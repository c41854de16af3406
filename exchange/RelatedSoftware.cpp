#include "exchange/RelatedSoftware.h"

#include <cstring>
#include <iterator>

#include "exchange/Relink.h"
#include "platform/ChildProcess.h"
#include "platform/Error.h"
#include "platform/Format.h"
#include "platform/Handle.h"
#include "platform/Registry.h"

namespace {

enum Group : uint8_t {
#define RELATED_GROUP(group, product, key) group,
#define RELATED_ROW(group, match, replacement, product, variant, key)
#include "exchange/RelatedProducts.def"
#undef RELATED_GROUP
#undef RELATED_ROW
  kGroupCount
};

// A row, or a group's default entry; empty texts stand for none.
struct SProductEntry {
  Group group;
  bool isDefault;
  uint16_t match;
  uint16_t replacement;
  const char16_t* product;
  const char16_t* variant;
  const char16_t* key;
};

constexpr SProductEntry kProducts[] = {
#define RELATED_GROUP(group, product, key) {group, true, 0, 0, u"" product, u"", u"" key},
#define RELATED_ROW(group, match, replacement, product, variant, key) \
  {group, false, match, replacement, u"" product, u"" variant, u"" key},
#include "exchange/RelatedProducts.def"
#undef RELATED_GROUP
#undef RELATED_ROW
};

// The group of each kind 0 to 14.
constexpr Group kKindGroups[] = {kPhraseBook,         kFlashCardsChinese,  kFurtherWide,      kDictionaryVariants,
                                 kFlashCardsJapanese, kFurther,            kDictionaryChinese, kPhraseBookJapanese,
                                 kFurtherJapanese,    kDictionaryVariants, kPhraseBookPlain,  kFlashCardsJapanese,
                                 kDictionaryPlain,    kPhraseBookPlain,    kFlashCardsPlain};
static_assert(std::size(kKindGroups) == 15);

struct SLanguage {
  uint16_t number;
  const char16_t* code;
};

constexpr SLanguage kLanguages[] = {
#define RELATED_LANGUAGE(number, code) {number, u"" code},
#include "exchange/RelatedLanguages.def"
#undef RELATED_LANGUAGE
};

bool Same(const char16_t* a, const char16_t* b) {
  while (*a != 0 && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

constexpr const WCHAR* kRoot = u"Software\\Pembrolite\\";

// Reads "Path" of the entry's key for the languages; true with a text.
bool TryEntry(const SProductEntry& entry, uint16_t first, uint16_t second, WCHAR* found) {
  WCHAR name[512];
  const char16_t* secondCode = entry.variant[0] != 0 ? entry.variant : LanguageCode(second);
  wsprintfW(name, u"%s%s%s%s", kRoot, entry.product, LanguageCode(first), secondCode);
  std::memset(found, 0, 512);
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, name, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  if (entry.key[0] != 0 && (entry.variant[0] == 0 || !Same(entry.key, entry.variant))) {
    RegCloseKey(key);
    key = nullptr;
    wsprintfW(name, u"%s%s", kRoot, entry.key);
    if (RegOpenKeyExW(HKEY_CURRENT_USER, name, 0, KEY_READ, &key) != ERROR_SUCCESS)
      return false;
  }
  DWORD type = 0;
  DWORD bytes = 510;  // the last unit of the 512 bytes stays the NUL
  const LONG read = RegQueryValueExW(key, u"Path", nullptr, &type, reinterpret_cast<LPBYTE>(found), &bytes);
  RegCloseKey(key);
  if (read != ERROR_SUCCESS || type != REG_SZ) {
    std::memset(found, 0, 512);
    return false;
  }
  return found[0] != 0;
}

}  // namespace

const char16_t* LanguageCode(uint16_t language) {
  for (const SLanguage& l : kLanguages)
    if (l.number == language)
      return l.code;
  return u"";
}

int32_t FindRelatedProductPath(uint32_t kind, uint16_t& first, uint16_t& second, WCHAR* path) {
  if (kind >= std::size(kKindGroups))
    return kRelatedMissingArgument;
  const Group group = kKindGroups[kind];
  const uint16_t l1 = first;
  const uint16_t l2 = second;
  uint16_t replacement = l2;
  WCHAR found[256] = {};
  size_t next = 0;
  const SProductEntry* fallback = nullptr;
  for (const SProductEntry& entry : kProducts)
    if (entry.group == group && entry.isDefault)
      fallback = &entry;
  while (true) {
    const SProductEntry* entry = nullptr;
    for (; next < std::size(kProducts); ++next) {
      const SProductEntry& candidate = kProducts[next];
      if (candidate.group == group && !candidate.isDefault && candidate.match == l2) {
        entry = &candidate;
        ++next;
        break;
      }
    }
    const bool last = entry == nullptr;
    if (last)
      entry = fallback;
    else
      replacement = entry->replacement;
    if (TryEntry(*entry, l1, l2, found) || last)
      break;
  }
  first = l1;
  second = replacement;
  if (found[0] == 0)
    return kRelatedNoPath;
  size_t n = 0;
  for (; n < 255 && found[n] != 0; ++n)
    path[n] = found[n];
  path[n] = 0;
  return kRelatedOk;
}

namespace {

void (*g_lookUpHook)() = nullptr;

}  // namespace

void SetSiblingLookUpHook(void (*hook)()) { g_lookUpHook = hook; }

extern "C" int32_t GetRelatedSoftwarePath(uint32_t kind, uint16_t* firstLanguage, uint16_t* secondLanguage,
                                          WCHAR* path) {
  if (g_lookUpHook != nullptr)
    g_lookUpHook();
  if (kind > 14)
    return kRelatedMissingArgument;
  if (firstLanguage == nullptr || secondLanguage == nullptr || path == nullptr)
    return kRelatedMissingArgument;
  return FindRelatedProductPath(kind, *firstLanguage, *secondLanguage, path);
}

extern "C" int32_t SendWordToRelatedSoftware(uint32_t kind, uint16_t* firstLanguage, uint16_t* secondLanguage,
                                             uint16_t wordLanguage, const WCHAR* word) {
  if (firstLanguage == nullptr || secondLanguage == nullptr)
    return 0;
  if (wordLanguage != *firstLanguage && wordLanguage != *secondLanguage)
    return 0;
  const bool inFirst = wordLanguage == *firstLanguage;
  WCHAR path[256];
  if (GetRelatedSoftwarePath(kind, firstLanguage, secondLanguage, path) != kRelatedOk)
    return 0;
  // "%.4d %s", the word cut so that the line fits its buffer.
  WCHAR line[1024];
  WCHAR piece[1000];
  size_t n = 0;
  for (; word != nullptr && word[n] != 0 && n + 1 < std::size(piece); ++n)
    piece[n] = word[n];
  piece[n] = 0;
  wsprintfW(line, u"%.4d %s", static_cast<int>(inFirst ? *firstLanguage : *secondLanguage), piece);
  size_t length = 0;
  while (line[length] != 0)
    ++length;
  while (length > 0 && line[length - 1] == u' ')
    line[--length] = 0;
  STARTUPINFOW startup{};
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(path, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return 0;
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return 1;
}
