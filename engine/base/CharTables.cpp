#include "engine/base/CharTables.h"

#include <array>
#include <cstddef>

namespace {

using Table = CharTable;

// --- Letters with accents, ligatures and other marks ---
// Every byte not listed has the row {c, c, ' ', 0, 0}, except that A-Z get
// the upper-case flag, and the plain vowels the vowel flag. The last column
// is the alphabet index (0 for letters outside the 26-letter order).
struct SAccentedRow {
  uint8_t character, baseLetter, accentMark, isUpper, isVowel, alphabetIndex;
};

constexpr uint8_t kGrave = 0x60, kQuote = 0x22, kBar = '|';

constexpr SAccentedRow kAccentedRows[] = {
    {0xC0, 'A', kGrave, 1, 1, 1},  {0xC1, 'A', '/', 1, 1, 1},     {0xC2, 'A', '^', 1, 1, 1},
    {0xC3, 'A', '~', 1, 1, 1},     {0xC4, 'A', kQuote, 1, 1, 1},  {0xC5, 'A', 'o', 1, 1, 1},
    {0xC6, 'A', 'e', 1, 1, 1},     {0xE0, 'a', kGrave, 0, 1, 1},  {0xE1, 'a', '/', 0, 1, 1},
    {0xE2, 'a', '^', 0, 1, 1},     {0xE3, 'a', '~', 0, 1, 1},     {0xE4, 'a', kQuote, 0, 1, 1},
    {0xE5, 'a', 'o', 0, 1, 1},     {0xE6, 'a', 'e', 0, 1, 1},     {0xC7, 'C', ',', 1, 0, 3},
    {0xE7, 'c', ',', 0, 0, 3},     {0xC8, 'E', kGrave, 1, 1, 5},  {0xC9, 'E', '/', 1, 1, 5},
    {0xCA, 'E', '^', 1, 1, 5},     {0xCB, 'E', kQuote, 1, 1, 5},  {0xE8, 'e', kGrave, 0, 1, 5},
    {0xE9, 'e', '/', 0, 1, 5},     {0xEA, 'e', '^', 0, 1, 5},     {0xEB, 'e', kQuote, 0, 1, 5},
    {0xCC, 'I', kGrave, 1, 1, 9},  {0xCD, 'I', '/', 1, 1, 9},     {0xCE, 'I', '^', 1, 1, 9},
    {0xCF, 'I', kQuote, 1, 1, 9},  {0xEC, 'i', kGrave, 0, 1, 9},  {0xED, 'i', '/', 0, 1, 9},
    {0xEE, 'i', '^', 0, 1, 9},     {0xEF, 'i', kQuote, 0, 1, 9},  {0xD0, 'D', '-', 1, 0, 4},
    {0xF0, 'd', '-', 0, 0, 4},     {0xD1, 'N', '~', 1, 0, 14},    {0xF1, 'n', '~', 0, 0, 14},
    {0xD2, 'O', kGrave, 1, 1, 15}, {0xD3, 'O', '/', 1, 1, 15},    {0xD4, 'O', '^', 1, 1, 15},
    {0xD5, 'O', '~', 1, 1, 15},    {0xD6, 'O', kQuote, 1, 1, 15}, {0xF2, 'o', kGrave, 0, 1, 15},
    {0xF3, 'o', '/', 0, 1, 15},    {0xF4, 'o', '^', 0, 1, 15},    {0xF5, 'o', '~', 0, 1, 15},
    {0xF6, 'o', kQuote, 0, 1, 15}, {0xD8, 'O', kBar, 1, 1, 15},   {0xF8, 'o', kBar, 0, 0, 15},
    {0xD9, 'U', kGrave, 1, 1, 21}, {0xDA, 'U', '/', 1, 1, 21},    {0xDB, 'U', '^', 1, 1, 21},
    {0xDC, 'U', kQuote, 1, 1, 21}, {0xF9, 'u', kGrave, 0, 1, 21}, {0xFA, 'u', '/', 0, 1, 21},
    {0xFB, 'u', '^', 0, 1, 21},    {0xFC, 'u', kQuote, 0, 1, 21}, {0xDD, 'Y', '/', 1, 0, 25},
    {0xFD, 'y', '/', 0, 0, 19},    {0x9F, 'Y', kQuote, 1, 0, 0},  {0xFF, 'y', kQuote, 0, 0, 0},
    {0xDE, 'D', kBar, 1, 0, 4},    {0xFE, 'd', kBar, 0, 0, 4},    {0xDF, 's', 's', 0, 0, 19},
    {0x8C, 'O', 'e', 1, 1, 15},    {0x9C, 'o', 'e', 0, 1, 15},    {0xAA, 'a', '+', 0, 0, 0},
    {0xBA, 'o', '+', 0, 0, 0},
};
static_assert(std::size(kAccentedRows) == 67);
// Notes: ø has no vowel flag although Ø has; ý counts as the 19th letter;
// Ÿ, ÿ, ª and º have base letters but no alphabet index. Š, š, Ž, ž, ×
// and ÷ keep default rows.

constexpr bool IsPlainVowel(uint8_t c) {
  switch (c | 0x20) {
    case 'a':
    case 'e':
    case 'i':
    case 'o':
    case 'u':
      return true;
    default:
      return false;
  }
}

constexpr std::array<SCharRow, kCharTableSize> BuildCharRows() {
  std::array<SCharRow, kCharTableSize> rows{};
  for (unsigned c = 0; c < kCharTableSize; ++c) {
    auto byte = static_cast<uint8_t>(c);
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    rows[c] = {byte, byte, ' ', static_cast<uint8_t>(c >= 'A' && c <= 'Z'),
               static_cast<uint8_t>(letter && IsPlainVowel(byte))};
  }
  for (const SAccentedRow& row : kAccentedRows)
    rows[row.character] = {row.character, row.baseLetter, row.accentMark, row.isUpper, row.isVowel};
  return rows;
}

constexpr Table BuildAlphabetIndex() {
  Table table{};
  for (unsigned c = 'A'; c <= 'Z'; ++c) {
    table[c] = static_cast<uint8_t>(c - 'A' + 1);
    table[c + 0x20] = static_cast<uint8_t>(c - 'A' + 1);
  }
  for (const SAccentedRow& row : kAccentedRows)
    table[row.character] = row.alphabetIndex;
  return table;
}

// Upper case: a-z, 0xE0-0xFE except ÷, and š œ ÿ. Lower case is the inverse.
constexpr uint8_t kCasePairs[][2] = {{0x9A, 0x8A}, {0x9C, 0x8C}, {0xFF, 0x9F}};

constexpr Table BuildCaseTable(bool upper) {
  Table table{};
  for (unsigned c = 0; c < kCharTableSize; ++c)
    table[c] = static_cast<uint8_t>(c);
  auto map = [&](unsigned lower, unsigned upperByte) {
    if (upper)
      table[lower] = static_cast<uint8_t>(upperByte);
    else
      table[upperByte] = static_cast<uint8_t>(lower);
  };
  for (unsigned c = 'a'; c <= 'z'; ++c)
    map(c, c - 0x20);
  for (unsigned c = 0xE0; c <= 0xFE; ++c)
    if (c != 0xF7)
      map(c, c - 0x20);
  for (const auto& pair : kCasePairs)
    map(pair[0], pair[1]);
  return table;
}

// --- Code pages ---
// The characters of bytes 0x80-0xFF: DOS code page 437, and the range of
// Windows-1252 that differs from Latin-1 (0 where 1252 defines no
// character). Bytes below 0x80 are ASCII in both, 0x00-0x1F and 0x7F read
// as control codes.
constexpr char16_t kDos437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 0x80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 0x90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 0xA0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 0xB0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 0xD0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 0xE0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 0xF0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

constexpr char16_t kAnsi1252Special[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

constexpr char16_t Dos437Char(unsigned byte) {
  return byte < 0x80 ? static_cast<char16_t>(byte) : kDos437High[byte - 0x80];
}

constexpr char16_t Ansi1252Char(unsigned byte) {
  if (byte >= 0x80 && byte < 0xA0)
    return kAnsi1252Special[byte - 0x80];
  return static_cast<char16_t>(byte);
}

// Substitutes where a character has no byte in the other code page (and a
// few graphic readings of control bytes), as source byte, target byte.
constexpr uint8_t kDos437To1252Substitutes[][2] = {
    {0x0F, 0xA4}, {0x14, 0xB6}, {0x15, 0xA7}, {0x7F, 0xA6}, {0x9E, 0x50}, {0xA9, 0xAC},
    {0xB0, 0xA6}, {0xB1, 0xA6}, {0xB2, 0xA6}, {0xB3, 0xA6}, {0xB4, 0xA6}, {0xB5, 0xA6},
    {0xB6, 0xA6}, {0xB7, 0x2B}, {0xB8, 0x2B}, {0xB9, 0xA6}, {0xBA, 0xA6}, {0xBB, 0x2B},
    {0xBC, 0x2B}, {0xBD, 0x2B}, {0xBE, 0x2B}, {0xBF, 0x2B}, {0xC0, 0x2B}, {0xC1, 0x2D},
    {0xC2, 0x2D}, {0xC3, 0x2B}, {0xC4, 0x2D}, {0xC5, 0x2B}, {0xC6, 0xA6}, {0xC7, 0xA6},
    {0xC8, 0x2B}, {0xC9, 0x2B}, {0xCA, 0x2D}, {0xCB, 0x2D}, {0xCC, 0xA6}, {0xCD, 0x2D},
    {0xCE, 0x2B}, {0xCF, 0x2D}, {0xD0, 0x2D}, {0xD1, 0x2D}, {0xD2, 0x2D}, {0xD3, 0x2B},
    {0xD4, 0x2B}, {0xD5, 0x2B}, {0xD6, 0x2B}, {0xD7, 0x2B}, {0xD8, 0x2B}, {0xD9, 0x2B},
    {0xDA, 0x2B}, {0xDB, 0xA6}, {0xDC, 0x5F}, {0xDD, 0xA6}, {0xDE, 0xA6}, {0xDF, 0xAF},
    {0xE0, 0x61}, {0xE2, 0x47}, {0xE3, 0x70}, {0xE4, 0x53}, {0xE5, 0x73}, {0xE7, 0x74},
    {0xE8, 0x46}, {0xE9, 0x54}, {0xEA, 0x4F}, {0xEB, 0x64}, {0xEC, 0x38}, {0xED, 0x66},
    {0xEE, 0x65}, {0xEF, 0x6E}, {0xF0, 0x3D}, {0xF2, 0x3D}, {0xF3, 0x3D}, {0xF4, 0x28},
    {0xF5, 0x29}, {0xF7, 0x98}, {0xF9, 0xB7}, {0xFB, 0x76}, {0xFC, 0x6E}, {0xFE, 0xA6},
};
static_assert(std::size(kDos437To1252Substitutes) == 78);

constexpr uint8_t k1252ToDos437Substitutes[][2] = {
    {0x80, 0x80}, {0x81, 0x81}, {0x82, 0x2C}, {0x84, 0x2C}, {0x85, 0x2E}, {0x86, 0x2B},
    {0x87, 0xD8}, {0x88, 0x5E}, {0x89, 0x25}, {0x8A, 0x53}, {0x8B, 0x3C}, {0x8C, 0x4F},
    {0x8D, 0x8D}, {0x8E, 0x8E}, {0x8F, 0x8F}, {0x90, 0x90}, {0x91, 0x60}, {0x92, 0x27},
    {0x93, 0x22}, {0x94, 0x22}, {0x95, 0x07}, {0x96, 0x2D}, {0x97, 0x2D}, {0x98, 0x7E},
    {0x99, 0x54}, {0x9A, 0x73}, {0x9B, 0x3E}, {0x9C, 0x6F}, {0x9D, 0x9D}, {0x9E, 0x9E},
    {0x9F, 0x98}, {0xA4, 0x0F}, {0xA6, 0xDD}, {0xA7, 0x15}, {0xA8, 0x22}, {0xA9, 0x63},
    {0xAD, 0x2D}, {0xAE, 0x72}, {0xAF, 0x5F}, {0xB3, 0x33}, {0xB4, 0x27}, {0xB6, 0x14},
    {0xB8, 0x2C}, {0xB9, 0x31}, {0xBE, 0x5F}, {0xC0, 0x85}, {0xC1, 0xA0}, {0xC2, 0x83},
    {0xC3, 0x41}, {0xC8, 0x8A}, {0xCA, 0x88}, {0xCB, 0x89}, {0xCC, 0x8D}, {0xCD, 0xA1},
    {0xCE, 0x8C}, {0xCF, 0x8B}, {0xD0, 0x44}, {0xD2, 0x95}, {0xD3, 0xA2}, {0xD4, 0x93},
    {0xD5, 0x4F}, {0xD7, 0x78}, {0xD8, 0x4F}, {0xD9, 0x97}, {0xDA, 0xA3}, {0xDB, 0x96},
    {0xDD, 0x59}, {0xDE, 0x5F}, {0xE3, 0x61}, {0xF0, 0x64}, {0xF5, 0x6F}, {0xF8, 0x6F},
    {0xFD, 0x79}, {0xFE, 0x5F},
};
static_assert(std::size(k1252ToDos437Substitutes) == 74);

using CharOf = char16_t (*)(unsigned byte);

constexpr int FindByteOf(char16_t character, CharOf toChar) {
  for (unsigned byte = 0; byte < kCharTableSize; ++byte)
    if (toChar(byte) == character)
      return static_cast<int>(byte);
  return -1;
}

// The published mapping where the character exists in both code pages,
// then the substitutes. A byte with neither stays 0, which the checks
// below rule out.
template <std::size_t N>
constexpr Table BuildCodePageMap(CharOf sourceChar, CharOf targetChar,
                                 const uint8_t (&substitutes)[N][2]) {
  Table table{};
  for (unsigned byte = 0; byte < kCharTableSize; ++byte) {
    char16_t character = sourceChar(byte);
    int target = character == 0 && byte != 0 ? -1 : FindByteOf(character, targetChar);
    table[byte] = target < 0 ? 0 : static_cast<uint8_t>(target);
  }
  for (const auto& substitute : substitutes)
    table[substitute[0]] = substitute[1];
  return table;
}

// Whether every byte has a mapping or a substitute.
template <std::size_t N>
constexpr bool CoversEveryByte(CharOf sourceChar, CharOf targetChar,
                               const uint8_t (&substitutes)[N][2]) {
  for (unsigned byte = 0; byte < kCharTableSize; ++byte) {
    char16_t character = sourceChar(byte);
    if (character != 0 && FindByteOf(character, targetChar) >= 0)
      continue;
    if (byte == 0)
      continue;
    bool substituted = false;
    for (const auto& substitute : substitutes)
      substituted = substituted || substitute[0] == byte;
    if (!substituted)
      return false;
  }
  return true;
}

constexpr CharOf kDos437Char = &Dos437Char;
constexpr CharOf kAnsiChar = &Ansi1252Char;

static_assert(CoversEveryByte(kDos437Char, kAnsiChar, kDos437To1252Substitutes));
static_assert(CoversEveryByte(kAnsiChar, kDos437Char, k1252ToDos437Substitutes));

constexpr Table kUpper = BuildCaseTable(true);
constexpr Table kLower = BuildCaseTable(false);
constexpr std::array<SCharRow, kCharTableSize> kRows = BuildCharRows();
constexpr Table kAlphabet = BuildAlphabetIndex();
constexpr Table kDosToAnsi = BuildCodePageMap(kDos437Char, kAnsiChar, kDos437To1252Substitutes);
constexpr Table kAnsiToDos = BuildCodePageMap(kAnsiChar, kDos437Char, k1252ToDos437Substitutes);

static_assert(kAnsiToDos[0xC4] == 0x8E, "Ä is 0x8E in code page 437");
static_assert(kDosToAnsi[0xC9] == '+', "a box corner becomes '+'");

}  // namespace

const CharTable kUpperCaseTable = kUpper;
const CharTable kLowerCaseTable = kLower;
const std::array<SCharRow, kCharTableSize> kCharRows = kRows;
const CharTable kAlphabetIndexTable = kAlphabet;
const CharTable kCharClassTable{};
const CharTable kDos437To1252 = kDosToAnsi;
const CharTable k1252ToDos437 = kAnsiToDos;

char16_t Dos437CharacterOf(uint8_t byte) {
  return Dos437Char(byte);
}
char16_t Ansi1252CharacterOf(uint8_t byte) {
  return Ansi1252Char(byte);
}
