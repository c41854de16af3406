// The morphology of a language: its inflection tables, read once from
// "<Language>.VER" (engine/morphology/TableFile.h has the layout), and the
// generation of word forms from a lemma. Handles (CMorphologyRef) share the
// object; the last handle destroys it. CreateMorphology picks the class of
// a language (engine/morphology/LanguageMorphology.h).
//
// A form of a word is addressed by (form, sub-form): forms 1 to 24,
// sub-forms 1 to 6. The paradigm of (part of speech p, inflection class c)
// is number B(p) + c of the tables, B(p) being the base in p's row of the
// header. A form's link is 0 (no rule: the word stays as it is), 255 (no
// such form: the word becomes empty), -1 (the lemma itself) or the number
// of a rule chain. A chain names a pattern list and, for each sub-form, a
// replacement list or a reference "#?d" / "#?dFs" to form d (sub-form s)
// of the same paradigm, and links to a next chain; generation walks at most
// six chains.
//
// Pattern tokens, by their last character: '!' the whole word; '$' a
// suffix ('-' before it matches any last letter, written into the
// replacement's '-'; "$" alone appends); '%' a prefix insertion; '*' the
// whole word (up to 80 characters removed); anything else the first
// occurrence (for a pattern that begins with a vowel a later one that
// starts before the word's last two characters). Replacement tokens: "!"
// no such form, "!!" an empty form; '&' first doubles the word's last
// letter; a grave accent (character 96) then hands the step to PlaceAccent;
// a '{' ends the inserted text; '*' inserts nothing.
//
// Analysis (engine/morphology/MorphologyAnalyze.cpp) finds the lemmas of
// an inflected word: candidates come from the dictionary's full-form index
// when it has one, otherwise from stripping the ending records and
// restoring each one's lemma pattern; a candidate's dictionary readings
// are kept only when generating one of their forms gives the word back.
// It compares in the spelling of the keys (accents folded, upper-cased). A
// kept reading gets its form codes {0, form, sub-form, lemma} as text
// items and, in its form-flag set, bit s - 1 of byte f for each code
// (f, s); a reading that cannot be confirmed is marked, never removed.
// English "@be" and "@was" forms stand for AM, IS, ARE and WAS, WERE.
//
// The object keeps the paradigm chosen last (SelectParadigm); every
// operation that needs a paradigm selects it first. One thread at a time.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/FeatureSet.h"
#include "engine/base/GrowArray.h"
#include "engine/base/LangString.h"
#include "engine/base/NamedValues.h"
#include "engine/base/PoolString.h"
#include "engine/base/TextItem.h"

class CDictionary;
class CEntryRef;
class CInflectionGuesser;
class CLexEntryRef;
class CTableFile;

// The answer of FindEnding for an ending that does not occur.
inline constexpr uint16_t kNoEndingPosition = 65535;

// Sizes of the inflection-table file.
inline constexpr uint32_t kTableHeaderSize = 3300;
inline constexpr uint32_t kTablePosRowOffset = 396;
inline constexpr uint32_t kTablePosRowSize = 132;
inline constexpr uint32_t kTablePosRowCount = 22;
inline constexpr uint32_t kTableFormNamesMax = 123;
inline constexpr uint32_t kTableChainSize = 16;
inline constexpr uint32_t kTableEndingSize = 4;
inline constexpr uint32_t kTableClassRowSize = 16;
inline constexpr uint32_t kTableFeatureRecordSize = 27;
inline constexpr uint32_t kTablePoolMax = 4096;
inline constexpr uint32_t kMaxForms = 24;
inline constexpr uint32_t kMaxSubForms = 6;
inline constexpr uint32_t kMaxChainSteps = 6;

// Form links with a meaning of their own.
inline constexpr int16_t kLinkNoRule = 0;
inline constexpr int16_t kLinkNoForm = 255;
inline constexpr int16_t kLinkLemma = -1;

// Ending flags.
inline constexpr uint8_t kEndingPair = 4;          // "first,second"
inline constexpr uint8_t kEndingCapitalized = 16;  // also after a capital letter

// The seven raw tables, in file order.
enum ERawTable : uint32_t {
  kRawParadigmStarts,
  kRawFormLinks,
  kRawRuleChains,
  kRawPatternRefs,
  kRawEndings,
  kRawStringPool,
  kRawClassRows,
  kRawTableCount
};

// A lemma pattern: the pooled text and its key (folded for the language,
// upper-cased).
struct CLemmaPattern {
  CPoolString text;
  CPoolString key;
};

// An ending record, prepared for analysis at load.
struct CEndingRule {
  uint8_t flags = 0;
  uint8_t patternNumber = 0;  // from 1; 0 for none
  CPoolString text;           // as stored
  // Folded and upper-cased, without a leading grave accent, cut before '{'.
  CPoolString key;
  // The last character of the folded text before the cut ('}' with
  // alternatives); 0 for an empty text.
  char lastKeyChar = 0;
  CPoolStringArray alternatives;
  uint8_t alternativesPosition = 0;  // of '{'; 0 without alternatives
  CPoolString pairFirst;             // flag kEndingPair: before the first ','
  CPoolString pairSecond;            // and after it
};

class CMorphology : public CEngineObject {
public:
  // An object without tables (error 3); derived fakes of tests start here.
  CMorphology();
  // Loads the tables through the reader and selects (0, 1); error 3 when
  // either fails, 3000 when memory ran out while the tables were prepared.
  CMorphology(CTableFile* tableFile, CDictionary* dictionary, int32_t language);
  virtual ~CMorphology();
  CMorphology(const CMorphology&) = delete;
  CMorphology& operator=(const CMorphology&) = delete;

  // --- Operations of the languages ---
  // The word rewritten by one pattern token and one replacement token.
  virtual CLangString ApplyRewrite(CLangString word, CLangString pattern, CLangString replacement);
  // The step of a replacement that begins with a grave accent: places the
  // accent and makes the rewrite itself. Does nothing here.
  virtual void PlaceAccent(CLangString& word, CLangString& pattern, CLangString& replacement);
  // word: the lemma in, the form out. found tells whether a form was
  // produced; prefix (always emptied here) goes before the form.
  virtual void GenerateForm(CPoolString& word, const CEntryRef& reading, uint8_t form,
                            uint8_t subForm, bool& found, CPoolString& prefix);
  virtual uint8_t FormCount(uint8_t partOfSpeech);
  virtual uint8_t SubFormCount(uint8_t partOfSpeech, uint8_t form);
  // Positions i with a vowel at i and none at i + 1 (y is no vowel).
  virtual uint8_t CountVowelGroups(const CPoolString& word);

  // --- Analysis; words in the spelling of the keys ---
  // Where the ending's text (its pair's first half with usePair) occurs in
  // the word: with alternatives the first of text + alternative that
  // occurs, else the text searched from the ending search start;
  // kNoEndingPosition when it does not occur.
  virtual uint16_t FindEnding(const CEndingRule& ending, const CLangString& word, bool usePair);
  // Rewrites the word by the first half of a pair ending and of its
  // pattern; false when the ending does not fit.
  virtual bool ApplyEndingPair(CLangString& word, CLangString pattern, const CEndingRule& ending);
  // Whether ending number (from 1) may be stripped from the word.
  virtual bool EndingApplies(uint32_t number, const CLangString& word, const CEndingRule& ending);
  // Gives each reading concerned (index -1: all) of a part of speech other
  // than Phrase, with a class, its paradigm's feature set, or marks it
  // when it has no paradigm. Answers true.
  virtual bool AttachFeatureSets(CLexEntryRef& readings, int32_t index);
  // Readings that the language derives from the analysed ones, after
  // analysis of the word (a language may shorten it); found tells whether
  // readings were found, and a language that derives some sets it. True
  // here, changing nothing.
  virtual bool DeriveReadings(CLangString& word, CLexEntryRef& readings, bool& found);
  // Sets the sub-form masks of every form of reading i that gives the
  // word (accents ignored); a part of speech without forms matches by its
  // text. True when any matched.
  virtual bool MatchSurfaceForm(const CLangString& word, CLexEntryRef& readings, uint32_t index);
  virtual bool MatchSubForms(const CLangString& word, CLexEntryRef& readings, uint32_t index,
                             uint8_t form, uint8_t& mask);
  // Candidates by endings, looked up and verified; the confirmed readings
  // are added to the result. found is the answer before (and after); 3000
  // and false when memory fails.
  virtual bool AnalyzeByEndings(const CLangString& word, CLexEntryRef& result, bool& found);

  // The readings of a written word: those given (their feature sets
  // attached) and those analysis finds. False for an empty word or when
  // nothing was found.
  bool AnalyzeWord(const CLangString& word, CLexEntryRef& readings);
  // Readings of the word as the lemma: only their feature sets when the
  // word is the lemma, otherwise verified against every form.
  bool AnalyzeWordAs(const CLangString& word, CLexEntryRef& readings, const CPoolString& lemma);
  // Verifies every reading against the forms whose ending is in the list
  // (every form for an empty list).
  bool VerifyReadings(const CLangString& word, const CGrowArray<uint32_t>& endingNumbers,
                      CLexEntryRef& readings);
  // The same against the (form, sub-form) pairs of the full-form
  // candidates {number, form, sub-form, lemma} of each reading's lemma.
  bool VerifyFullFormReadings(const CLangString& word, const CTextItemArray& candidates,
                              CLexEntryRef& readings);
  // The same against a list of form codes; appends each accepted surface
  // form to forms instead of recording codes.
  bool VerifyReadingsByFormList(const CLangString& word, const CTextItemArray& formList,
                                CLexEntryRef& readings, CPoolStringArray& forms);
  // The ending record (from 1) that serves (form, sub-form) of the current
  // paradigm; 0 for none.
  uint32_t ServingEnding(uint8_t form, uint8_t subForm) const;
  // The text in the spelling of the keys: folded for the language and
  // upper-cased.
  CPoolString KeyOf(const CPoolString& text) const;

  // --- Tables ---
  [[nodiscard]] bool LoadInflectionTables();
  void FreeRawTables();
  // The text of a string reference (12-bit offset, 4-bit length); empty
  // for a reference past the pool.
  CPoolString GetPooledString(uint16_t reference) const;
  // Makes (part of speech, class) the current paradigm; false when it has
  // none (class 0 changes nothing; a missing paradigm empties the current
  // feature set and clears the cached pair).
  bool SelectParadigm(uint8_t partOfSpeech, uint8_t inflectionClass);
  // The n-th ('|'-separated, from 1) form name of the part of speech.
  CPoolString GetFormName(uint8_t partOfSpeech, uint32_t n) const;
  // The stored text of value index (0 pattern list, 1-6 sub-forms) of a
  // chain (from 1); empty for none or a chain outside the table.
  CPoolString GetChainRule(int32_t chain, uint32_t index) const;
  // Whether the text is a reference to another form; then link is that
  // form's link and, with 'F', subForm its sub-form. A reference that
  // cannot be followed sets malformed.
  bool FollowChainMark(const CPoolString& text, int32_t& link, uint8_t& subForm,
                       bool& malformed) const;
  // The next token of a ',' list from position (runs of ',' count as one);
  // false when none is left.
  static bool NextListToken(const CPoolString& list, uint32_t& position, CPoolString& token);
  // The attribute bits that the named values name for the part of speech.
  static CAttrBitSet MakeLexicalAttributeSet(uint8_t partOfSpeech, const CNamedValuesList& values);

  // --- Reading the state ---
  int32_t GetLanguage() const { return m_language; }
  bool IsLoaded() const { return m_loaded; }
  const uint8_t* GetHeader() const { return m_header; }
  int32_t GetParadigmCount() const { return m_paradigmCount; }
  int32_t GetFormLinkCount() const { return m_formLinkCount; }
  int32_t GetChainCount() const { return m_chainCount; }
  int32_t GetClassRowCount() const { return m_classRowCount; }
  int16_t GetHeaderValue54() const { return m_headerValue54; }
  uint32_t GetRawTableSize(ERawTable table) const { return m_rawSize[table]; }
  const uint8_t* GetRawTable(ERawTable table) const { return m_raw[table]; }
  // The link of form f (from 1) of the current paradigm; 0 outside the
  // table.
  int16_t GetFormLink(uint32_t form) const;
  int32_t GetCurrentParadigmStart() const { return m_paradigmStart; }
  const CFeatureSet& GetCurrentFeatureSet() const { return m_currentFeatures; }
  const CGrowArray<CLemmaPattern>& GetLemmaPatterns() const { return m_patterns; }
  const CGrowArray<CEndingRule>& GetEndings() const { return m_endings; }
  const CGrowArray<CFeatureSet>& GetParadigmFeatureSets() const { return m_featureSets; }
  CTableFile* GetTableFile() const { return m_tableFile; }
  CDictionary* GetDictionary() const { return m_dictionary; }
  void SetDictionary(CDictionary* dictionary) { m_dictionary = dictionary; }
  void SetEndingSearchStart(uint16_t start) { m_endingSearchStart = start; }
  uint16_t GetEndingSearchStart() const { return m_endingSearchStart; }
  void SetInflectionGuesser(CInflectionGuesser* guesser) { m_guesser = guesser; }
  CInflectionGuesser* GetInflectionGuesser() const { return m_guesser; }

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }
  int32_t m_refCount = 0;

protected:
  // How a walk along a form's chains ended.
  enum EChainWalk : uint8_t {
    kWalkRule,    // at a replacement list (rule), the chain's link in link
    kWalkLemma,   // at a link of -1: the form is the lemma itself
    kWalkNoRule,  // six chains without a replacement list
    kWalkStuck    // at a link that names no chain, or a malformed reference
  };
  // Walks the current paradigm's chains from a form's link, at most six
  // steps, following references to other forms (which may change subForm).
  EChainWalk WalkFormChain(int32_t& link, uint8_t& subForm, CPoolString& rule) const;
  // One ending of analysis by endings applied to the word, which is in the
  // spelling the ending's key compares with: a pair through
  // ApplyEndingPair, otherwise by the last character of the lemma
  // pattern's key ('!' the whole word, '$' a suffix, any other where
  // FindEnding finds the key). The key is replaced when the pattern without
  // its mark differs from it, or always with evenIfSame. False when the
  // word was not rewritten.
  bool RewriteByEnding(const CLangString& word, const CEndingRule& ending,
                       const CPoolString& patternKey, bool evenIfSame, CPoolString& rewritten);
  // Looks each candidate lemma up (into looked), lets the guesser assign
  // classes to a copy keyed by the candidate (in candidate) and merges the
  // readings that VerifyReadings keeps into the result. True when any was
  // kept.
  bool LookUpCandidates(const CLangString& word, const CPoolStringArray& candidates,
                        const CGrowArray<uint32_t>& endingNumbers, CLexEntryRef& looked,
                        CLexEntryRef& candidate, CLexEntryRef& result);

  int32_t m_error = 0;
  // The counts and the meaning of every reference of the raw tables are
  // checked here: chain numbers, pattern and ending numbers, string
  // references, paradigm starts. False for a table that points outside.
  bool CheckRawTables() const;

private:
  friend class CTableFile;

  enum EVerifyKind : uint8_t { kVerifyEndings, kVerifyCandidates, kVerifyFormList };
  struct SVerifyWork;
  bool VerifyAll(const CLangString& word, SVerifyWork& work, CLexEntryRef& readings);
  bool CollectCodes(const CPoolString& key, SVerifyWork& work, const CLexEntryRef& readings,
                    uint32_t index, CTextItemArray& codes, CPoolStringArray& surfaces);

  bool PrepareArrays();
  bool PrepareEnding(uint32_t index);
  uint16_t RawU16(ERawTable table, uint32_t index) const;
  int16_t RawI16(ERawTable table, uint32_t index) const;
  uint16_t ChainValue(int32_t chain, uint32_t index) const;

  uint8_t m_header[kTableHeaderSize] = {};
  int32_t m_paradigmCount = 0;
  int32_t m_formLinkCount = 0;
  int32_t m_chainCount = 0;
  int32_t m_patternCount = 0;
  int32_t m_endingCount = 0;
  int32_t m_poolSize = 0;
  int32_t m_classRowCount = 0;
  int16_t m_headerValue54 = 0;
  uint32_t m_rawSize[kRawTableCount] = {};
  uint8_t* m_raw[kRawTableCount] = {};
  CTableFile* m_tableFile = nullptr;
  CDictionary* m_dictionary = nullptr;
  // 16 bits, so that a position in a word of any length fits.
  uint16_t m_endingSearchStart = 0;
  int32_t m_language = 999;
  int32_t m_paradigmStart = 0;
  uint8_t m_cachedPartOfSpeech = 0;
  uint8_t m_cachedClass = 0;
  bool m_loaded = false;
  CGrowArray<CLemmaPattern> m_patterns;
  CGrowArray<CEndingRule> m_endings;
  CGrowArray<CFeatureSet> m_featureSets;
  CFeatureSet m_currentFeatures;
  CInflectionGuesser* m_guesser = nullptr;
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

  // Releases what the handle holds and fills it with the language's
  // morphology: error 3000 and no object when memory fails; otherwise the
  // object's error word moves into the handle.
  void Create(CTableFile* tableFile, CDictionary* dictionary, int32_t language);

  // One reference less; the morphology is destroyed at zero.
  void Release();
  bool IsEmpty() const { return m_morphology == nullptr; }
  CMorphology* GetMorphology() const { return m_morphology; }

  // The morphology's count; 0 without morphology.
  virtual uint8_t CountVowelGroups(const CPoolString& word) const;
  // The morphology's check of the readings against a form list
  // (CMorphology::VerifyReadingsByFormList); false without morphology, the
  // readings and forms left as they were.
  bool VerifyReadingsByFormList(const CLangString& word, const CTextItemArray& formList,
                                CLexEntryRef& readings, CPoolStringArray& forms) const;
  // Every form of the lemma (found ones, an empty one included), in form
  // and sub-form order; nothing without morphology. Answers true.
  bool ListForms(const CPoolString& lemma, uint8_t partOfSpeech, uint8_t inflectionClass,
                 const CNamedValuesList& values, CPoolStringArray& result) const;
  // Every found form that differs from the lemma, as {0, form, sub-form,
  // text}. Answers true.
  bool ListFormsWithCodes(const CPoolString& lemma, uint8_t partOfSpeech, uint8_t inflectionClass,
                          const CNamedValuesList& values, CTextItemArray& result) const;
  // The one item of ListFormsWithCodes with the codes (form, sub-form),
  // when there is one, made alone. Answers true.
  bool ListFormsOfCodes(const CPoolString& lemma, uint8_t partOfSpeech, uint8_t inflectionClass,
                        const CNamedValuesList& values, uint8_t form, uint8_t subForm,
                        CTextItemArray& result) const;

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }

protected:
  int32_t m_error = 0;

private:
  CMorphology* m_morphology = nullptr;
};

// A new morphology of the language's class, constructed (loaded, or with
// error 3), or null when memory fails: 1000 English, 1001 Spanish, 1002
// German, 1003 French, 1004 Italian, 1005 Portuguese; any other id an
// English morphology of language 999.
CMorphology* CreateMorphology(CTableFile* tableFile, CDictionary* dictionary, int32_t language);
