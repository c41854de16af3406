#include "engine/api/DataFileSet.h"

#include "engine/api/CommandLine.h"
#include "engine/api/ModuleRegistryValue.h"
#include "engine/base/BufferedFile.h"
#include "engine/base/Diagnostics.h"
#include "engine/base/Errors.h"
#include "engine/base/FileSystem.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/base/LexArchive.h"
#include "engine/base/StringSet.h"
#include "engine/base/WideString.h"
#include "engine/lexicon/BlockDictionary.h"
#include "engine/lexicon/DictionaryList.h"
#include "engine/lexicon/DirectionLexicon.h"
#include "engine/lexicon/PairedDictionary.h"
#include "engine/lexicon/RecordDictionary.h"
#include "engine/model/AttrValueNames.h"
#include "engine/model/LanguageTable.h"
#include "engine/model/PosTable.h"
#include "engine/rules/RulesPass.h"

namespace {

// The phrase-reading flags of the pairs that "orva.txt" does not name
// when it is absent: (source, target, forward, reverse).
struct SPhraseDefault {
  int32_t source;
  int32_t target;
  uint8_t forward;
  uint8_t reverse;
};
constexpr SPhraseDefault kPhraseDefaults[] = {
    {1003, 1000, 1, 1}, {1000, 1003, 1, 1}, {1003, 1002, 1, 1}, {1002, 1003, 1, 1},
    {1004, 1002, 0, 1}, {1002, 1004, 1, 0}, {1002, 1000, 1, 1}, {1000, 1002, 1, 1},
};

// The module path by which the registry values are keyed: the host
// program's folder with '\' and "kestrelon".
CWideString ModulePath() {
  CPoolString host;
  if (!ReadHostProgramPath(host))
    return CWideString();
  CPoolString path = host.GetDirectory();
  path.AddBackslash();
  return PoolToWideString(path + "kestrelon");
}

// The upper-case file part without extension.
CPoolString NameKey(const CPoolString& name) {
  CPoolString file = name.GetFileName();
  if (file.IsEmpty())
    file = name;
  const CPoolString extension = file.GetExtension();
  if (!extension.IsEmpty())
    file.DropRight(extension.GetLength() + 1);
  file.MakeUpper();
  return file;
}

CPoolString WithoutExtension(const CPoolString& path) {
  CPoolString result = path;
  const CPoolString extension = path.GetExtension();
  if (!extension.IsEmpty())
    result.DropRight(extension.GetLength() + 1);
  return result;
}

bool HasSharedFolder() {
  return !GetAreaFolder(kAreaShared).IsEmpty();
}

const CStringSet& EmptySet() {
  static const CStringSet empty(0);
  return empty;
}

const CStringSet& SetOf(const CPairDictionaryList& list) {
  return list.GetList() != nullptr ? list.GetList()->GetAbbreviations() : EmptySet();
}

// Opens a record dictionary at path and adds it to members; false (nothing
// kept) when it cannot be opened or added.
bool AddRecordMember(CDictionaryList* members, int32_t source, int32_t target,
                     const CPoolString& path, int32_t addFlag) {
  auto* record = NewObject<CRecordDictionary>(source, target, path,
                                              CRecordDictionary::kOpenOrDataFolder,
                                              CPoolString());
  if (record == nullptr)
    return false;
  if (record->HasError() || !members->AddMember(record, path, addFlag)) {
    members->TakeError();
    DeleteObject(record);
    return false;
  }
  return true;
}

// The user dictionary at path, the one file written at run time. One that
// exists but does not open (damaged by a crash or a full disk) must not
// stop the engine: its files are set aside under a new name (never
// deleted), that is reported, and an empty one takes its place. Null when
// even that cannot be had.
CRecordDictionary* OpenUserDictionary(int32_t source, int32_t target, const CPoolString& path,
                                      const CPoolString& description) {
  auto* user = NewObject<CRecordDictionary>(source, target, path,
                                            CRecordDictionary::kOpenOrLater, description);
  if (user == nullptr || !user->HasError())
    return user;
  const bool noMemory = user->GetError() == kerr::kOutOfMemory;
  DeleteObject(user);
  if (noMemory)
    return nullptr;
  bool setAside = false;
  for (const char* extension : {".CDS", ".CID", ".CII"}) {
    const CPoolString file = path + extension;
    if (FileExists(kAreaDataFile, file) == 0)
      continue;
    for (int32_t n = 1; n < 100; ++n) {
      char suffix[16] = ".damaged";
      if (n > 1) {
        suffix[8] = static_cast<char>('0' + n / 10);
        suffix[9] = static_cast<char>('0' + n % 10);
        suffix[10] = 0;
      }
      const CPoolString aside = file + suffix;
      if (FileExists(kAreaDataFile, aside) != 0)
        continue;
      if (FileMove(kAreaDataFile, file, aside) != 0) {
        ReportMessage((CPoolString("The user dictionary ") + file +
                       " could not be read; it is kept as " + aside +
                       " and the engine starts with an empty one")
                          .GetText());
        setAside = true;
      }
      break;
    }
  }
  if (!setAside)
    return nullptr;
  user = NewObject<CRecordDictionary>(source, target, path, CRecordDictionary::kOpenOrLater,
                                      description);
  if (user != nullptr && user->HasError()) {
    DeleteObject(user);
    return nullptr;
  }
  return user;
}

// Pairs a main dictionary with its user dictionary and adds the pair to
// list; when the pair cannot be made, both dictionaries are freed.
bool AddPairedDictionary(CPairDictionaryList& list, CDictionary* main, CDictionary* user,
                         const CPoolString& path, int32_t addFlag) {
  auto* paired = NewObject<CPairedDictionary>(main, user);
  if (paired == nullptr || paired->HasError()) {
    DeleteObject(paired);
    DeleteObject(main);
    DeleteObject(user);
    return false;
  }
  return list.AddPaired(paired, main, user, path, addFlag);
}

}  // namespace

// ---------------------------------------------------------------------------
// The shared dictionary list

CPairDictionaryList::SBody::~SBody() {
  DeleteObject(list);
  for (uint32_t i = 0; i < parts.GetCount(); ++i)
    DeleteObject(parts.At(i));
}

CPairDictionaryList::CPairDictionaryList(const CPairDictionaryList& other) : m_body(other.m_body) {
  if (m_body != nullptr)
    ++m_body->refCount;
}

CPairDictionaryList& CPairDictionaryList::operator=(const CPairDictionaryList& other) {
  if (m_body != other.m_body) {
    Release();
    m_body = other.m_body;
    if (m_body != nullptr)
      ++m_body->refCount;
  }
  return *this;
}

void CPairDictionaryList::Release() {
  if (m_body != nullptr && --m_body->refCount == 0)
    DeleteObject(m_body);
  m_body = nullptr;
}

bool CPairDictionaryList::Make(int32_t sourceLanguage, int32_t targetLanguage) {
  Release();
  m_body = NewObject<SBody>();
  if (m_body == nullptr)
    return false;
  m_body->list = NewObject<CDictionaryList>(sourceLanguage, targetLanguage);
  if (m_body->list == nullptr) {
    Release();
    return false;
  }
  return true;
}

CDictionaryList* CPairDictionaryList::GetList() const {
  return m_body != nullptr ? m_body->list : nullptr;
}

bool CPairDictionaryList::AddPaired(CDictionary* paired, CDictionary* main, CDictionary* user,
                                    const CPoolString& path, int32_t addFlag) {
  const uint32_t before = m_body != nullptr ? m_body->parts.GetCount() : 0;
  bool kept = m_body != nullptr && m_body->parts.Append(main) && m_body->parts.Append(user);
  if (kept && !m_body->list->AddMember(paired, path, addFlag)) {
    m_body->list->TakeError();
    kept = false;
  }
  if (!kept) {
    if (m_body != nullptr) {
      m_body->parts.ClearError();
      while (m_body->parts.GetCount() > before)
        m_body->parts.RemoveAt(m_body->parts.GetCount() - 1);
    }
    DeleteObject(paired);
    DeleteObject(main);
    DeleteObject(user);
  }
  return kept;
}

// ---------------------------------------------------------------------------
// The set

CDataFileSet::CDataFileSet(CCommandLine* commandLine) : m_commandLine(commandLine) {
  Load();
}

CDataFileSet::~CDataFileSet() {
  for (uint32_t i = 0; i < m_pairs.GetCount(); ++i)
    ReleasePair(m_pairs.ElementAt(i));
  for (uint32_t i = 0; i < m_usedNameCount; ++i)
    m_usedNames[i].Clear();
  m_pairs.Clear();
}

void CDataFileSet::Load() {
  ReadSharedPath();
  ProbeConfigFile();
  OpenSharedArchives();
  for (uint32_t i = 0; i < GetBuiltinPairCount(); ++i) {
    const SLanguagePair pair = GetBuiltinPair(i);
    LoadLanguagePair(pair.source, pair.target);
  }
  ReadDictionaryOrder();
  ReadPhraseFlags();
}

void CDataFileSet::ReadSharedPath() {
  const CWideString shared = ModuleRegistryValue(ModulePath(), CWideString(u"SharedPath"));
  if (shared.GetLength() > 0)
    SetSharedFolder(WideToPoolString(shared));
}

void CDataFileSet::ProbeConfigFile() {
  CBufferedFile* file = BufferedOpenReadWrite(kAreaProgram, CPoolString("MT.CFG"), 't');
  DeleteObject(file);
}

void CDataFileSet::OpenSharedArchives() {
  if (!HasSharedFolder())
    return;
  CPoolString pattern("*.lex");
  FileResolvePath(kAreaShared, pattern);
  CPoolString name;
  for (FileFindFirst(pattern, name); !name.IsEmpty(); FileFindNext(name)) {
    CPoolString path = name;
    FileResolvePath(kAreaShared, path);
    OpenLexArchive(path);
  }
  FileFindClose();
}

// --- Pairs ---

int32_t CDataFileSet::LoadLanguagePair(int32_t firstLanguage, int32_t secondLanguage) {
  CLanguagePairInfo pair;
  pair.m_sourceLanguage = firstLanguage;
  pair.m_targetLanguage = secondLanguage;
  LoadDictionaries(pair);
  LoadRulePasses(pair);
  char forward[3] = {GetLanguageLetter(firstLanguage), GetLanguageLetter(secondLanguage), '\0'};
  char reverse[3] = {forward[1], forward[0], '\0'};
  // A handle's assignment keeps its own error word: each file's error is
  // read from the handle that loaded it.
  const COptionFileRef forwardOptions(CPoolString(forward) + ".bop");
  const COptionFileRef reverseOptions(CPoolString(reverse) + ".bop");
  pair.m_forwardOptions = forwardOptions;
  pair.m_reverseOptions = reverseOptions;

  auto sound = [](const CLexiconRef& lexicon) {
    return !lexicon.IsEmpty() && lexicon.GetLexicon()->GetError() == 0;
  };
  // A pass whose rule store did not open would fail its first sentence
  // and answer every later one with no words as a success: the pair goes.
  const bool kept = pair.m_forwardPass != nullptr && pair.m_reversePass != nullptr &&
                    pair.m_forwardPass->GetError() == 0 && pair.m_reversePass->GetError() == 0 &&
                    sound(pair.m_forwardLexicon) && sound(pair.m_reverseLexicon) &&
                    forwardOptions.HasBody() && forwardOptions.GetError() == 0 &&
                    reverseOptions.HasBody() && reverseOptions.GetError() == 0;
  if (!kept) {
    // The dictionaries name themselves; the rule files and option files
    // that refused the pair are named here.
    auto report = [](CPoolString name) {
      FileResolvePath(kAreaData, name);
      ReportMessage((CPoolString("Error reading ") + name).GetText());
    };
    const bool englishFirst = firstLanguage == kLanguageEnglish;
    if (pair.m_forwardPass == nullptr || pair.m_forwardPass->GetError() != 0)
      report(CPoolString(englishFirst ? "engspa.RUL" : "spaeng.RUL"));
    if (pair.m_reversePass == nullptr || pair.m_reversePass->GetError() != 0)
      report(CPoolString(englishFirst ? "spaeng.RUL" : "engspa.RUL"));
    if (!forwardOptions.HasBody() || forwardOptions.GetError() != 0)
      report(CPoolString(forward) + ".bop");
    if (!reverseOptions.HasBody() || reverseOptions.GetError() != 0)
      report(CPoolString(reverse) + ".bop");
  }
  if (kept && m_pairs.Append(pair)) {
    // The set's copy owns the passes now.
    pair.m_forwardPass = nullptr;
    pair.m_reversePass = nullptr;
    return 1;
  }
  m_pairs.ClearError();
  ReleasePair(pair);
  return 0;
}

void CDataFileSet::ReleasePair(CLanguagePairInfo& pair) {
  DeleteObject(pair.m_forwardPass);
  DeleteObject(pair.m_reversePass);
  pair.m_forwardPass = nullptr;
  pair.m_reversePass = nullptr;
  pair.m_forwardLexicon.Release();
  pair.m_reverseLexicon.Release();
  pair.m_forwardList.Release();
  pair.m_reverseList.Release();
  pair.m_forwardPhraseFlag = 0;
  pair.m_reversePhraseFlag = 0;
}

int32_t CDataFileSet::LoadDictionaries(CLanguagePairInfo& pair) {
  const int32_t first = pair.m_sourceLanguage;
  const int32_t second = pair.m_targetLanguage;
  auto fail = [&pair]() {
    pair.m_forwardLexicon.Release();
    pair.m_reverseLexicon.Release();
    pair.m_forwardList.Release();
    pair.m_reverseList.Release();
    return 0;
  };
  if (!pair.m_forwardList.Make(first, second) || !pair.m_reverseList.Make(second, first) ||
      pair.m_forwardList.GetList()->HasError() || pair.m_reverseList.GetList()->HasError())
    return fail();

  char forward[3] = {GetLanguageLetter(first), GetLanguageLetter(second), '\0'};
  char reverse[3] = {forward[1], forward[0], '\0'};
  const CPoolString forwardLetters(forward);
  const CPoolString reverseLetters(reverse);
  const bool forwardFirst = AddDictionary(forwardLetters, false, 0, pair.m_forwardList) != 0;
  const bool reverseFirst = AddDictionary(reverseLetters, false, 0, pair.m_reverseList) != 0;
  if (!forwardFirst || !reverseFirst) {
    const bool forwardSecond = AddDictionary(forwardLetters, true, 0, pair.m_forwardList) != 0;
    const bool reverseSecond = AddDictionary(reverseLetters, true, 0, pair.m_reverseList) != 0;
    if (!forwardSecond || !reverseSecond)
      return fail();
  }
  AddFurtherDictionaries(forwardLetters, pair.m_forwardList);
  AddFurtherDictionaries(reverseLetters, pair.m_reverseList);

  CDirectionLexicon::Create(pair.m_forwardLexicon, this, first, second,
                            pair.m_forwardList.GetList());
  CDirectionLexicon::Create(pair.m_reverseLexicon, this, second, first,
                            pair.m_reverseList.GetList());
  if (pair.m_forwardLexicon.IsEmpty() || pair.m_reverseLexicon.IsEmpty() ||
      pair.m_forwardLexicon.GetLexicon()->GetError() != 0 ||
      pair.m_reverseLexicon.GetLexicon()->GetError() != 0)
    return fail();
  return 1;
}

int32_t CDataFileSet::AddDictionary(const CPoolString& pathOrLetters, bool shared, int32_t mode,
                                    CPairDictionaryList& list) {
  CDictionaryList* members = list.GetList();
  if (members == nullptr)
    return 0;
  const int32_t source = members->GetSourceLanguage();
  const int32_t target = members->GetTargetLanguage();

  if (mode == 0) {
    // With no shared folder the second attempt looks in the /Q folder again.
    CPoolString folder = GetAreaFolder(kAreaSwitchQ);
    if (shared && HasSharedFolder())
      folder = GetAreaFolder(kAreaShared);
    const CPoolString letters = pathOrLetters;
    const CPoolString mainPath = folder + letters + "GEN";
    if (m_commandLine != nullptr && m_commandLine->IsSwitchSet(CommandLineSwitch::LIVE)) {
      if (!AddRecordMember(members, source, target, mainPath, 0))
        return 0;
      RememberDictionaryName(letters + "GEN");
      return 1;
    }
    auto* user = OpenUserDictionary(source, target, folder + letters + "USER",
                                    CPoolString("Customization"));
    if (user == nullptr)
      return 0;
    CDictionary* main = nullptr;
    if (m_commandLine != nullptr && m_commandLine->IsSwitchSet(CommandLineSwitch::BTREE))
      main = NewObject<CRecordDictionary>(source, target, mainPath,
                                          CRecordDictionary::kOpenOrDataFolder, CPoolString());
    else
      main = NewObject<CBlockDictionary>(source, target, mainPath);
    if (main == nullptr || main->HasError()) {
      DeleteObject(main);
      DeleteObject(user);
      return 0;
    }
    if (!AddPairedDictionary(list, main, user, mainPath, 0))
      return 0;
    RememberDictionaryName(letters + "GEN");
    RememberDictionaryName(letters + "USER");
    return 1;
  }

  // One further dictionary file.
  const CPoolString extension = pathOrLetters.GetExtension();
  const CPoolString path = WithoutExtension(pathOrLetters);
  const char kind = extension.IsEmpty() ? '\0' : static_cast<char>(extension.CharAt(0));
  if (kind == 'c' || kind == 'C') {
    CPoolString file = NameKey(path);
    const uint32_t length = file.GetLength();
    if (length >= 5) {
      CPoolString tail;
      file.Mid(tail, length - 5, 5);
      if (tail.Compare("_USER") == kCompareEqual)
        return 0;
    }
    if (!AddRecordMember(members, source, target, path, 3))
      return 0;
    RememberDictionaryName(path);
    return 1;
  }
  if (kind == 'i' || kind == 'I') {
    CPoolString upper = path;
    upper.MakeUpper();
    auto* main = NewObject<CBlockDictionary>(source, target, upper);
    if (main == nullptr || main->HasError()) {
      DeleteObject(main);
      return 0;
    }
    auto* user = OpenUserDictionary(source, target, upper + "_user", CPoolString());
    if (user == nullptr) {
      DeleteObject(main);
      return 0;
    }
    if (!AddPairedDictionary(list, main, user, upper, 3))
      return 0;
    RememberDictionaryName(upper);
    RememberDictionaryName(upper + "_USER");
    return 1;
  }
  return 0;
}

void CDataFileSet::AddFurtherFrom(const CPoolString& pattern, const CPoolString& folder,
                                  CPairDictionaryList& list) {
  CPoolString name;
  for (FileFindFirst(pattern, name); !name.IsEmpty(); FileFindNext(name)) {
    if (!IsDictionaryNameUsed(name))
      AddDictionary(folder + name, false, 3, list);
  }
  FileFindClose();
}

int32_t CDataFileSet::AddFurtherDictionaries(const CPoolString& letters,
                                             CPairDictionaryList& list) {
  CPoolString quick = GetAreaFolder(kAreaSwitchQ);
  quick.AddBackslash();
  AddFurtherFrom(quick + letters + "*.*", quick, list);
  // Without a shared folder there is no second place to search: the
  // pattern would name the file-system root.
  if (HasSharedFolder()) {
    const CPoolString shared = GetAreaFolder(kAreaShared);
    AddFurtherFrom(shared + letters + "*.*", shared, list);
  }
  return 1;
}

void CDataFileSet::LoadRulePasses(CLanguagePairInfo& pair) {
  const int32_t first = pair.m_sourceLanguage;
  const int32_t second = pair.m_targetLanguage;
  const CPoolString forwardName = GetLanguageCode(first) + GetLanguageCode(second) + ".GPR";
  const CPoolString reverseName = GetLanguageCode(second) + GetLanguageCode(first) + ".GPR";
  pair.m_forwardPass =
      NewObject<CRulesPass>(forwardName, first, second, &m_rulesetCache, &m_keyedRuleCache);
  pair.m_reversePass =
      NewObject<CRulesPass>(reverseName, second, first, &m_rulesetCache, &m_keyedRuleCache);
  if (pair.m_forwardPass != nullptr) {
    pair.m_forwardPass->SetSourceLexicon(pair.m_forwardLexicon);
    pair.m_forwardPass->SetTargetLexicon(pair.m_reverseLexicon);
  }
  if (pair.m_reversePass != nullptr) {
    pair.m_reversePass->SetSourceLexicon(pair.m_reverseLexicon);
    pair.m_reversePass->SetTargetLexicon(pair.m_forwardLexicon);
  }
}

// --- Names taken ---

bool CDataFileSet::IsDictionaryNameUsed(const CPoolString& name) const {
  const CPoolString key = NameKey(name);
  for (uint32_t i = 0; i < m_usedNameCount; ++i)
    if (m_usedNames[i].Compare(key, kCompareExact) == kCompareEqual)
      return true;
  return false;
}

void CDataFileSet::RememberDictionaryName(const CPoolString& name) {
  if (m_usedNameCount < kMaxDictionaryNames)
    m_usedNames[m_usedNameCount++] = NameKey(name);
}

// --- Dictionary order and phrase flags ---

void CDataFileSet::ReadDictionaryOrder() {
  const CPoolString order =
      WideToPoolString(ModuleRegistryValue(ModulePath(), CWideString(u"DictionaryOrder")));
  if (order.IsEmpty()) {
    for (uint32_t p = 0; p < m_pairs.GetCount(); ++p) {
      CLanguagePairInfo& pair = m_pairs.ElementAt(p);
      for (auto [list, states] : {std::pair{&pair.m_forwardList, &pair.m_forwardStates},
                                  std::pair{&pair.m_reverseList, &pair.m_reverseStates}}) {
        if (list->GetList() == nullptr)
          continue;
        for (uint8_t i = 0; i < list->GetList()->GetMemberCount(); ++i)
          if (!states->Append(CDictionaryState{i, 1}))
            states->ClearError();
      }
    }
    return;
  }
  uint32_t start = 0;
  const uint32_t length = order.GetLength();
  while (start <= length) {
    uint32_t end = start;
    while (end < length && order.CharAt(end) != ',')
      ++end;
    CPoolString piece;
    order.Mid(piece, start, end - start);
    start = end + 1;
    if (piece.GetLength() < 2)
      continue;
    piece.MakeUpper();
    const int32_t first = LanguageIdByLetter(static_cast<char>(piece.CharAt(0)));
    const int32_t second = LanguageIdByLetter(static_cast<char>(piece.CharAt(1)));
    for (uint32_t p = 0; p < m_pairs.GetCount(); ++p) {
      CLanguagePairInfo& pair = m_pairs.ElementAt(p);
      auto place = [&piece](CPairDictionaryList& list, CDictionaryStateArray& states) {
        if (list.GetList() == nullptr)
          return;
        const int32_t member = list.GetList()->FindMember(piece);
        if (member >= 0 && !states.Append(CDictionaryState{static_cast<uint32_t>(member), 1}))
          states.ClearError();
      };
      if (pair.m_sourceLanguage == first && pair.m_targetLanguage == second)
        place(pair.m_forwardList, pair.m_forwardStates);
      if (pair.m_sourceLanguage == second && pair.m_targetLanguage == first)
        place(pair.m_reverseList, pair.m_reverseStates);
    }
  }
}

void CDataFileSet::ReadPhraseFlags() {
  const CPoolString name("orva.txt");
  CBufferedFile* file = BufferedOpenRead(kAreaData, name, 't');
  if (file == nullptr && HasSharedFolder())
    file = BufferedOpenRead(kAreaShared, name, 't');
  if (file == nullptr) {
    for (uint32_t p = 0; p < m_pairs.GetCount(); ++p) {
      CLanguagePairInfo& pair = m_pairs.ElementAt(p);
      for (const SPhraseDefault& row : kPhraseDefaults) {
        if (row.source == pair.m_sourceLanguage && row.target == pair.m_targetLanguage) {
          pair.m_forwardPhraseFlag = row.forward;
          pair.m_reversePhraseFlag = row.reverse;
        }
      }
    }
    return;
  }
  if (file->GetStatus() != 0) {
    m_error = file->GetStatus();
    DeleteObject(file);
    return;
  }
  while (!file->IsEof()) {
    CPoolString line;
    file->ReadLine(line);
    line.TrimLeft(' ');
    line.TrimRight(' ');
    if (line.GetLength() < 4 || line.CharAt(2) != ':')
      continue;
    const int32_t first = LanguageIdByLetter(static_cast<char>(line.CharAt(0)));
    const int32_t second = LanguageIdByLetter(static_cast<char>(line.CharAt(1)));
    const char mark = static_cast<char>(line.CharAt(3));
    const uint8_t flag = (mark == '1' || mark == 'Y' || mark == 'y') ? 1 : 0;
    for (uint32_t p = 0; p < m_pairs.GetCount(); ++p) {
      CLanguagePairInfo& pair = m_pairs.ElementAt(p);
      if (pair.m_sourceLanguage == first && pair.m_targetLanguage == second)
        pair.m_forwardPhraseFlag = flag;
      if (pair.m_sourceLanguage == second && pair.m_targetLanguage == first)
        pair.m_reversePhraseFlag = flag;
    }
  }
  DeleteObject(file);
}

// --- What the engine asks ---

int32_t CDataFileSet::RegisterDirections(CGrowArray<SEngineDirection>& table) const {
  for (uint32_t p = 0; p < m_pairs.GetCount(); ++p) {
    const CLanguagePairInfo& pair = m_pairs.At(p);
    SEngineDirection forward;
    forward.sourceLangId = LanguageIdToLangId(pair.m_sourceLanguage);
    forward.targetLangId = LanguageIdToLangId(pair.m_targetLanguage);
    forward.binding = MakePairBinding(pair.m_sourceLanguage, pair.m_targetLanguage);
    SEngineDirection reverse;
    reverse.sourceLangId = forward.targetLangId;
    reverse.targetLangId = forward.sourceLangId;
    reverse.binding = MakePairBinding(pair.m_targetLanguage, pair.m_sourceLanguage);
    if (!table.Append(forward) || !table.Append(reverse)) {
      table.ClearError();
      return 0;
    }
  }
  return 1;
}

CPairBinding CDataFileSet::MakePairBinding(int32_t sourceLanguage, int32_t targetLanguage) const {
  for (uint32_t p = 0; p < m_pairs.GetCount(); ++p) {
    // The binding points into the set's own descriptor.
    CLanguagePairInfo& pair = const_cast<CLanguagePairInfo&>(m_pairs.At(p));
    if (pair.m_sourceLanguage == sourceLanguage && pair.m_targetLanguage == targetLanguage)
      return CPairBinding(&pair.m_forwardLexicon, &pair.m_reverseLexicon, &SetOf(pair.m_forwardList),
                          &SetOf(pair.m_reverseList), pair.m_forwardPass, pair.m_forwardOptions);
    if (pair.m_sourceLanguage == targetLanguage && pair.m_targetLanguage == sourceLanguage)
      return CPairBinding(&pair.m_reverseLexicon, &pair.m_forwardLexicon, &SetOf(pair.m_reverseList),
                          &SetOf(pair.m_forwardList), pair.m_reversePass, pair.m_reverseOptions);
  }
  return CPairBinding();
}

const CDictionaryStateArray& CDataFileSet::GetDictionaryStates(int32_t sourceLangId,
                                                               int32_t targetLangId) const {
  static const CDictionaryStateArray empty;
  const int32_t source = LangIdToLanguageId(sourceLangId);
  const int32_t target = LangIdToLanguageId(targetLangId);
  for (uint32_t p = 0; p < m_pairs.GetCount(); ++p) {
    const CLanguagePairInfo& pair = m_pairs.At(p);
    if (pair.m_sourceLanguage == source && pair.m_targetLanguage == target)
      return pair.m_forwardStates;
    if (pair.m_sourceLanguage == target && pair.m_targetLanguage == source)
      return pair.m_reverseStates;
  }
  return empty;
}

uint8_t CDataFileSet::UsesPhraseReadings(int32_t language, int32_t otherLanguage) const {
  for (uint32_t p = 0; p < m_pairs.GetCount(); ++p) {
    const CLanguagePairInfo& pair = m_pairs.At(p);
    if (pair.m_sourceLanguage == language && pair.m_targetLanguage == otherLanguage)
      return pair.m_forwardPhraseFlag;
    if (pair.m_sourceLanguage == otherLanguage && pair.m_targetLanguage == language)
      return pair.m_reversePhraseFlag;
  }
  return 0;
}

const CLanguagePairInfo& CDataFileSet::GetPair(uint32_t index) const {
  static const CLanguagePairInfo empty;
  return index < m_pairs.GetCount() ? m_pairs.At(index) : empty;
}

int32_t CDataFileSet::LoadMenuFile(int32_t language) {
  if (!CAttrValueNames::Instance().Load(CPoolString("VRWIN.MNU"))) {
    m_error = kerr::kMenuFileUnread;
    return 0;
  }
  LoadPosDisplayNames(language);
  return 1;
}
