// Readings: one alternative translation of a word, what the word is in the
// source language and what it becomes in the target language.
//
// CReading is the abstract reading. CPairReading holds a source and a
// target literal record and answers each operation from the record of the
// path's side. CCompoundReading (CompoundReading.h) is made of parts that
// are words themselves. A word keeps its readings through CReadingRef, a
// counted handle that is itself a CReading: it forwards every operation
// and copies a shared reading before a change.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/FeatureSet.h"
#include "engine/base/PoolString.h"
#include "engine/model/LiteralRecord.h"
#include "engine/model/NodePath.h"
#include "engine/base/RuleValue.h"

class CBinaryArchive;
class CLexiconRef;
class CNameList;
class CReadingRef;
class CWordRef;

// Class ids of the reading kinds.
inline constexpr int32_t kReadingBase = 0;
inline constexpr int32_t kReadingPair = 1;
inline constexpr int32_t kReadingCompound = 2;

// Agreement categories beside the part-of-speech codes.
inline constexpr int32_t kAgreeNumberGender = 64;  // feature set A
inline constexpr int32_t kAgreePerson = 65;        // feature set B

// Synthesized-attribute slots that readings write.
inline constexpr uint32_t kSlotWord = 0;
inline constexpr uint32_t kSlotTargetWord = 1;
inline constexpr uint32_t kSlotMorphologyDone = 9;
inline constexpr uint32_t kSlotTrailingWords = 40;
inline constexpr uint32_t kSlotHeadMarked = 52;
inline constexpr uint32_t kSlotVerbReflexive = 56;
inline constexpr uint32_t kSlotPrecedingWords = 57;

// Truth values of synthesized attributes.
inline constexpr int32_t kRuleTrue = 1008;
inline constexpr int32_t kRuleFalse = 1009;

class CReading : public CEngineObject {
public:
  CReading() = default;
  CReading(const CReading& other) : m_error(other.m_error) {}
  CReading& operator=(const CReading&) = delete;

  // The operations in the order of the interface. Paths choose the side
  // (source or target record) and, for compounds, the part.
  virtual CReading* Clone() const = 0;  // null when memory fails
  virtual int32_t GetClassId() const { return kReadingBase; }
  virtual ~CReading() = default;
  virtual bool IsCompound() = 0;
  virtual int32_t GetPartCount() = 0;
  virtual bool IsAttr(const CNodePath& path, const CAttrArg& attr) = 0;
  virtual bool HasAttr(const CNodePath& path, const CAttrArg& attr) = 0;
  virtual void SetAttr(const CNodePath& path, const CAttrArg& attr) = 0;
  virtual void ExcludeAttr(const CNodePath& path, const CAttrArg& attr) = 0;
  // Removes forms; true when the side's record is left without forms.
  virtual bool SubtractAttr(const CNodePath& path, const CAttrArg& attr) = 0;
  virtual CPoolString GetExtraText() = 0;
  virtual CPoolString Describe(bool verbose) = 0;
  virtual CRuleValue GetSynthAttr(const CNodePath& path, uint32_t code) = 0;
  virtual void SetSynthAttr(const CNodePath& path, uint32_t code, const CRuleValue& value) = 0;
  virtual CLiteralEntryRef GetLexRecord(const CNodePath& path) = 0;
  virtual CPoolString GetCompoundPrefix() { return CPoolString(); }
  virtual CRuleValue GetStringAttr(const CNodePath& path, uint8_t partOfSpeech,
                                   const CPoolString& name) = 0;
  virtual void Disambiguate(const CLexiconRef& target) = 0;
  virtual void SetLiteral(const CPoolString& text, uint8_t partOfSpeech, bool proper,
                          const CPoolString& targetText, int32_t sourceLanguage,
                          int32_t targetLanguage) = 0;
  virtual uint8_t GetPartOfSpeech(const CNodePath& path) = 0;
  virtual CFeatureSet GetFeatureSetA(const CNodePath& path) = 0;
  virtual CFeatureSet GetFeatureSetB(const CNodePath& path) = 0;
  virtual void AppendCompound(const CWordRef& part);
  virtual void SwapSides() = 0;
  virtual void SetParticle(const CNodePath& path, const CPoolString& text,
                           const CLexiconRef& target) = 0;
  virtual void SetFeatureSets(const CNodePath& path, const CFeatureSet& setC,
                              const CFeatureSet& setA, const CFeatureSet& setB) = 0;
  virtual void CollectRuleKeys(const CNodePath& path, CNameList& names);
  virtual void SetTargetWord(const CPoolString& text);
  virtual bool AgreesWith(CReadingRef& other, int32_t ownCategory, int32_t otherCategory);
  virtual CPoolString GetFormNames(const CNodePath& path) = 0;
  virtual bool IsKnown(const CNodePath& path);
  // The stored form; the base stores its error word.
  virtual void Load(CBinaryArchive& archive);
  virtual void Save(CBinaryArchive& archive);

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }
  int32_t m_refCount = 0;

protected:
  int32_t m_error = 0;
};

class CPairReading : public CReading {
public:
  // Two empty record handles.
  CPairReading() = default;
  CPairReading(const CLiteralEntryRef& source, const CLiteralEntryRef& target);
  CPairReading(const CPairReading& other);

  CReading* Clone() const override;
  int32_t GetClassId() const override { return kReadingPair; }
  ~CPairReading() override = default;
  bool IsCompound() override { return false; }
  int32_t GetPartCount() override { return 0; }
  bool IsAttr(const CNodePath& path, const CAttrArg& attr) override;
  bool HasAttr(const CNodePath& path, const CAttrArg& attr) override { return IsAttr(path, attr); }
  void SetAttr(const CNodePath&, const CAttrArg&) override {}
  void ExcludeAttr(const CNodePath&, const CAttrArg&) override {}
  bool SubtractAttr(const CNodePath& path, const CAttrArg& attr) override;
  CPoolString GetExtraText() override { return CPoolString(); }
  CPoolString Describe(bool verbose) override;
  CRuleValue GetSynthAttr(const CNodePath& path, uint32_t code) override;
  void SetSynthAttr(const CNodePath& path, uint32_t code, const CRuleValue& value) override;
  CLiteralEntryRef GetLexRecord(const CNodePath& path) override;
  CRuleValue GetStringAttr(const CNodePath& path, uint8_t partOfSpeech,
                           const CPoolString& name) override;
  // Turns the translation text of the target record into the target record
  // of a dictionary entry of the target lexicon.
  void Disambiguate(const CLexiconRef& target) override;
  void SetLiteral(const CPoolString& text, uint8_t partOfSpeech, bool proper,
                  const CPoolString& targetText, int32_t sourceLanguage,
                  int32_t targetLanguage) override;
  uint8_t GetPartOfSpeech(const CNodePath& path) override;
  CFeatureSet GetFeatureSetA(const CNodePath& path) override;
  CFeatureSet GetFeatureSetB(const CNodePath& path) override;
  void SwapSides() override;
  void SetParticle(const CNodePath& path, const CPoolString& text,
                   const CLexiconRef& target) override;
  void SetFeatureSets(const CNodePath& path, const CFeatureSet& setC, const CFeatureSet& setA,
                      const CFeatureSet& setB) override;
  void CollectRuleKeys(const CNodePath& path, CNameList& names) override;
  CPoolString GetFormNames(const CNodePath& path) override;
  // Base, then the source and the target record.
  void Load(CBinaryArchive& archive) override;
  void Save(CBinaryArchive& archive) override;

  CLiteralEntryRef& GetSourceRecord() { return m_source; }
  CLiteralEntryRef& GetTargetRecord() { return m_target; }

private:
  // The side's record: the target for a non-zero side (`exactlyTarget`:
  // only for side 1), the source otherwise.
  CLiteralEntryRef& SideRecord(const CNodePath& path, bool exactlyTarget = false);

  CLiteralEntryRef m_source;
  CLiteralEntryRef m_target;
};

// Counted copy-on-write handle of a reading.
class CReadingRef : public CReading {
public:
  CReadingRef() = default;
  // A new pair reading holding copies of the two record handles; error word
  // 3000 and no reading when it cannot be made.
  CReadingRef(const CLiteralEntryRef& source, const CLiteralEntryRef& target);
  // Takes a reading made with NewObject; the handle holds its first
  // reference. A null reading leaves the handle empty.
  explicit CReadingRef(CReading* reading);
  CReadingRef(const CReadingRef& other);
  CReadingRef& operator=(const CReadingRef& other);
  ~CReadingRef() override { Release(); }

  void Release();
  bool IsEmpty() const { return m_reading == nullptr; }
  CReading* GetReading() const { return m_reading; }
  // Makes the reading unshared; an empty handle gets a new pair reading.
  void Detach();

  // A clone of the held reading; null for an empty handle.
  CReading* Clone() const override;
  int32_t GetClassId() const override {
    return m_reading != nullptr ? m_reading->GetClassId() : kReadingBase;
  }
  bool IsCompound() override;
  int32_t GetPartCount() override;
  bool IsAttr(const CNodePath& path, const CAttrArg& attr) override;
  bool HasAttr(const CNodePath& path, const CAttrArg& attr) override;
  void SetAttr(const CNodePath& path, const CAttrArg& attr) override;
  void ExcludeAttr(const CNodePath& path, const CAttrArg& attr) override;
  bool SubtractAttr(const CNodePath& path, const CAttrArg& attr) override;
  CPoolString GetExtraText() override;
  CPoolString Describe(bool verbose) override;
  CRuleValue GetSynthAttr(const CNodePath& path, uint32_t code) override;
  void SetSynthAttr(const CNodePath& path, uint32_t code, const CRuleValue& value) override;
  CLiteralEntryRef GetLexRecord(const CNodePath& path) override;
  CPoolString GetCompoundPrefix() override;
  CRuleValue GetStringAttr(const CNodePath& path, uint8_t partOfSpeech,
                           const CPoolString& name) override;
  // Forwards without detaching: a reading shared by several handles changes
  // for all of them.
  void Disambiguate(const CLexiconRef& target) override;
  // Replaces the held reading by a new literal pair reading.
  void SetLiteral(const CPoolString& text, uint8_t partOfSpeech, bool proper,
                  const CPoolString& targetText, int32_t sourceLanguage,
                  int32_t targetLanguage) override;
  uint8_t GetPartOfSpeech(const CNodePath& path) override;
  CFeatureSet GetFeatureSetA(const CNodePath& path) override;
  CFeatureSet GetFeatureSetB(const CNodePath& path) override;
  // Forwards without detaching, to compounds only.
  void AppendCompound(const CWordRef& part) override;
  void SwapSides() override;
  void SetParticle(const CNodePath& path, const CPoolString& text,
                   const CLexiconRef& target) override;
  void SetFeatureSets(const CNodePath& path, const CFeatureSet& setC, const CFeatureSet& setA,
                      const CFeatureSet& setB) override;
  void CollectRuleKeys(const CNodePath& path, CNameList& names) override;
  void SetTargetWord(const CPoolString& text) override;
  // Agreement of two words' readings on number and gender (category 64),
  // person (65) or a part of speech.
  bool AgreesWith(CReadingRef& other, int32_t ownCategory, int32_t otherCategory) override;
  CPoolString GetFormNames(const CNodePath& path) override;
  bool IsKnown(const CNodePath& path) override;
  // The handle's stored form: the class id of the reading held (0 for
  // none), then that reading's form. A failed load leaves the handle empty.
  void Load(CBinaryArchive& archive) override;
  void Save(CBinaryArchive& archive) override;

private:
  CReading* m_reading = nullptr;
};
