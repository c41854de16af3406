// The shared library called from eight threads at once: each thread has an
// API object of its own and mixes translations both ways, switches of the
// pair and dictionary look-ups; one of them also uses the KV_ functions.
// Every answer must be the one the same call gives on one thread. CI runs
// this program under ThreadSanitizer as well.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/api/kestrelon.h"
#include "platform/Module.h"
#include "platform/PathNames.h"

namespace {

template <typename Fn>
Fn Bind(HMODULE library, const char* name) {
  return reinterpret_cast<Fn>(GetProcAddress(library, name));
}

enum class Kind { kEnglish, kSpanish, kLookup, kExportEnglish, kExportSpanish };
struct Call {
  Kind kind;
  std::u16string text;
};

const Call kCalls[] = {
    {Kind::kEnglish, u"The white house. The house."},
    {Kind::kSpanish, u"la casa blanca"},
    {Kind::kLookup, u"word=house\t"},
    {Kind::kEnglish, u"the white xyzzy"},
    {Kind::kSpanish, u"La casa. La casa blanca."},
    {Kind::kLookup, u"word=white\t"},
    {Kind::kExportEnglish, u"The house is white."},
    {Kind::kExportSpanish, u"la casa"},
};

struct Library {
  HMODULE module = nullptr;
  CreateMTobjectFn create = nullptr;
  KV_InitFn init = nullptr;
  KV_SetLangPairFn setLangPair = nullptr;
  KV_TranslateFn translate = nullptr;
  KV_FreeFn release = nullptr;
};

// One call's answer as text: the code and what came back.
std::u16string Answer(const Library& library, CMTObject& api, const Call& call) {
  std::vector<char16_t> buffer(4096, 0);
  uint32_t capacity = static_cast<uint32_t>(buffer.size());
  uint32_t code = 0;
  switch (call.kind) {
    case Kind::kEnglish:
    case Kind::kSpanish:
      code = call.kind == Kind::kEnglish ? api.SetLanguagePair(9, 10) : api.SetLanguagePair(10, 9);
      if (code == 0)
        code = api.Translate(call.text.c_str(), buffer.data(), &capacity);
      return std::u16string(1, static_cast<char16_t>(u'0' + code)) + buffer.data();
    case Kind::kLookup: {
      code = api.SetLanguagePair(9, 10);
      if (code == 0)
        code = api.LookupDictionaryEntry(call.text.c_str(), buffer.data(), &capacity);
      // Records end with their own NUL and the whole with one more.
      std::u16string records;
      for (uint32_t i = 0; code == 0 && i + 1 < buffer.size() && buffer[i] != 0;) {
        const std::u16string record(buffer.data() + i);
        records += record + u"|";
        i += static_cast<uint32_t>(record.size()) + 1;
      }
      return std::u16string(1, static_cast<char16_t>(u'0' + code)) + records;
    }
    case Kind::kExportEnglish:
    case Kind::kExportSpanish: {
      const int32_t switched = library.setLangPair(call.kind == Kind::kExportEnglish ? 0 : 1);
      char16_t* result = nullptr;
      int32_t length = 0;
      const int32_t answer =
          switched != 0 ? switched
                        : library.translate(call.text.c_str(),
                                            static_cast<int32_t>(call.text.size()), &result,
                                            &length);
      std::u16string out(1, static_cast<char16_t>(u'0' + answer));
      if (answer == 0 && result != nullptr && length >= 1)
        out.append(result, static_cast<size_t>(length - 1));
      library.release();
      return out;
    }
  }
  return u"?";
}

TEST(LibraryThreads, EightThreadsOfMixedCallsAnswerAsOneThreadDoes) {
  Library library;
  library.module = LoadLibraryW(Utf8ToUtf16(KESTRELON_LIBRARY_FILE).c_str());
  ASSERT_NE(library.module, nullptr) << KESTRELON_LIBRARY_FILE;
  library.create = Bind<CreateMTobjectFn>(library.module, "CreateMTobject");
  library.init = Bind<KV_InitFn>(library.module, "KV_Init");
  library.setLangPair = Bind<KV_SetLangPairFn>(library.module, "KV_SetLangPair");
  library.translate = Bind<KV_TranslateFn>(library.module, "KV_Translate");
  library.release = Bind<KV_FreeFn>(library.module, "KV_Free");
  ASSERT_EQ(library.init(nullptr), 1);

  constexpr size_t kThreads = 8;
  std::vector<CMTObject*> objects(kThreads, nullptr);
  for (CMTObject*& object : objects) {
    void* made = nullptr;
    ASSERT_EQ(library.create(&made, KV_KIND_API_OBJECT), 0);
    object = static_cast<CMTObject*>(made);
  }
  std::vector<std::u16string> expected;
  for (const Call& call : kCalls)
    expected.push_back(Answer(library, *objects[0], call));
  EXPECT_EQ(expected[0], u"0La casa blanca. La casa.");
  EXPECT_EQ(expected[1], u"0the white house");
  EXPECT_NE(expected[2], u"0") << "house has an entry";

  // The KV_ functions share one object and one result: only thread 0 uses
  // them. The others start at different calls so that every kind of call
  // meets every other.
  constexpr int kRounds = 6;
  std::atomic<int> mismatches{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (size_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      while (!go.load())
        std::this_thread::yield();
      const size_t n = std::size(kCalls);
      for (int round = 0; round < kRounds; ++round) {
        for (size_t k = 0; k < n; ++k) {
          const size_t i = (k + t + static_cast<size_t>(round)) % n;
          const bool exported =
              kCalls[i].kind == Kind::kExportEnglish || kCalls[i].kind == Kind::kExportSpanish;
          if (exported && t != 0)
            continue;
          if (Answer(library, *objects[t], kCalls[i]) != expected[i])
            ++mismatches;
        }
      }
    });
  }
  go = true;
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(mismatches.load(), 0);

  for (CMTObject* object : objects)
    object->Release();
#if defined(__SANITIZE_THREAD__)
  // ThreadSanitizer runs the exit handlers that the library registered at
  // the end of the process, even once the library is unloaded: it stays.
#else
  EXPECT_TRUE(FreeLibrary(library.module));
#endif
}

}  // namespace
