#include "engine/rules/SentenceText.h"

#include "engine/base/Errors.h"

namespace {
CSentenceTextMaker* g_maker = nullptr;
}  // namespace

CSentenceTextRef::CSentenceTextRef(CSentenceText* text) : m_text(text) {
  if (m_text != nullptr)
    m_text->AddReference();
}

CSentenceTextRef::CSentenceTextRef(const CSentenceTextRef& other)
    : m_error(other.m_error), m_text(other.m_text) {
  if (m_text != nullptr)
    m_text->AddReference();
}

CSentenceTextRef& CSentenceTextRef::operator=(const CSentenceTextRef& other) {
  if (this != &other) {
    if (other.m_text != nullptr)
      other.m_text->AddReference();
    Release();
    m_text = other.m_text;
    m_error = other.m_error;
  }
  return *this;
}

void CSentenceTextRef::Release() {
  if (m_text != nullptr && m_text->DropReference() == 0)
    DeleteObject(m_text);
  m_text = nullptr;
}

CNodeRef CSentenceTextRef::GetRoot() const {
  return m_text != nullptr ? m_text->GetRoot() : CNodeRef();
}

CSentenceTextMaker* SetSentenceTextMaker(CSentenceTextMaker* maker) {
  CSentenceTextMaker* previous = g_maker;
  g_maker = maker;
  return previous;
}

CSentenceTextMaker* GetSentenceTextMaker() {
  return g_maker;
}

CSentenceTextRef CreateSentenceText(int32_t sourceLanguage, int32_t targetLanguage,
                                    const CLexiconRef& sourceLexicon, CContextRef* context) {
  if (g_maker == nullptr)
    return CSentenceTextRef();
  CSentenceTextRef ref(
      g_maker->MakeSentenceText(sourceLanguage, targetLanguage, sourceLexicon, context));
  if (ref.IsEmpty())
    ref.SetError(kerr::kOutOfMemory);
  return ref;
}

void PrepareSourceSentence(CSentenceText& text, const CStringPairListRef& inputWords) {
  text.PrepareSource(inputWords);
}

void AssembleTargetSentence(CSentenceText& text, CStringPairListRef& outputWords) {
  text.AssembleTarget(outputWords);
}
