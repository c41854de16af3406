#include "app/TranslateWorker.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "app/AppErrors.h"
#include "platform/Clock.h"
#include "platform/Module.h"
#include "platform/PathNames.h"
#include "platform/Thread.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/user/User.h"

namespace {

std::u16string Wide(const char* text) { return Utf8ToUtf16(text); }

class CTranslateWorkerTest : public ::testing::Test, public CTranslateOwner {
protected:
  CTranslateWorkerTest() : m_screen(SIZE{240, 320}) {
    s_test = this;
    WNDCLASSW cls{};
    cls.lpfnWndProc = ResultProcedure;
    cls.lpszClassName = u"WorkerResult";
    RegisterClassW(&cls);
    m_window = CreateWindowExW(0, u"WorkerResult", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }
  ~CTranslateWorkerTest() override {
    if (m_window != nullptr)
      DestroyWindow(m_window);
    RunThreadEndHooks();
    UnregisterClassW(u"WorkerResult", nullptr);
    s_test = nullptr;
  }

  HWND GetResultWindow() override { return m_window; }
  void SetProgress(int percent) override {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_progress.push_back(percent);
  }

  static LRESULT ResultProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CTranslateWorkerTest* test = s_test;
    if (test != nullptr && (message == kTranslationDoneMessage || message == kTranslationFailedMessage)) {
      test->m_message = message;
      if (message == kTranslationDoneMessage)
        test->m_result.assign(reinterpret_cast<const char16_t*>(wParam), static_cast<size_t>(lParam));
      test->m_resultLength = lParam;
      test->m_busyDuringResult = test->m_worker != nullptr && test->m_worker->IsBusy();
      test->m_done = true;
      PostMessageW(window, WM_NULL, 0, 0);
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  // Runs the message loop until the result message has been handled.
  void WaitForResult() {
    MSG msg;
    while (!m_done && GetMessageW(&msg, nullptr, 0, 0)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

  void Load(CTranslateWorker& worker) {
    ASSERT_TRUE(worker.LoadEngine(m_engine.c_str())) << worker.GetError();
    m_libraries.push_back(worker.library);
  }
  void TearDown() override {
    for (HMODULE library : m_libraries)
      FreeLibrary(library);
  }

  template <typename Proc>
  Proc StubControl(HMODULE library, const char* name) {
    return reinterpret_cast<Proc>(GetProcAddress(library, name));
  }

  static void RecordBusy(int32_t) {
    if (s_test != nullptr && s_test->m_worker != nullptr)
      s_test->m_busyInSentence.push_back(s_test->m_worker->IsBusy());
  }

  inline static CTranslateWorkerTest* s_test = nullptr;
  CHeadlessScreen m_screen;
  HWND m_window = nullptr;
  std::u16string m_engine = Wide(KESTRELON_STUB_ENGINE);
  std::vector<HMODULE> m_libraries;
  CTranslateWorker* m_worker = nullptr;
  std::mutex m_mutex;
  std::vector<int> m_progress;
  std::vector<bool> m_busyInSentence;
  bool m_busyDuringResult = true;
  UINT m_message = 0;
  std::u16string m_result;
  LPARAM m_resultLength = 0;
  bool m_done = false;
};

const char16_t kThreeSentences[] = u"One flurb. Two. Three.";

TEST_F(CTranslateWorkerTest, TranslatesOnItsThreadWithProgressAfterEachSentence) {
  CTranslateWorker worker(this);
  ASSERT_TRUE(worker.IsRunning());
  Load(worker);
  EXPECT_NE(worker.kvSetLangPair, nullptr);
  EXPECT_NE(worker.kvGetUnknownWords, nullptr);
  uint64_t start = ClockNow();
  ASSERT_TRUE(worker.Submit(kThreeSentences, sizeof(kThreeSentences) / 2));
  WaitForResult();
  EXPECT_EQ(m_message, kTranslationDoneMessage);
  EXPECT_EQ(m_result, std::u16string(u"ONE \u2020FLURB\u2020. TWO. THREE.") + u'\0');
  EXPECT_EQ(m_resultLength, 25);
  EXPECT_EQ(m_progress, (std::vector<int>{0, 33, 66}));
  EXPECT_EQ(ClockNow() - start, 3000u);
}

TEST_F(CTranslateWorkerTest, CancelAfterTheFirstSentenceGivesTheFirstOne) {
  CTranslateWorker worker(this);
  Load(worker);
  ASSERT_TRUE(worker.Submit(kThreeSentences, sizeof(kThreeSentences) / 2));
  Sleep(500);
  worker.Cancel();
  EXPECT_TRUE(worker.IsCancelRequested());
  WaitForResult();
  EXPECT_EQ(m_message, kTranslationDoneMessage);
  EXPECT_EQ(m_result, std::u16string(u"ONE \u2020FLURB\u2020.") + u'\0');
  EXPECT_TRUE(m_progress.empty());
  // The next request starts with the cancel flag cleared.
  m_done = false;
  ASSERT_TRUE(worker.Submit(u"Four.", 6));
  WaitForResult();
  EXPECT_EQ(m_result, std::u16string(u"FOUR.") + u'\0');
}

TEST_F(CTranslateWorkerTest, BusyExactlyDuringTheEngineCall) {
  CTranslateWorker worker(this);
  m_worker = &worker;
  Load(worker);
  auto setHook = StubControl<void (*)(void (*)(int32_t))>(worker.library, "StubEngineSetSentenceHook");
  ASSERT_NE(setHook, nullptr);
  setHook(RecordBusy);
  EXPECT_FALSE(worker.IsBusy());
  ASSERT_TRUE(worker.Submit(u"A. B.", 6));
  Sleep(500);
  EXPECT_TRUE(worker.IsBusy());
  WaitForResult();
  setHook(nullptr);
  EXPECT_EQ(m_busyInSentence, (std::vector<bool>{true, true}));
  EXPECT_FALSE(m_busyDuringResult);
  EXPECT_FALSE(worker.IsBusy());
  m_worker = nullptr;
}

TEST_F(CTranslateWorkerTest, ClosingDuringATranslationEndsTheThread) {
  auto* worker = new CTranslateWorker(this);
  m_worker = worker;
  Load(*worker);
  auto setHook = StubControl<void (*)(void (*)(int32_t))>(worker->library, "StubEngineSetSentenceHook");
  setHook(RecordBusy);
  DestroyWindow(m_window);
  m_window = nullptr;
  ASSERT_TRUE(worker->Submit(kThreeSentences, sizeof(kThreeSentences) / 2));
  Sleep(500);
  uint64_t start = ClockNow();
  delete worker;
  m_worker = nullptr;
  setHook(nullptr);
  // The engine stopped after the sentence it was in.
  EXPECT_EQ(m_busyInSentence.size(), 1u);
  EXPECT_EQ(ClockNow() - start, 500u);
  EXPECT_FALSE(m_done);
}

TEST_F(CTranslateWorkerTest, AFailedTranslationIsReported) {
  CTranslateWorker worker(this);
  Load(worker);
  ASSERT_TRUE(worker.Submit(nullptr, 0));
  WaitForResult();
  EXPECT_EQ(m_message, kTranslationFailedMessage);
  EXPECT_EQ(m_resultLength, 1);
}

TEST_F(CTranslateWorkerTest, BackgroundPriority) {
  CTranslateWorker worker(this);
  worker.SetBackgroundPriority(true);
  worker.SetBackgroundPriority(false);
  SUCCEED();
}

TEST_F(CTranslateWorkerTest, EngineThatCannotBeBoundIsRefused) {
  {
    CTranslateWorker worker(this);
    EXPECT_FALSE(worker.LoadEngine(u"KV_NONE.dll"));
    EXPECT_EQ(worker.GetError(), apperr::kEngineLibraryMissing);
    EXPECT_EQ(worker.kvTranslate, nullptr);
  }
  {
    CTranslateWorker worker(this);
    std::u16string noUnknown = Wide(KESTRELON_STUB_ENGINE_NO_UNKNOWN);
    EXPECT_FALSE(worker.LoadEngine(noUnknown.c_str()));
    EXPECT_EQ(worker.GetError(), apperr::kEngineEntryMissing);
    ASSERT_NE(worker.library, nullptr);
    m_libraries.push_back(worker.library);
  }
  {
    CTranslateWorker worker(this);
    HMODULE library = LoadLibraryW(m_engine.c_str());
    ASSERT_NE(library, nullptr);
    m_libraries.push_back(library);
    auto setInit = StubControl<void (*)(int32_t)>(library, "StubEngineSetInitAnswer");
    setInit(0);
    EXPECT_FALSE(worker.LoadEngine(m_engine.c_str()));
    setInit(1);
    EXPECT_EQ(worker.GetError(), apperr::kEngineInitFailed);
    // The library stays loaded.
    EXPECT_EQ(worker.library, library);
    m_libraries.push_back(worker.library);
  }
}

TEST(ProgressCallback, OutsideTheWorkerThreadDoesNothing) { EXPECT_EQ(ProgressCallback(50), 0); }

}  // namespace
