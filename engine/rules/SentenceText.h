// The per-sentence text object of a rules pass: the sentence tree's root,
// built from the input words before the rules run (Prepare) and read back
// into output words after them (Assemble).
//
// The sentence pipeline that builds and reads the tree stands above the
// rule machine, so the machine's folder declares the object here and the
// pipeline implements it; the engine's start-up (or a test) installs the
// one maker of the process. Without a maker, CreateSentenceText gives an
// empty handle and a pass runs on no tree.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/model/Lexicon.h"
#include "engine/model/SentenceContext.h"
#include "engine/model/StringPairList.h"
#include "engine/model/TreeNode.h"
#include "engine/rules/LookupList.h"

class CSentenceText : public CEngineObject {
public:
  CSentenceText() = default;
  CSentenceText(const CSentenceText&) = delete;
  CSentenceText& operator=(const CSentenceText&) = delete;
  virtual ~CSentenceText() = default;

  // The root of the sentence tree (made with the object).
  virtual CNodeRef GetRoot() const = 0;
  // Builds the source tree below the root from the input words (pairs of
  // token text and separator text).
  virtual void PrepareSource(const CStringPairListRef& inputWords) = 0;
  // Appends the output words of the tree the rules left to the list.
  virtual void AssembleTarget(CStringPairListRef& outputWords) = 0;
  // The records of the multi-word entries the preparation's look-ups
  // found (shared); an empty handle when there are none.
  virtual CLookupListRef GetLookupList() const { return CLookupListRef(); }

  uint32_t AddReference() { return ++m_references; }
  uint32_t DropReference() { return --m_references; }

private:
  uint32_t m_references = 0;
};

// Counted handle of a sentence text; copies share it, the last release
// destroys it.
class CSentenceTextRef {
public:
  CSentenceTextRef() = default;
  // Takes a text fresh from NewObject (null leaves the handle empty).
  explicit CSentenceTextRef(CSentenceText* text);
  CSentenceTextRef(const CSentenceTextRef& other);
  CSentenceTextRef& operator=(const CSentenceTextRef& other);
  ~CSentenceTextRef() { Release(); }

  void Release();
  bool IsEmpty() const { return m_text == nullptr; }
  CSentenceText* Get() const { return m_text; }
  // The root; an empty handle without a text.
  CNodeRef GetRoot() const;

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }

private:
  int32_t m_error = 0;
  CSentenceText* m_text = nullptr;
};

class CSentenceTextMaker {
public:
  virtual ~CSentenceTextMaker() = default;
  // A new text object (from NewObject) for the direction; null when memory
  // fails. The context (may be null) stays the caller's.
  virtual CSentenceText* MakeSentenceText(int32_t sourceLanguage, int32_t targetLanguage,
                                          const CLexiconRef& sourceLexicon,
                                          CContextRef* context) = 0;
};

// Installs the maker (not owned; null removes it) and answers the one
// installed before.
CSentenceTextMaker* SetSentenceTextMaker(CSentenceTextMaker* maker);
CSentenceTextMaker* GetSentenceTextMaker();

// A handle to a new text object of the installed maker: error
// kerr::kOutOfMemory and empty when the maker makes none; empty (error 0)
// without a maker.
CSentenceTextRef CreateSentenceText(int32_t sourceLanguage, int32_t targetLanguage,
                                    const CLexiconRef& sourceLexicon, CContextRef* context);
void PrepareSourceSentence(CSentenceText& text, const CStringPairListRef& inputWords);
void AssembleTargetSentence(CSentenceText& text, CStringPairListRef& outputWords);
