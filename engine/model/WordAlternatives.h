// A word of the sentence: its alternative readings, one per translation,
// with per-reading state (excluded or open, and a score) and the reading
// chosen once the rules have narrowed the set.
//
// While more than one reading stays open the word is undecided; once one is
// chosen (resolved), that reading answers for the word. CWordAlternatives
// holds the state and implements every word operation; CWordRef is the
// copy-on-write handle through which the rest of the engine uses words.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/FeatureSet.h"
#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"
#include "engine/model/NodePath.h"
#include "engine/model/Reading.h"
#include "engine/base/RuleValue.h"

class CBinaryArchive;
class CLexiconRef;
class CNameList;

// Selected index of an undecided word.
inline constexpr uint32_t kUndecided = 65535;
// Lowest score that counts when the best reading is chosen.
inline constexpr int32_t kScoreFloor = -32000;

class CWordAlternatives : public CEngineObject {
public:
  CWordAlternatives() = default;
  CWordAlternatives(const CWordAlternatives&) = delete;
  CWordAlternatives& operator=(const CWordAlternatives&) = delete;

  bool IsAttr(const CNodePath& path, const CAttrArg& attr);
  bool HasAttr(const CNodePath& path, const CAttrArg& attr);
  // Exclude the readings that do not fit (SetAttr) or that fit
  // (ExcludeAttr) and apply the action to the rest; a word is never left
  // without an open reading.
  void SetAttr(const CNodePath& path, const CAttrArg& attr);
  void ExcludeAttr(const CNodePath& path, const CAttrArg& attr);
  // Removes forms; a reading left without forms is excluded, unless it was
  // the last open one.
  void SubtractAttr(const CNodePath& path, const CAttrArg& attr);
  // Raises the score of the fitting open readings to at least `score`.
  void GuessAttr(const CNodePath& path, const CAttrArg& attr, int32_t score);
  CLiteralEntryRef GetLexRecord(const CNodePath& path);
  CRuleValue GetSynthAttr(const CNodePath& path, uint32_t code);
  void SetSynthAttr(const CNodePath& path, uint32_t code, const CRuleValue& value);
  CRuleValue GetStringAttr(const CNodePath& path, uint8_t partOfSpeech, const CPoolString& name);
  CPoolString GetCompoundPrefix();
  CPoolString GetFormNames(const CNodePath& path);
  void CollectRuleKeys(const CNodePath& path, CNameList& names);
  void SetParticle(const CNodePath& path, const CPoolString& text, const CLexiconRef& target);
  void SetFeatureSets(const CNodePath& path, const CFeatureSet& setC, const CFeatureSet& setA,
                      const CFeatureSet& setB);
  void SwapSides();
  bool AgreesWith(CWordAlternatives& other, int32_t ownCategory, int32_t otherCategory);
  // Picks the best reading and disambiguates the readings that match it.
  void Disambiguate(const CNodePath& path, const CLexiconRef& target);
  CPoolString Describe(bool verbose);
  bool IsKnown(const CNodePath& path);
  // Whether reading 0 is a compound, decided or not.
  bool QueryFirstReading();
  // Makes the word of a text that no dictionary knows.
  void SetLiteral(const CPoolString& text, uint8_t partOfSpeech, bool proper,
                  const CPoolString& targetText, int32_t sourceLanguage, int32_t targetLanguage);
  void AddReading(const CReadingRef& reading);
  // A copy of the whole state; null when memory fails. The copy's reference
  // count is the caller's to set.
  CWordAlternatives* Clone() const;
  // The stored form: error word, readings, excluded flags, scores, the
  // selected reading, the disambiguated flag.
  void Load(CBinaryArchive& archive);
  void Save(CBinaryArchive& archive) const;

  uint32_t GetReadingCount() const { return m_readings.GetCount(); }
  CReadingRef& GetReading(uint32_t i) { return m_readings.ElementAt(i); }
  bool IsExcluded(uint32_t i) const { return m_excluded.At(i) != 0; }
  void SetExcluded(uint32_t i, bool excluded);
  int32_t GetScore(uint32_t i) const { return m_scores.At(i); }
  void SetScore(uint32_t i, int32_t score);
  uint32_t GetSelected() const { return m_selected; }
  bool IsResolved() const { return m_selected != kUndecided; }
  bool IsDisambiguated() const { return m_disambiguated != 0; }

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }
  int32_t m_refCount = 0;

private:
  int32_t m_error = 0;
  bool IsOpen(uint32_t i) const { return i < m_readings.GetCount() && m_excluded.At(i) == 0; }
  // The first (or the last) open reading; -1 when none is open.
  int32_t OpenEnd(bool last) const;
  // Whether the selected reading answers for a path on a resolved word.
  bool SelectedAnswers(const CNodePath& path);
  // Whether reading i is one of the readings of the path's part of speech.
  bool IsOfPathPos(uint32_t i, uint8_t partOfSpeech);
  void ApplyAction(const CNodePath& path, const CAttrArg& attr, bool set);
  // The open reading with the highest score above the floor (the first of
  // equal scores), or 0; its score through `score`.
  uint32_t BestReading(int32_t& score) const;

  CGrowArray<CReadingRef> m_readings;
  CGrowArray<uint8_t> m_excluded;
  CGrowArray<int32_t> m_scores;
  uint32_t m_selected = kUndecided;
  int32_t m_disambiguated = 0;
};

// Copy-on-write handle of a word. An empty handle is an empty word.
class CWordRef {
public:
  CWordRef() = default;
  CWordRef(const CWordRef& other);
  CWordRef& operator=(const CWordRef& other);
  ~CWordRef() { Release(); }

  void Release();
  // Makes the word unshared; an empty handle gets a new word.
  void Detach();
  bool IsEmpty() const { return m_word == nullptr; }
  CWordAlternatives* GetWord() const { return m_word; }
  // Destroys `count` handles that live in storage from EngineAllocBytes and
  // frees the storage.
  static void VectorDelete(CWordRef* handles, uint32_t count);

  // Reads: without detaching.
  bool IsAttr(const CNodePath& path, const CAttrArg& attr) const;
  bool HasAttr(const CNodePath& path, const CAttrArg& attr) const;
  bool IsKnown(const CNodePath& path) const;
  bool QueryFirstReading() const;
  CPoolString GetFormNames(const CNodePath& path) const;
  bool AgreesWith(const CWordRef& other, int32_t ownCategory, int32_t otherCategory) const;
  CRuleValue GetSynthAttr(const CNodePath& path, uint32_t code) const;
  CRuleValue GetStringAttr(const CNodePath& path, uint8_t partOfSpeech,
                           const CPoolString& name) const;
  CLiteralEntryRef GetLexRecord(const CNodePath& path) const;
  CPoolString GetCompoundPrefix() const;
  void CollectRuleKeys(const CNodePath& path, CNameList& names) const;

  // Changes: detach first.
  void SetAttr(const CNodePath& path, const CAttrArg& attr);
  void ExcludeAttr(const CNodePath& path, const CAttrArg& attr);
  void SubtractAttr(const CNodePath& path, const CAttrArg& attr);
  void GuessAttr(const CNodePath& path, const CAttrArg& attr, int32_t score);
  void Disambiguate(const CNodePath& path, const CLexiconRef& target);
  void SetSynthAttr(const CNodePath& path, uint32_t code, const CRuleValue& value);
  void SwapSides();
  void SetParticle(const CNodePath& path, const CPoolString& text, const CLexiconRef& target);
  void SetFeatureSets(const CNodePath& path, const CFeatureSet& setC, const CFeatureSet& setA,
                      const CFeatureSet& setB);
  void AddReading(const CReadingRef& reading);
  // Never shares the literal word with earlier copies of the handle.
  void SetLiteral(const CPoolString& text, uint8_t partOfSpeech, bool proper,
                  const CPoolString& targetText, int32_t sourceLanguage, int32_t targetLanguage);

  // "Word(" + the word's description + ")".
  CPoolString Describe(bool verbose) const;

  // Presence byte, error word, then the word's stored form. A failed load
  // leaves the handle without word.
  void Load(CBinaryArchive& archive);
  void Save(CBinaryArchive& archive) const;

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }

private:
  int32_t m_error = 0;
  CWordAlternatives* m_word = nullptr;
};
