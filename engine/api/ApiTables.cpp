#include "engine/api/ApiTables.h"

#include <cstring>

#include "engine/api/ApiEngine.h"
#include "engine/base/EngineAlloc.h"
#include "platform/CodePage.h"

const uint32_t kUiLanguages[kUiLanguageCount] = {9, 12, 7, 16, 22, 10};

namespace {

struct SIdPair {
  uint32_t engine = 0;
  uint32_t api = 0;
};

struct SDictionaryName {
  CWideString name;
  uint32_t index = 0;
};

// engine code, k of the API code k << 16
constexpr SIdPair kPartOfSpeechPairs[] = {
    {1, 1},   {2, 6},   {3, 2},   {4, 3},   {5, 5},   {6, 8},   {7, 9},
    {8, 10},  {9, 12},  {10, 15}, {12, 4},  {13, 11}, {14, 7},  {15, 16},
    {16, 17}, {17, 19}, {18, 13}, {19, 18}, {20, 14},
};
static_assert(sizeof kPartOfSpeechPairs / sizeof kPartOfSpeechPairs[0] == 19);

CGrowArray<SIdPair> g_languageMap;
CGrowArray<SIdPair> g_partOfSpeechMap;
CGrowArray<SDictionaryName> g_dictionaryNames;

uint32_t* g_directionTable = nullptr;
uint32_t g_directionCount = 0;
uint32_t* g_partOfSpeechList = nullptr;
uint32_t g_partOfSpeechCount = 0;
uint32_t* g_dictionaryMatrix = nullptr;
uint32_t g_matrixDirections = 0;

uint32_t* AllocWords(uint64_t count) {
  if (count == 0 || count > UINT32_MAX / sizeof(uint32_t))
    return nullptr;
  return static_cast<uint32_t*>(
      HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, static_cast<SIZE_T>(count) * sizeof(uint32_t)));
}

uint32_t MapFirst(const CGrowArray<SIdPair>& map, uint32_t id, bool fromApi) {
  for (uint32_t i = 0; i < map.GetCount(); ++i) {
    const SIdPair& pair = map.At(i);
    if ((fromApi ? pair.api : pair.engine) == id)
      return fromApi ? pair.engine : pair.api;
  }
  return 0;
}

// A temporary session for a builder; closed when the scope ends.
class CTemporarySession {
public:
  explicit CTemporarySession(CApiEngine& engine) : m_engine(engine), m_index(engine.OpenSession()) {}
  ~CTemporarySession() {
    if (m_index >= 0)
      m_engine.CloseSession(m_index);
  }
  CTemporarySession(const CTemporarySession&) = delete;
  CTemporarySession& operator=(const CTemporarySession&) = delete;
  int32_t Index() const { return m_index; }

private:
  CApiEngine& m_engine;
  int32_t m_index;
};

bool BuildLanguageMap() {
  const bool english = g_languageMap.Append({9, 9});
  return g_languageMap.Append({10, 10}) && english;
}

bool BuildPartOfSpeechMap() {
  bool ok = true;
  for (const SIdPair& pair : kPartOfSpeechPairs)
    ok = g_partOfSpeechMap.Append({pair.engine, pair.api << 16}) && ok;
  return ok;
}

bool BuildDictionaryNames(CApiEngine& engine) {
  g_dictionaryNames.Clear();
  CTemporarySession session(engine);
  if (session.Index() < 0)
    return false;
  const int32_t directions = engine.GetDirectionCount();
  for (int32_t d = 0; d < directions; ++d) {
    engine.SelectDirection(session.Index(), d);
    const int32_t count = engine.GetDictionaryCount(session.Index());
    for (int32_t k = 0; k < count; ++k) {
      CWideString name = PoolToWideString(engine.GetDictionaryName(session.Index(), k));
      if (DictionaryNameIndex(name) == 0 && name.GetLength() > 0)
        g_dictionaryNames.Append({name, g_dictionaryNames.GetCount() + 1});
    }
  }
  engine.GetSessionStatus(session.Index());
  return true;
}

bool BuildDirectionTable(CApiEngine& engine) {
  CTemporarySession session(engine);
  if (session.Index() < 0)
    return false;
  const int32_t count = engine.GetDirectionCount();
  g_directionCount = 0;
  if (count <= 0)
    return true;
  g_directionTable = AllocWords(2 * static_cast<uint64_t>(count));
  if (g_directionTable == nullptr)
    return false;
  for (int32_t d = 0; d < count; ++d) {
    g_directionTable[2 * d] = EngineToApiLanguage(static_cast<uint32_t>(engine.GetDirectionSource(d)));
    g_directionTable[2 * d + 1] =
        EngineToApiLanguage(static_cast<uint32_t>(engine.GetDirectionTarget(d)));
  }
  g_directionCount = static_cast<uint32_t>(count);
  return true;
}

bool BuildPartOfSpeechList(CApiEngine& engine) {
  CTemporarySession session(engine);
  if (session.Index() < 0)
    return false;
  const int32_t n = engine.GetPartOfSpeechCount();
  g_partOfSpeechCount = 0;
  if (n <= 0)
    return true;
  g_partOfSpeechList = AllocWords(static_cast<uint64_t>(n));
  if (g_partOfSpeechList == nullptr)
    return false;
  for (int32_t code = 0; code < n; ++code) {
    const uint32_t api = EngineToApiPartOfSpeech(static_cast<uint32_t>(code));
    if (api != 0)
      g_partOfSpeechList[g_partOfSpeechCount++] = api;
  }
  return true;
}

bool BuildDictionaryMatrix(CApiEngine& engine) {
  CTemporarySession session(engine);
  if (session.Index() < 0)
    return false;
  const int32_t directions = engine.GetDirectionCount();
  const uint32_t names = g_dictionaryNames.GetCount();
  if (directions <= 0 || names == 0)
    return false;
  g_dictionaryMatrix = AllocWords(static_cast<uint64_t>(names) * static_cast<uint32_t>(directions));
  if (g_dictionaryMatrix == nullptr)
    return false;
  g_matrixDirections = static_cast<uint32_t>(directions);
  for (int32_t d = 0; d < directions; ++d) {
    engine.SelectDirection(session.Index(), d);
    const int32_t count = engine.GetDictionaryCount(session.Index());
    uint32_t* row = g_dictionaryMatrix + static_cast<uint64_t>(d) * names;
    for (int32_t k = 0; k < count && static_cast<uint32_t>(k) < names; ++k)
      row[k] = DictionaryNameIndex(PoolToWideString(engine.GetDictionaryName(session.Index(), k)));
  }
  engine.GetSessionStatus(session.Index());
  return true;
}

void FreeWords(uint32_t*& words) {
  if (words != nullptr)
    HeapFree(GetProcessHeap(), 0, words);
  words = nullptr;
}

}  // namespace

bool BuildApiCaches(CApiEngine& engine) {
  FreeApiCaches();
  bool ok = BuildLanguageMap();
  ok = BuildPartOfSpeechMap() && ok;
  ok = BuildDictionaryNames(engine) && ok;
  ok = BuildDirectionTable(engine) && ok;
  ok = BuildPartOfSpeechList(engine) && ok;
  ok = BuildDictionaryMatrix(engine) && ok;
  return ok;
}

// The maps are emptied too, so that a later build starts from nothing
// rather than appending its pairs behind the first ones.
void FreeApiCaches() {
  FreeWords(g_directionTable);
  g_directionCount = 0;
  FreeWords(g_partOfSpeechList);
  g_partOfSpeechCount = 0;
  FreeWords(g_dictionaryMatrix);
  g_matrixDirections = 0;
  // A build that ran out of memory leaves its error words behind: a
  // later build must start from clean arrays, not be refused by them.
  g_languageMap.Clear();
  g_languageMap.ClearError();
  g_partOfSpeechMap.Clear();
  g_partOfSpeechMap.ClearError();
  g_dictionaryNames.Clear();
  g_dictionaryNames.ClearError();
}

bool IsSupportedUiLangId(uint32_t id) {
  for (uint32_t ui : kUiLanguages) {
    if (ui == id)
      return true;
  }
  return false;
}

uint32_t ApiToEngineLanguage(uint32_t apiId) { return MapFirst(g_languageMap, apiId, true); }
uint32_t EngineToApiLanguage(uint32_t engineId) { return MapFirst(g_languageMap, engineId, false); }
uint32_t ApiToEnginePartOfSpeech(uint32_t apiCode) {
  return apiCode == 0 ? 0 : MapFirst(g_partOfSpeechMap, apiCode, true);
}
uint32_t EngineToApiPartOfSpeech(uint32_t engineCode) {
  return engineCode == 0 ? 0 : MapFirst(g_partOfSpeechMap, engineCode, false);
}

const CWideString& DictionaryNameOf(uint32_t nameIndex) {
  static const CWideString empty;
  if (nameIndex == 0 || nameIndex > g_dictionaryNames.GetCount())
    return empty;
  return g_dictionaryNames.At(nameIndex - 1).name;
}

uint32_t DictionaryNameIndex(const CWideString& name) {
  for (uint32_t i = 0; i < g_dictionaryNames.GetCount(); ++i) {
    const SDictionaryName& element = g_dictionaryNames.At(i);
    if (WideCompare(element.name.GetText(), name.GetText()) == 0 &&
        element.name.GetLength() == name.GetLength())
      return element.index;
  }
  return 0;
}

uint32_t GetDictionaryNameCount() { return g_dictionaryNames.GetCount(); }
uint32_t GetDirectionTableCount() { return g_directionCount; }
const uint32_t* GetDirectionTable() { return g_directionTable; }
uint32_t GetPartOfSpeechListCount() { return g_partOfSpeechCount; }
const uint32_t* GetPartOfSpeechList() { return g_partOfSpeechList; }

const uint32_t* GetDictionaryMatrixRow(uint32_t direction) {
  if (g_dictionaryMatrix == nullptr || direction >= g_matrixDirections)
    return nullptr;
  return g_dictionaryMatrix + static_cast<uint64_t>(direction) * g_dictionaryNames.GetCount();
}

uint32_t CopyWideToBuffer(const CWideString& text, char16_t* buffer, uint32_t& capacity) {
  const uint32_t length = static_cast<uint32_t>(text.GetLength());
  const uint32_t room = buffer != nullptr ? capacity : 0;
  capacity = length + 1;
  if (room > length) {
    std::memcpy(buffer, text.GetText(), (static_cast<size_t>(length) + 1) * sizeof(char16_t));
    return length;
  }
  if (room > 0) {
    std::memcpy(buffer, text.GetText(), static_cast<size_t>(room - 1) * sizeof(char16_t));
    buffer[room - 1] = 0;
  }
  return 0;
}

uint32_t CopyWideChars(const char16_t* source, uint32_t n, char16_t* buffer, uint32_t& capacity) {
  const uint32_t room = buffer != nullptr ? capacity : 0;
  capacity = n;
  if (room >= n) {
    if (n > 0)
      std::memcpy(buffer, source, static_cast<size_t>(n) * sizeof(char16_t));
    return n;
  }
  if (room > 0)
    std::memcpy(buffer, source, static_cast<size_t>(room) * sizeof(char16_t));
  return 0;
}

uint32_t CopyDwords(const uint32_t* source, uint32_t n, uint32_t* buffer, uint32_t& capacity) {
  const uint32_t room = buffer != nullptr ? capacity : 0;
  capacity = n;
  if (room >= n) {
    if (n > 0)
      std::memcpy(buffer, source, static_cast<size_t>(n) * sizeof(uint32_t));
    return n;
  }
  if (room > 0)
    std::memcpy(buffer, source, static_cast<size_t>(room) * sizeof(uint32_t));
  return 0;
}

char* WideToNewNarrow(const CWideString& text) {
  const size_t length = static_cast<size_t>(text.GetLength());
  auto* bytes = static_cast<char*>(EngineAllocBytes(length + 1));
  if (bytes == nullptr)
    return nullptr;
  if (length > 0)
    WideCharToMultiByte(CP_ACP, 0, text.GetText(), static_cast<int>(length), bytes,
                        static_cast<int>(length), nullptr, nullptr);
  bytes[length] = 0;
  return bytes;
}

CPoolString FormatHex(const CPoolString& decimal) {
  unsigned long value = 0;
  if (decimal.IsEmpty() || !decimal.ToNumber(value))
    value = 0;
  static const char kDigits[] = "0123456789abcdef";
  char text[11] = {'0', 'x'};
  const auto word = static_cast<uint32_t>(value);
  for (int i = 0; i < 8; ++i)
    text[2 + i] = kDigits[(word >> (28 - 4 * i)) & 0xF];
  text[10] = 0;
  return CPoolString(text);
}
