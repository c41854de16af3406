// The morphology of a language, shared by counted handles (CMorphologyRef);
// the last handle destroys it.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/LangString.h"

class CMorphology : public CEngineObject {
public:
  CMorphology() = default;
  virtual ~CMorphology() = default;
  CMorphology(const CMorphology&) = delete;
  CMorphology& operator=(const CMorphology&) = delete;

  // The number of vowel groups of the word; 0 for a morphology without
  // rules of its own.
  virtual int32_t CountVowelGroups(const CLangString& word);

  int32_t m_leading = 0;
  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }
  int32_t m_refCount = 0;

protected:
  int32_t m_error = 0;
};

// Counted handle of a morphology. Copies always share the morphology.
class CMorphologyRef {
public:
  CMorphologyRef() = default;
  // Takes a morphology made with NewObject; the handle holds its first
  // reference.
  explicit CMorphologyRef(CMorphology* morphology);
  CMorphologyRef(const CMorphologyRef& other);
  // Nothing for the handle itself; otherwise releases the own morphology,
  // shares the other's and copies its error word.
  CMorphologyRef& operator=(const CMorphologyRef& other);
  virtual ~CMorphologyRef() { Release(); }

  // One reference less; the morphology is destroyed at zero.
  void Release();
  bool IsEmpty() const { return m_morphology == nullptr; }
  CMorphology* GetMorphology() const { return m_morphology; }

  // The morphology's count; 0 without morphology.
  virtual int32_t CountVowelGroups(const CLangString& word) const;

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }

protected:
  int32_t m_error = 0;

private:
  CMorphology* m_morphology = nullptr;
};
