// Compound readings: a translation made of several words (a compound split
// into known parts, or a phrase whose target is fixed). Each part is a word
// with readings of its own; most operations go to one part, by default the
// last part, the head.
#pragma once

#include <cstdint>

#include "engine/base/GrowArray.h"
#include "engine/model/Reading.h"
#include "engine/model/WordAlternatives.h"

// Kinds of compound readings. Kinds 0 and 2 make most operations answer
// nothing; the archive stores and restores kinds 2 and 3 as they are.
enum ECompoundKind : int32_t {
  kCompoundNew = 0,
  kCompoundParts = 1,  // after AppendCompound
  kCompoundKind2 = 2,
  kCompoundKind3 = 3,   // CPair index 0 addresses the first part
  kCompoundTarget = 4,  // after SetTargetWord
};

class CCompoundReading : public CReading {
public:
  // Kind 0, no parts, both counts 0.
  CCompoundReading() = default;
  CCompoundReading(const CCompoundReading& other) = default;

  CReading* Clone() const override;
  int32_t GetClassId() const override { return kReadingCompound; }
  ~CCompoundReading() override = default;
  bool IsCompound() override { return true; }
  int32_t GetPartCount() override { return static_cast<int32_t>(m_parts.GetCount()); }
  bool IsAttr(const CNodePath& path, const CAttrArg& attr) override;
  bool HasAttr(const CNodePath& path, const CAttrArg& attr) override;
  void SetAttr(const CNodePath& path, const CAttrArg& attr) override;
  void ExcludeAttr(const CNodePath& path, const CAttrArg& attr) override;
  bool SubtractAttr(const CNodePath& path, const CAttrArg& attr) override;
  CPoolString GetExtraText() override { return CPoolString(); }
  CPoolString Describe(bool verbose) override;
  CRuleValue GetSynthAttr(const CNodePath& path, uint32_t code) override;
  void SetSynthAttr(const CNodePath& path, uint32_t code, const CRuleValue& value) override;
  CLiteralEntryRef GetLexRecord(const CNodePath& path) override;
  // The target texts of every part but the head, each followed by "-".
  CPoolString GetCompoundPrefix() override;
  CRuleValue GetStringAttr(const CNodePath& path, uint8_t partOfSpeech,
                           const CPoolString& name) override;
  void Disambiguate(const CLexiconRef& target) override;
  void SetLiteral(const CPoolString&, uint8_t, bool, const CPoolString&, int32_t,
                  int32_t) override {}
  uint8_t GetPartOfSpeech(const CNodePath& path) override;
  CFeatureSet GetFeatureSetA(const CNodePath& path) override;
  CFeatureSet GetFeatureSetB(const CNodePath& path) override;
  void AppendCompound(const CWordRef& part) override;
  void SwapSides() override {}
  void SetParticle(const CNodePath&, const CPoolString&, const CLexiconRef&) override {}
  void SetFeatureSets(const CNodePath& path, const CFeatureSet& setC, const CFeatureSet& setA,
                      const CFeatureSet& setB) override;
  void CollectRuleKeys(const CNodePath&, CNameList&) override {}
  void SetTargetWord(const CPoolString& text) override;
  bool AgreesWith(CReadingRef& other, int32_t ownCategory, int32_t otherCategory) override;
  CPoolString GetFormNames(const CNodePath& path) override;
  bool IsKnown(const CNodePath& path) override;
  // Base; the kind as one byte; the parts; the source and target part
  // counts.
  void Load(CBinaryArchive& archive) override;
  void Save(CBinaryArchive& archive) override;

  int32_t GetKind() const { return m_kind; }
  void SetKind(int32_t kind) { m_kind = kind; }
  uint32_t GetSourcePartCount() const { return m_sourceParts; }
  uint32_t GetTargetPartCount() const { return m_targetParts; }
  void SetPartCounts(uint32_t source, uint32_t target) {
    m_sourceParts = source;
    m_targetParts = target;
  }
  CWordRef& GetPart(uint32_t i) { return m_parts.ElementAt(i); }
  // True when a copy made from `source` lost parts for lack of memory.
  bool CopyFailed(const CCompoundReading& source) const {
    return m_parts.GetCount() != source.m_parts.GetCount();
  }

  // The part that answers a test or does an action for a path; -1 for none.
  int32_t TestPart(const CNodePath& path) const;
  int32_t ActionPart(const CNodePath& path) const;

private:
  bool HasParts() const { return m_parts.GetCount() != 0; }
  // Kinds 1, 3 and 4 with error word 0 and parts: the head answers.
  bool HeadAnswers() const;
  CWordRef& Head() { return m_parts.ElementAt(m_parts.GetCount() - 1); }
  uint32_t SideHead(int32_t side) const;
  // Kinds 1 to 4 with parts: the part rules below apply.
  bool UsesPartRules() const;
  // Whether a pair index names the first, last or default part.
  static bool IsNamedPair(int32_t c);
  // The part a first, last or default pair index names.
  int32_t NamedPart(int32_t c, int32_t side) const;

  int32_t m_kind = kCompoundNew;
  CGrowArray<CWordRef> m_parts;
  uint32_t m_sourceParts = 0;
  uint32_t m_targetParts = 0;
};
