// An engine started over the tiny data tree, and caller-side buffers for the
// word lists an engine fills.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/api/MTEngine.h"
#include "engine/base/EngineAlloc.h"
#include "engine/model/LanguageGrammar.h"
#include "engine/rules/ProcedureCompiler.h"
#include "engine/rules/SentenceText.h"
#include "tests/engine/api/TinyDataTree.h"

// The tree with an engine started over it on demand; the engine and the
// hooks it installs go at tear-down.
class TinyEngineTest : public TinyDataTree {
protected:
  void TearDown() override {
    StopEngine();
    TinyDataTree::TearDown();
  }

  CMTEngine& Start() {
    m_engine = NewObject<CMTEngine>();
    m_engine->Init(CWideString());
    return *m_engine;
  }
  // Starts the engine and opens m_session on it.
  void StartSession() {
    Start();
    m_session = m_engine->OpenSession();
  }
  // The same, with the session's first direction selected.
  void StartDirection() {
    StartSession();
    m_engine->SelectDirection(m_session, 0);
    ASSERT_EQ(m_engine->GetSessionStatus(m_session), 0);
  }
  void StopEngine() {
    DeleteObject(m_engine);
    m_engine = nullptr;
    SetGrammarFactory(nullptr);
    SetProcedureCompiler(nullptr);
    SetSentenceTextMaker(nullptr);
  }

  CMTEngine* m_engine = nullptr;
  int32_t m_session = -1;
};

// Caller-side buffers with guard words past their capacities.
struct SCallerLists {
  using Words = std::vector<uint32_t>;
  static constexpr uint32_t kGuard = 0xDEADBEEF;
  explicit SCallerLists(uint32_t chars = 64, uint32_t words = 32)
      : text(chars + 4, u'#'),
        source(words + 4, kGuard),
        target(words + 4, kGuard),
        links(words + 4, kGuard),
        textCapacity(chars),
        sourceCapacity(words),
        targetCapacity(words),
        linkCapacity(words),
        chars(chars),
        words(words) {}
  std::u16string Text() const { return std::u16string(text.data()); }
  Words Source() const { return Words(source.begin(), source.begin() + sourceCapacity); }
  Words Target() const { return Words(target.begin(), target.begin() + targetCapacity); }
  Words Links() const { return Words(links.begin(), links.begin() + linkCapacity); }
  bool GuardsIntact() const {
    for (uint32_t i = words; i < words + 4; ++i) {
      if (source[i] != kGuard || target[i] != kGuard || links[i] != kGuard)
        return false;
    }
    for (uint32_t i = chars; i < chars + 4; ++i) {
      if (text[i] != u'#')
        return false;
    }
    return true;
  }
  bool ListsUntouched() const {
    for (uint32_t i = 0; i < words + 4; ++i) {
      if (source[i] != kGuard || target[i] != kGuard || links[i] != kGuard)
        return false;
    }
    return true;
  }
  std::vector<char16_t> text;
  std::vector<uint32_t> source, target, links;
  uint32_t textCapacity, sourceCapacity, targetCapacity, linkCapacity;
  uint32_t chars, words;
};
