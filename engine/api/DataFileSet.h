// Everything the engine loads at start-up: the ".lex" archives of the
// shared folder, one descriptor per language pair that loaded completely
// (its two dictionary lists and lexicons, two rules passes, two option
// files, the dictionary order and the phrase-reading flag of each
// direction), the two rule caches that every rules pass shares and the
// names of the dictionary files already taken.
//
// The constructor runs the whole loader; its caller then reads and clears
// the error word (GetError/ClearError): 0, or the code of a failure that
// fails the whole load: the status of an "orva.txt" that opened badly, or
// 3 when a language's ".MOD" table could not be found or read. Anything
// else that goes wrong only drops its pair: a dictionary list or a pair's
// own dictionaries that cannot be made, a lexicon that is missing or
// carries an error (a ".VER" table that cannot be read), a rules pass that
// cannot be made or whose rule store did not open, an option file that
// does not load.
//
// The set is the table-file reader of the morphologies it builds and what
// the lexicons read of the data files (the phrase-reading flags).
//
// Where things are looked for: the pair's own dictionaries in the /Q
// folder (file area 6), else in the shared folder (area 7); option files,
// tables and "orva.txt" in the data folder (area 0), else in the shared
// folder. Without a shared folder there is no second place: nothing is
// searched or opened there.
#pragma once

#include <cstdint>

#include "engine/api/ApiErrors.h"
#include "engine/api/PairBinding.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/GrowArray.h"
#include "engine/base/PoolString.h"
#include "engine/lexicon/Dictionary.h"
#include "engine/lexicon/LexiconDataFiles.h"
#include "engine/model/Lexicon.h"
#include "engine/model/OptionFile.h"
#include "engine/morphology/TableFile.h"
#include "engine/rules/RuleCache.h"

class CCommandLine;
class CDictionaryList;
class CRulesPass;

// The most dictionary names the set remembers.
inline constexpr uint32_t kMaxDictionaryNames = 100;

// A shared handle on the dictionary list of one direction together with
// the main and user dictionaries that its paired members join (which a
// paired dictionary does not own). Copies share; the last one destroys the
// list, then those dictionaries. Whoever holds lexicons over the list
// releases them first.
class CPairDictionaryList {
public:
  CPairDictionaryList() = default;
  CPairDictionaryList(const CPairDictionaryList& other);
  CPairDictionaryList& operator=(const CPairDictionaryList& other);
  ~CPairDictionaryList() { Release(); }

  // Releases what the handle holds and makes an empty list; false when
  // memory fails (the handle is then empty).
  bool Make(int32_t sourceLanguage, int32_t targetLanguage);
  void Release();
  CDictionaryList* GetList() const;

  // Adds the paired dictionary over (main, user) as a member and keeps the
  // two; when that cannot be done all three are destroyed and the answer
  // is false.
  bool AddPaired(CDictionary* paired, CDictionary* main, CDictionary* user,
                 const CPoolString& path, int32_t addFlag);

private:
  struct SBody : CEngineObject {
    ~SBody();
    int32_t refCount = 1;
    CDictionaryList* list = nullptr;
    CGrowArray<CDictionary*> parts;
  };
  SBody* m_body = nullptr;
};

// The descriptor of one language pair. A copy shares the dictionary lists,
// the lexicons and the option files and copies the state lists, the
// rules-pass pointers and the flags; the set's copy owns the passes.
class CLanguagePairInfo {
public:
  CLanguagePairInfo() = default;

  int32_t m_sourceLanguage = 999;
  int32_t m_targetLanguage = 999;
  // Before the lexicons, so that a descriptor's lexicons go first.
  CPairDictionaryList m_forwardList;
  CPairDictionaryList m_reverseList;
  CLexiconRef m_forwardLexicon;  // of the first language, over the forward list
  CLexiconRef m_reverseLexicon;  // of the second language, over the reverse list
  CDictionaryStateArray m_forwardStates;
  CDictionaryStateArray m_reverseStates;
  CRulesPass* m_forwardPass = nullptr;
  CRulesPass* m_reversePass = nullptr;
  COptionFileRef m_forwardOptions;
  COptionFileRef m_reverseOptions;
  uint8_t m_forwardPhraseFlag = 0;
  uint8_t m_reversePhraseFlag = 0;
};

// One entry of the engine's direction table: Windows primary language ids
// of the source and the target and the direction's binding.
struct SEngineDirection {
  int32_t sourceLangId = 0;
  int32_t targetLangId = 0;
  CPairBinding binding;
};

class CDataFileSet : public CEngineObject, public CLexiconDataFiles, public CTableFile {
public:
  // Runs the loader over the folders that the command line set up (not
  // owned; it must outlive the set).
  explicit CDataFileSet(CCommandLine* commandLine);
  ~CDataFileSet() override;

  // The loader: shared path, configuration probe, shared archives, every
  // built-in pair, the dictionary order, the phrase flags.
  void Load();

  // Appends both directions of every descriptor to the table (forward
  // first). Answers 1; 0 when the table cannot grow.
  int32_t RegisterDirections(CGrowArray<SEngineDirection>& table) const;
  // The binding of the direction between two engine language ids; the
  // empty binding when no descriptor has the two languages.
  CPairBinding MakePairBinding(int32_t sourceLanguage, int32_t targetLanguage) const;
  // The state list of the direction between two Windows language ids.
  const CDictionaryStateArray& GetDictionaryStates(int32_t sourceLangId,
                                                   int32_t targetLangId) const override;
  // The phrase-reading flag of the direction between two engine ids.
  uint8_t UsesPhraseReadings(int32_t language, int32_t otherLanguage) const override;

  // Loads the pair and appends its descriptor when all of it loaded: 1
  // kept, 0 dropped.
  int32_t LoadLanguagePair(int32_t firstLanguage, int32_t secondLanguage);
  // Destroys the rules passes, then releases the lexicons and then the
  // dictionary lists; both flags become 0.
  static void ReleasePair(CLanguagePairInfo& pair);

  // Loads the menu file "VRWIN.MNU" into the attribute-value names and,
  // when that works, sets the display names of the language's parts of
  // speech from it; otherwise the error word becomes 1. Answers 1 or 0.
  // The engine's start-up does not call it.
  int32_t LoadMenuFile(int32_t language);

  uint32_t GetPairCount() const { return m_pairs.GetCount(); }
  // A static empty descriptor past the end.
  const CLanguagePairInfo& GetPair(uint32_t index) const;
  // Remembered dictionary names, upper-case, without folder and extension.
  bool IsDictionaryNameUsed(const CPoolString& name) const;
  void RememberDictionaryName(const CPoolString& name);
  uint32_t GetDictionaryNameCount() const { return m_usedNameCount; }

private:
  void ReadSharedPath();
  void ProbeConfigFile();
  void OpenSharedArchives();
  void ReadDictionaryOrder();
  void ReadPhraseFlags();
  int32_t LoadDictionaries(CLanguagePairInfo& pair);
  // Mode 0: the pair's own main and user dictionaries of the letters, from
  // the /Q folder or (shared) the shared folder; mode 3: one further
  // dictionary file at the path.
  int32_t AddDictionary(const CPoolString& pathOrLetters, bool shared, int32_t mode,
                        CPairDictionaryList& list);
  int32_t AddFurtherDictionaries(const CPoolString& letters, CPairDictionaryList& list);
  void AddFurtherFrom(const CPoolString& pattern, const CPoolString& folder,
                      CPairDictionaryList& list);
  void LoadRulePasses(CLanguagePairInfo& pair);

  CCommandLine* m_commandLine;
  // Before the pairs: the passes use the caches until they are destroyed.
  CRulesetCache m_rulesetCache;
  CKeyedRuleCache m_keyedRuleCache;
  CGrowArray<CLanguagePairInfo> m_pairs;
  CPoolString m_usedNames[kMaxDictionaryNames];
  uint32_t m_usedNameCount = 0;
};
