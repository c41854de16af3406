#include "engine/api/Exports.h"

#include <cstring>

#include "engine/api/ApiCallLock.h"
#include "engine/api/ApiEngine.h"
#include "engine/api/ApiObject.h"
#include "engine/api/ApiTables.h"
#include "engine/base/Diagnostics.h"
#include "engine/base/FileSystem.h"
#include "platform/Heap.h"

namespace {

HMODULE g_module = nullptr;
CApiEngine* g_engine = nullptr;
ApiEngineFactory g_factory = nullptr;

// The KV_ layer.
CApiObject* g_object = nullptr;
uint32_t g_pairs[4] = {};
uint32_t g_pairWordCount = 0;
HANDLE g_resultHeap = nullptr;

void ReleaseEngine() {
  if (g_engine == nullptr)
    return;
  DeleteObject(g_engine);
  g_engine = nullptr;
  FreeApiCaches();
}

void ReleaseKvObject() {
  if (g_object != nullptr)
    g_object->Release();
  g_object = nullptr;
  g_pairWordCount = 0;
}

BOOL DestroyResultHeap();
void ReleaseKvObject();

// Runs before the static objects that were made before the engine are
// destroyed: the engine's files and records go first.
bool g_endRegistered = false;
void ReleaseAtEnd() {
  const CApiCallLock lock;
  DestroyResultHeap();
  ReleaseKvObject();
  ReleaseEngine();
}

BOOL DestroyResultHeap() {
  if (g_resultHeap == nullptr)
    return FALSE;
  const BOOL destroyed = HeapDestroy(g_resultHeap);
  g_resultHeap = nullptr;
  return destroyed;
}

// The text up to its NUL, never past `length` characters.
uint32_t BoundedLength(const char16_t* text, int32_t length) {
  uint32_t n = 0;
  while (n < static_cast<uint32_t>(length) && text[n] != 0)
    ++n;
  return n;
}

}  // namespace

namespace {

// What the engine reported while it started (the files it could not read,
// and why), kept for the host: one message a line, the first
// kStartMessageChars characters.
constexpr uint32_t kStartMessageChars = 4096;
char g_startMessages[kStartMessageChars + 1] = {};
uint32_t g_startMessageLength = 0;

void KeepStartMessage(const char* text) {
  // A file reported again (each direction opens its dictionaries) is kept once.
  const size_t size = std::strlen(text);
  for (const char* line = g_startMessages; *line != 0;) {
    const char* end = std::strchr(line, '\n');
    const size_t length = end != nullptr ? static_cast<size_t>(end - line) : std::strlen(line);
    if (length == size && std::memcmp(line, text, size) == 0)
      return;
    line += length + (end != nullptr ? 1 : 0);
  }
  for (const char* c = text; *c != 0 && g_startMessageLength < kStartMessageChars; ++c)
    g_startMessages[g_startMessageLength++] = *c;
  if (g_startMessageLength < kStartMessageChars)
    g_startMessages[g_startMessageLength++] = '\n';
  g_startMessages[g_startMessageLength] = 0;
}

// Keeps the messages of one start, unless the host installed a handler of
// its own, which then receives them as before.
class CStartMessages {
public:
  CStartMessages() {
    g_startMessageLength = 0;
    g_startMessages[0] = 0;
    m_previous = SetMessageHandler(&KeepStartMessage);
    if (m_previous != nullptr)
      SetMessageHandler(m_previous);
  }
  ~CStartMessages() {
    if (m_previous == nullptr)
      SetMessageHandler(nullptr);
  }
  CStartMessages(const CStartMessages&) = delete;
  CStartMessages& operator=(const CStartMessages&) = delete;

private:
  MessageHandler m_previous = nullptr;
};

}  // namespace

void SetApiEngineFactory(ApiEngineFactory factory) { g_factory = factory; }
CApiEngine* GetLibraryEngine() { return g_engine; }

// At the end of the process (reserved not null) nothing is freed: the
// objects that the engine's destruction would use may be gone already, and
// the system takes the memory and the files back.
BOOL DllMain(HMODULE module, DWORD reason, LPVOID reserved) {
  const CApiCallLock lock;
  g_module = module;
  if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
    DestroyResultHeap();
    ReleaseKvObject();
    ReleaseEngine();
    // The engine's files went with it; the file system follows, and the
    // platform's own state goes after the static objects.
    FileSystemRelease();
  }
  return TRUE;
}

extern "C" int32_t CreateMTobject(void** object, int32_t kind) {
  const CApiCallLock lock;
  if (kind == KV_KIND_ENGINE) {
    if (g_engine != nullptr)
      return 0;
    const CStartMessages messages;
    g_engine = g_factory != nullptr ? g_factory() : CreateLibraryEngine();
    if (g_engine == nullptr)
      return 0;
    if (!g_endRegistered) {
      PlatformRunAtExit(ReleaseAtEnd);
      g_endRegistered = true;
    }
    if (!BuildApiCaches(*g_engine)) {
      ReleaseEngine();
      return KV_NO_ENGINE;
    }
    return 0;
  }
  if (object == nullptr)
    return kind == KV_KIND_API_OBJECT ? KV_NO_ENGINE : 6;
  *object = nullptr;
  if (kind != KV_KIND_API_OBJECT)
    return 6;
  if (g_engine == nullptr)
    return KV_NO_ENGINE;
  CApiObject* made = NewObject<CApiObject>(g_engine);
  if (made == nullptr)
    return KV_NO_ENGINE;
  char16_t version[32];
  uint32_t capacity = 32;
  if (made->GetVersion(version, &capacity) == KV_NO_ENGINE) {
    made->Release();
    return KV_NO_ENGINE;
  }
  *object = static_cast<CMTObject*>(made);
  return 0;
}

extern "C" int32_t KV_Init(KV_ProgressCallback callback) {
  const CApiCallLock lock;
  auto create = reinterpret_cast<CreateMTobjectFn>(GetProcAddress(g_module, "CreateMTobject"));
  if (create == nullptr)
    return 0;
  // A second start gives up the first object rather than keeping its
  // session open for the rest of the process.
  ReleaseKvObject();
  void* made = nullptr;
  create(nullptr, KV_KIND_ENGINE);
  create(&made, KV_KIND_API_OBJECT);
  if (made == nullptr)
    return 0;
  g_object = static_cast<CApiObject*>(static_cast<CMTObject*>(made));
  uint32_t count = 4;
  if (g_object->GetLanguagePairs(g_pairs, &count) != KV_DONE)
    return 0;
  g_pairWordCount = count;
  if (g_object->SetLanguagePair(g_pairs[0], g_pairs[1]) != KV_DONE)
    return 0;
  g_object->SetProgressCallback(callback);
  return 1;
}

extern "C" int32_t KV_SetLangPair(int32_t direction) {
  const CApiCallLock lock;
  if (direction != 0 && direction != 1)
    return 1;
  if (g_object == nullptr || g_pairWordCount < 1)
    return 1;
  const uint32_t source = 2 * static_cast<uint32_t>(direction) < g_pairWordCount
                              ? g_pairs[2 * direction] : 0;
  const uint32_t target = 2 * static_cast<uint32_t>(direction) + 1 < g_pairWordCount
                              ? g_pairs[2 * direction + 1] : 0;
  return g_object->SetLanguagePair(source, target) == KV_DONE ? 0 : 1;
}

extern "C" int32_t KV_GetStartMessages(char16_t* text, int32_t capacity) {
  const CApiCallLock lock;
  const auto needed = static_cast<int32_t>(g_startMessageLength) + 1;
  if (text == nullptr || capacity < needed)
    return needed;
  // The messages are Windows-1252; their UTF-16 is the same code for the
  // ASCII of file names and reasons, and the table's for the rest.
  const CWideString wide(g_startMessages);
  const int32_t length = wide.GetLength() < capacity ? wide.GetLength() : capacity - 1;
  for (int32_t i = 0; i < length; ++i)
    text[i] = wide.GetText()[i];
  text[length] = 0;
  return needed;
}

// The whole translation comes back however long it is: the block is sized
// by the output, so a short text whose translation outgrows it (marked
// unknown words) is translated once and delivered whole. A text of length
// 0 is an empty text: its translation is empty. On failure `*result` is
// null and `*resultLength` 0, so that nothing points into a freed result.
extern "C" int32_t KV_Translate(const char16_t* text, int32_t length, char16_t** result,
                                int32_t* resultLength) {
  const CApiCallLock lock;
  if (result != nullptr)
    *result = nullptr;
  if (resultLength != nullptr)
    *resultLength = 0;
  if (text == nullptr || result == nullptr || resultLength == nullptr || length < 0)
    return 1;
  DestroyResultHeap();
  if (g_object == nullptr)
    return 1;

  CWideString output;
  if (length > 0) {
    const uint32_t n = BoundedLength(text, length);
    HANDLE work = HeapCreate(0, 0, 0);
    if (work == nullptr)
      return 1;
    auto* source = static_cast<char16_t*>(
        HeapAlloc(work, 0, (static_cast<SIZE_T>(n) + 1) * sizeof(char16_t)));
    if (source == nullptr) {
      HeapDestroy(work);
      return 1;
    }
    std::memcpy(source, text, static_cast<size_t>(n) * sizeof(char16_t));
    source[n] = 0;
    const uint32_t code = g_object->TranslateText(source, output);
    HeapDestroy(work);
    if (code != KV_DONE)
      return 1;
  }

  const uint64_t characters = static_cast<uint64_t>(output.GetLength()) + 1;
  const uint64_t block = characters > 2 * static_cast<uint64_t>(length)
                             ? characters : 2 * static_cast<uint64_t>(length);
  g_resultHeap = HeapCreate(0, 0, 0);
  if (g_resultHeap == nullptr)
    return 1;
  auto* out = static_cast<char16_t*>(
      HeapAlloc(g_resultHeap, 0, static_cast<SIZE_T>(block) * sizeof(char16_t)));
  if (out == nullptr) {
    DestroyResultHeap();
    return 1;
  }
  if (output.GetLength() > 0)
    std::memcpy(out, output.GetText(), static_cast<size_t>(characters) * sizeof(char16_t));
  else
    out[0] = 0;
  *result = out;
  *resultLength = static_cast<int32_t>(characters);
  return 0;
}

extern "C" int32_t KV_Free(void) {
  const CApiCallLock lock;
  return DestroyResultHeap();
}

extern "C" int32_t KV_GetUnknownWords(int32_t* positions, int32_t capacity) {
  const CApiCallLock lock;
  if (g_object == nullptr)
    return 0;
  return static_cast<int32_t>(g_object->GetUnknownWords(positions, capacity));
}
