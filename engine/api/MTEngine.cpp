#include "engine/api/MTEngine.h"

#include "engine/api/ApiErrors.h"
#include "engine/api/CommandLine.h"
#include "engine/api/DataFileSet.h"
#include "engine/api/SentencePipeline.h"
#include "engine/api/LanguageDefinition.h"
#include "engine/base/AttrBitSet.h"
#include "engine/base/Errors.h"
#include "engine/base/Diagnostics.h"
#include "engine/base/FileSystem.h"
#include "engine/base/LangString.h"
#include "engine/base/LexArchive.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/base/NamedValues.h"
#include "engine/base/StringSet.h"
#include "engine/lexicon/DictionaryList.h"
#include "engine/lexicon/DirectionLexicon.h"
#include "engine/lexicon/RecordDictionary.h"
#include "engine/lexicon/WordBrowse.h"
#include "engine/lexicon/WordFormUpdate.h"
#include "engine/lexicon/WordShape.h"
#include "engine/model/LanguageTable.h"
#include "engine/model/LexAttrTable.h"
#include "engine/model/Lexicon.h"
#include "engine/model/PosTable.h"
#include "engine/morphology/GrammarWords.h"
#include "engine/morphology/InflectionCodeTable.h"
#include "engine/compiler/RuleCompiler.h"
#include "engine/lexicon/LexiconDataFiles.h"
#include "engine/morphology/LanguageGrammars.h"
#include "engine/rules/ProcedureCompiler.h"
#include "engine/rules/RulesPass.h"
#include "platform/Process.h"

namespace {

constexpr int32_t kPartOfSpeechCount = 21;

bool ValidPartOfSpeech(int32_t partOfSpeech) {
  return partOfSpeech >= 1 && partOfSpeech <= kPartOfSpeechCount;
}

// The single gender attribute of a noun query; none for other kinds.
CAttrBitSet GenderAttributes(int32_t genderKind) {
  switch (genderKind) {
    case kGenderMasculine: return CAttrBitSet(0x800);
    case kGenderFeminine: return CAttrBitSet(0x1000);
    case kGenderNeuter: return CAttrBitSet(0x2000);
    case kGenderBoth: return CAttrBitSet(0x1000000);
    default: return CAttrBitSet();
  }
}

CWideString ToWide(const CPoolString& text) {
  return text.IsEmpty() ? CWideString() : PoolToWideString(text);
}

bool HasPathCharacter(const CPoolString& name) {
  for (const char* p = name.GetText(); *p != '\0'; ++p)
    if (*p == '\\' || *p == '/' || *p == ':')
      return true;
  return false;
}

}  // namespace

namespace {
CMorphologyGrammarFactory g_grammars;
CSentencePipeline g_pipeline;

// Puts back what stood before the engine's service, unless someone else
// has installed another one since.
template <typename T>
void PutBack(T* (*install)(T*), T* own, T* previous) {
  T* current = install(previous);
  if (current != own)
    install(current);
}
}  // namespace

CMTEngine::CMTEngine(CLexiconDataFiles* files) : m_files(files) {}

CMTEngine::~CMTEngine() {
  for (uint32_t i = 0; i < m_sessions.GetCount(); ++i)
    DeleteObject(m_sessions.At(i));
  m_sessions.Clear();
  for (uint32_t i = 0; i < m_definitions.GetCount(); ++i)
    DeleteObject(m_definitions.At(i).definition);
  m_directions.Clear();
  m_defaultBinding = CPairBinding();
  DeleteObject(m_dataFiles);
  DeleteObject(m_commandLine);
  if (m_servicesInstalled) {
    PutBack<CGrammarFactory>(SetGrammarFactory, &g_grammars, m_previousGrammars);
    PutBack<CProcedureCompiler>(SetProcedureCompiler, &GetRuleCompiler(), m_previousCompiler);
    PutBack<CSentenceTextMaker>(SetSentenceTextMaker, &g_pipeline, m_previousMaker);
  }
}

// --- Start-up ---

namespace {
// The largest command line that is read, and its most words.
constexpr uint32_t kCommandLineLength = 255;
constexpr uint32_t kCommandLineWords = 50;
}  // namespace


void CMTEngine::Init(CWideString) {
  // The engine's services stand while it lives; destroying it puts back
  // what was installed before the first start.
  CGrammarFactory* grammars = SetGrammarFactory(&g_grammars);
  CProcedureCompiler* compiler = SetProcedureCompiler(&GetRuleCompiler());
  CSentenceTextMaker* maker = SetSentenceTextMaker(&g_pipeline);
  if (!m_servicesInstalled) {
    m_servicesInstalled = true;
    m_previousGrammars = grammars;
    m_previousCompiler = compiler;
    m_previousMaker = maker;
  }

  m_directions.Clear();
  m_defaultBinding = CPairBinding();
  if (m_files == m_dataFiles)
    m_files = nullptr;
  DeleteObject(m_dataFiles);
  m_dataFiles = nullptr;
  DeleteObject(m_commandLine);
  m_commandLine = nullptr;

  CPoolString host;
  if (!ReadHostProgramPath(host)) {
    ReportMessage("Engine initialization failed");
    return;
  }
  if (FileSystemStart(host.GetDirectory()) == 0) {
    ReportMessage("Engine initialization failed");
    return;
  }
  ReadCommandLine();

  CPoolString archive("engspa.lex");
  FileResolvePath(kAreaData, archive);
  CPoolString found;
  FileFindFirst(archive, found);
  if (!found.IsEmpty()) {
    FileResolvePath(kAreaData, found);
    OpenLexArchive(found);
  }
  FileFindClose();
  LoadDataFiles();
}

int32_t CMTEngine::ReadCommandLine() {
  CPoolString text = WideToPoolString(CWideString(GetCommandLineW()));
  if (text.GetLength() > 0 && text.CharAt(0) == '"') {
    uint32_t close = 0;
    for (uint32_t i = text.GetLength() - 1; i >= 1; --i) {
      if (text.CharAt(i) == '"') {
        close = i;
        break;
      }
    }
    CPoolString inner;
    text.Mid(inner, 1, close != 0 ? close - 1 : text.GetLength() - 1);
    text = inner;
  }
  if (text.GetLength() > kCommandLineLength)
    text.DropRight(text.GetLength() - kCommandLineLength);

  // Words beyond the room of the list are not kept (nothing reads them).
  CPoolString words[kCommandLineWords];
  const char* pointers[kCommandLineWords] = {};
  int32_t count = 0;
  uint32_t i = 0;
  const uint32_t length = text.GetLength();
  while (i < length && count < static_cast<int32_t>(kCommandLineWords)) {
    while (i < length && (text.CharAt(i) == ' ' || text.CharAt(i) == '\t'))
      ++i;
    const uint32_t start = i;
    while (i < length && text.CharAt(i) != ' ' && text.CharAt(i) != '\t')
      ++i;
    if (i > start) {
      text.Mid(words[count], start, i - start);
      pointers[count] = words[count].GetText();
      ++count;
    }
  }
  m_commandLine = NewObject<CCommandLine>();
  if (m_commandLine == nullptr)
    return 0;
  m_commandLine->SetUpFolders(count, pointers, count > 0 ? pointers[0] : text.GetText());
  if (m_commandLine->GetError() != 0) {
    m_commandLine->ClearError();
    return 0;
  }
  return 1;
}

int32_t CMTEngine::LoadDataFiles() {
  if (m_commandLine == nullptr)
    return 0;
  m_commandLine->SetSwitch(CommandLineSwitch::LOCALIZED, false);
  m_dataFiles = NewObject<CDataFileSet>(m_commandLine);
  if (m_dataFiles == nullptr)
    return 0;
  m_files = m_dataFiles;
  if (m_dataFiles->GetError() != 0) {
    m_dataFiles->ClearError();
    return 0;
  }
  m_dataFiles->RegisterDirections(m_directions);
  m_defaultBinding = m_directions.GetCount() > 0 ? m_directions.At(0).binding : CPairBinding();
  return 1;
}

// --- Directions ---

int32_t CMTEngine::GetDirectionCount() {
  return static_cast<int32_t>(m_directions.GetCount());
}

int32_t CMTEngine::GetDirectionSource(int32_t direction) {
  if (direction < 0 || direction >= GetDirectionCount())
    return -1;
  return m_directions.At(static_cast<uint32_t>(direction)).sourceLangId;
}

int32_t CMTEngine::GetDirectionTarget(int32_t direction) {
  if (direction < 0 || direction >= GetDirectionCount())
    return -1;
  return m_directions.At(static_cast<uint32_t>(direction)).targetLangId;
}

int32_t CMTEngine::FindDirection(int32_t sourceLangId, int32_t targetLangId) {
  for (uint32_t i = 0; i < m_directions.GetCount(); ++i) {
    const SEngineDirection& entry = m_directions.At(i);
    if (entry.sourceLangId == sourceLangId && entry.targetLangId == targetLangId)
      return static_cast<int32_t>(i);
  }
  return -1;
}

CWideString CMTEngine::GetLanguageDisplayName(int32_t langId, int32_t uiLangId) {
  return ::GetLanguageDisplayName(langId, uiLangId);
}

// --- Sessions ---

COptionSet CMTEngine::DefaultOptions() const {
  return COptionSet(m_defaultBinding.GetOptionFile(), kLanguageEnglish);
}

CPairSession* CMTEngine::TakeFreeRecord() {
  for (uint32_t i = 0; i < m_sessions.GetCount(); ++i) {
    CPairSession* record = m_sessions.At(i);
    if (record->m_inUse == 0)
      return record;
  }
  return nullptr;
}

int32_t CMTEngine::OpenSession() {
  if (CPairSession* record = TakeFreeRecord()) {
    *record = CPairSession();
    record->m_binding = m_defaultBinding;
    record->m_options = DefaultOptions();
    for (uint32_t i = 0; i < m_sessions.GetCount(); ++i)
      if (m_sessions.At(i) == record)
        return static_cast<int32_t>(i);
  }
  const int32_t index = AddSession();
  if (index < 0)
    return -1;
  CPairSession* record = GetSession(index);
  record->m_binding = m_defaultBinding;
  record->m_options = DefaultOptions();
  return index;
}

int32_t CMTEngine::CloneSession(int32_t index) {
  CPairSession* source = GetSession(index);
  if (source == nullptr)
    return -1;
  for (uint32_t i = 0; i < m_sessions.GetCount(); ++i) {
    CPairSession* record = m_sessions.At(i);
    if (record->m_inUse == 0) {
      *record = *source;
      record->m_inUse = 1;
      return static_cast<int32_t>(i);
    }
  }
  const int32_t copy = AddSession();
  if (copy < 0)
    return -1;
  CPairSession* record = GetSession(copy);
  *record = *GetSession(index);
  record->m_inUse = 1;
  return copy;
}

void CMTEngine::CloseSession(int32_t index) {
  if (CPairSession* session = GetSession(index))
    session->m_inUse = 0;
}

void CMTEngine::SelectDirection(int32_t index, int32_t direction) {
  CPairSession* session = GetSession(index);
  if (session == nullptr || m_dataFiles == nullptr)
    return;
  if (direction < 0 || direction >= GetDirectionCount()) {
    session->m_status = 12;
    return;
  }
  const SEngineDirection& entry = m_directions.At(static_cast<uint32_t>(direction));
  session->m_binding = entry.binding;
  session->m_options = COptionSet(entry.binding.GetOptionFile(),
                                  LangIdToLanguageId(session->m_interfaceLanguage));
  session->m_states = m_dataFiles->GetDictionaryStates(entry.sourceLangId, entry.targetLangId);
  RefreshPairSession(index);
}

void CMTEngine::SetSessionUiLanguage(int32_t index, int32_t langId) {
  CPairSession* session = GetSession(index);
  if (session == nullptr)
    return;
  const int32_t language = LangIdToLanguageId(langId);
  if (language != kLanguageEnglish && language != kLanguageSpanish) {
    session->m_status = 10;
    return;
  }
  session->m_interfaceLanguage = langId;
  session->m_options.SetUiLanguage(language);
}

int32_t CMTEngine::GetSessionUiLanguage(int32_t index) {
  CPairSession* session = GetSession(index);
  return session != nullptr ? session->m_interfaceLanguage : -1;
}

namespace {

// The language id of a bound lexicon; 0 when none is bound.
int32_t LexiconLangId(const CLexiconRef* lexicon) {
  return lexicon != nullptr && !lexicon->IsEmpty() ? LanguageIdToLangId(lexicon->GetLanguage())
                                                   : 0;
}

}  // namespace

int32_t CMTEngine::GetSessionSourceLanguage(int32_t index) {
  CPairSession* session = GetSession(index);
  return session != nullptr ? LexiconLangId(session->m_binding.GetSourceLexicon()) : -1;
}

int32_t CMTEngine::GetSessionTargetLanguage(int32_t index) {
  CPairSession* session = GetSession(index);
  return session != nullptr ? LexiconLangId(session->m_binding.GetTargetLexicon()) : -1;
}

int32_t CMTEngine::LookupSentence(int32_t index, CWideString text) {
  CPairSession* session = GetSession(index);
  if (session == nullptr)
    return 0;
  RefreshPairSession(index);
  CLexiconRef* source = session->m_binding.GetSourceLexicon();
  const bool hasLexicon = source != nullptr && !source->IsEmpty();
  const CPoolString word = WideToPoolString(text);
  CLangString key(hasLexicon ? source->GetLanguage() : kLanguageNone);
  key.SetText(word);
  key.FoldAccents();
  CPoolString upper = key.GetString();
  upper.MakeUpper();
  CDirectionLexicon* direction = hasLexicon ? DirectionOf(source) : nullptr;
  if (direction == nullptr || direction->GetDictionaries() == nullptr ||
      !direction->GetDictionaries()->GetAbbreviations().Contains(upper))
    return 0;
  CGrowArray<CWordRef> words = source->LookupText(word, false, nullptr);
  if (words.GetCount() > 0 &&
      words.At(0).GetSynthAttr(CNodePath(), kAttrUnknownWord).ToInt() != 0)
    words.Clear();
  if (source->GetLexicon()->GetError() != 0) {
    source->GetLexicon()->ClearError();
    session->m_status = 11;
  }
  return words.GetCount() > 0 ? 1 : 0;
}

// --- Options ---

int32_t CMTEngine::GetOptionCount(int32_t index) {
  CPairSession* session = GetSession(index);
  return session != nullptr
             ? static_cast<int32_t>(session->m_options.GetOptionFile().GetOptionCount())
             : 0;
}

CWideString CMTEngine::GetOptionName(int32_t index, int32_t option) {
  CPairSession* session = GetSession(index);
  if (session == nullptr)
    return CWideString();
  return ToWide(session->m_options.GetOptionFile().GetOptionName(
      static_cast<uint32_t>(option), LangIdToLanguageId(session->m_interfaceLanguage)));
}

int32_t CMTEngine::GetOptionValueCount(int32_t index, int32_t option) {
  CPairSession* session = GetSession(index);
  if (session == nullptr)
    return -1;
  return static_cast<int32_t>(
      session->m_options.GetOptionFile().GetValueCount(static_cast<uint32_t>(option)));
}

CWideString CMTEngine::GetOptionValueName(int32_t index, int32_t option, int32_t value) {
  CPairSession* session = GetSession(index);
  if (session == nullptr)
    return CWideString();
  return ToWide(session->m_options.GetOptionFile().GetValueName(
      static_cast<uint32_t>(option), static_cast<uint32_t>(value),
      LangIdToLanguageId(session->m_interfaceLanguage)));
}

int32_t CMTEngine::GetOptionValue(int32_t index, int32_t option) {
  CPairSession* session = GetSession(index);
  return session != nullptr ? session->m_options.GetCurrentIndex(option) : -1;
}

void CMTEngine::SetOptionValue(int32_t index, int32_t option, int32_t value) {
  if (CPairSession* session = GetSession(index))
    session->m_options.SetValueByIndex(option, value);
}

CWideString CMTEngine::GetOptionValueText(int32_t index, int32_t option) {
  CPairSession* session = GetSession(index);
  return session != nullptr ? ToWide(session->m_options.GetValueTextByIndex(option))
                            : CWideString();
}

void CMTEngine::SetOptionValueByText(int32_t index, int32_t option, CWideString valueText) {
  CPairSession* session = GetSession(index);
  if (session == nullptr)
    return;
  const CPoolString name = session->m_options.GetOptionFile().GetOptionName(
      static_cast<uint32_t>(option), LangIdToLanguageId(session->m_interfaceLanguage));
  if (!name.IsEmpty())
    session->m_options.SetValueByText(name, WideToPoolString(valueText));
}

int32_t CMTEngine::GetOptionFlag(int32_t index, int32_t option) {
  CPairSession* session = GetSession(index);
  if (session == nullptr)
    return 0;
  return session->m_options.GetOptionFile().GetFlag(static_cast<uint32_t>(option)) != 0 ? 1 : 0;
}

// --- Source look-ups and tokenizer texts ---

CGrowArray<CWordRef> CMTEngine::LookupSourceText(int32_t index, CWideString text) {
  CPairSession* session = GetSession(index);
  if (session == nullptr)
    return CGrowArray<CWordRef>();
  RefreshPairSession(index);
  CLexiconRef* source = session->m_binding.GetSourceLexicon();
  if (source == nullptr || source->IsEmpty()) {
    session->m_status = 11;
    return CGrowArray<CWordRef>();
  }
  CGrowArray<CWordRef> words = source->LookupText(WideToPoolString(text), true, nullptr);
  if (words.GetCount() > 0 &&
      words.At(0).GetSynthAttr(CNodePath(), kAttrUnknownWord).ToInt() != 0)
    words.Clear();
  if (source->GetLexicon()->GetError() != 0) {
    source->GetLexicon()->ClearError();
    session->m_status = 11;
  }
  return words;
}

int32_t CMTEngine::SetSessionTokenTexts(int32_t index, CWideString first, CWideString second) {
  CPairSession* session = GetSession(index);
  if (session == nullptr)
    return 0;
  if (first.GetLength() == 0 || second.GetLength() == 0) {
    session->m_tokenText1.Clear();
    session->m_tokenText2.Clear();
  } else {
    session->m_tokenText1 = WideToPoolString(first);
    session->m_tokenText2 = WideToPoolString(second);
  }
  return 1;
}

int32_t CMTEngine::GetSessionMarkerA(int32_t) {
  return -1;
}

int32_t CMTEngine::GetSessionMarkerB(int32_t) {
  return -1;
}

// --- Step-by-step run ---

void CMTEngine::SetRunParameters(int32_t first, int32_t second) {
  m_runFirst = first;
  m_runSecond = second;
}

void CMTEngine::LoadSentenceState(int32_t index, CStringPairListRef inputWords,
                                  CContextRef context, CNodeRef root) {
  CPairSession* session = GetSession(index);
  if (session == nullptr)
    return;
  session->m_inputWords = inputWords;
  session->m_context = context;
  session->m_root = root;
  session->m_outputWords = CStringPairListRef();
}

int32_t CMTEngine::RunSession(int32_t index) {
  CPairSession* session = GetSession(index);
  if (session == nullptr)
    return 0;
  RefreshPairSession(index);
  CRulesPass* pass = session->m_binding.GetTranslator();
  if (pass != nullptr) {
    pass->Run(session, session->m_inputWords, session->m_outputWords, &session->m_context,
              session->m_root, &session->m_options, m_runFirst, m_runSecond);
    if (pass->GetError() != 0) {
      pass->ClearError();
      session->m_status = 11;
    }
  }
  return session->m_status == 0 ? 1 : 0;
}

CStringPairListRef CMTEngine::GetSessionOutput(int32_t index) {
  CPairSession* session = GetSession(index);
  return session != nullptr ? session->m_outputWords : CStringPairListRef();
}

CContextRef CMTEngine::GetSessionContext(int32_t index) {
  CPairSession* session = GetSession(index);
  return session != nullptr ? session->m_context : CContextRef();
}

int32_t CMTEngine::AddSession() {
  CPairSession* session = NewObject<CPairSession>();
  if (session == nullptr)
    return -1;
  if (!m_sessions.Append(session)) {
    m_sessions.ClearError();
    DeleteObject(session);
    return -1;
  }
  return static_cast<int32_t>(m_sessions.GetCount()) - 1;
}

CPairSession* CMTEngine::GetSession(int32_t session) const {
  if (session < 0 || static_cast<uint32_t>(session) >= m_sessions.GetCount())
    return nullptr;
  return m_sessions.At(static_cast<uint32_t>(session));
}

int32_t CMTEngine::GetSessionStatus(int32_t session) {
  CPairSession* s = GetSession(session);
  if (s == nullptr)
    return -1;
  const int32_t status = s->m_status;
  s->m_status = 0;
  return status;
}

CDirectionLexicon* CMTEngine::DirectionOf(const CLexiconRef* handle) {
  if (handle == nullptr)
    return nullptr;
  return dynamic_cast<CDirectionLexicon*>(handle->GetLexicon());
}

CDirectionLexicon* CMTEngine::SourceOf(CPairSession& session) {
  CDirectionLexicon* lexicon = DirectionOf(session.m_binding.GetSourceLexicon());
  if (lexicon == nullptr || lexicon->GetDictionaries() == nullptr) {
    session.m_status = -1;
    return nullptr;
  }
  return lexicon;
}

void CMTEngine::RefreshPairSession(int32_t index) {
  CPairSession* session = GetSession(index);
  if (session == nullptr)
    return;
  CLexiconRef* sourceRef = session->m_binding.GetSourceLexicon();
  CLexiconRef* targetRef = session->m_binding.GetTargetLexicon();
  if (sourceRef == nullptr || targetRef == nullptr) {
    session->m_status = 1;
    return;
  }
  CDirectionLexicon* source = DirectionOf(sourceRef);
  CDirectionLexicon* target = DirectionOf(targetRef);
  CDictionaryList* sourceList = source != nullptr ? source->GetDictionaries() : nullptr;
  CDictionaryList* targetList = target != nullptr ? target->GetDictionaries() : nullptr;
  if (sourceList != nullptr)
    sourceList->SetOrder(session->m_states);
  if (targetList == nullptr || m_files == nullptr)
    return;
  CDictionaryStateArray reverse = m_files->GetDictionaryStates(
      LanguageIdToLangId(targetRef->GetLanguage()), LanguageIdToLangId(targetRef->GetOtherLanguage()));
  if (sourceList != nullptr) {
    // The names are compared with the reverse list's own descriptions, so
    // that the lists need not hold their dictionaries in the same order.
    CDictionaryInfoArray infos;
    targetList->CollectInfo(infos);
    for (uint32_t e = 0; e < session->m_states.GetCount(); ++e) {
      const CDictionaryState& state = session->m_states.At(e);
      const CPoolString name = GetDictionaryInfo(index, static_cast<int32_t>(state.memberIndex)).m_name;
      for (uint32_t f = 0; f < reverse.GetCount(); ++f) {
        CDictionaryState& other = reverse.ElementAt(f);
        if (infos.At(other.memberIndex).m_name.Compare(name, kCompareExact) == kCompareEqual)
          other.enabled = state.enabled;
      }
    }
  }
  targetList->SetOrder(reverse);
}

// --- Parts of speech and attributes ---

uint8_t CMTEngine::GetLanguageIndex(int32_t langId) {
  return GetLanguageIndexByLangId(langId & 0x3FF);
}

int32_t CMTEngine::GetPartOfSpeechCount() {
  return kPartOfSpeechCount;
}

CStringPair CMTEngine::GetPartOfSpeechNames(int32_t index, int32_t partOfSpeech) {
  CPairSession* session = GetSession(index);
  if (session == nullptr || !ValidPartOfSpeech(partOfSpeech))
    return CStringPair();
  return GetPosNames(partOfSpeech, PrimaryLangId(session->m_interfaceLanguage));
}

CPosAttrListRef CMTEngine::AttributeRecord(int32_t index, int32_t partOfSpeech) {
  CPairSession* session = GetSession(index);
  if (session == nullptr || !ValidPartOfSpeech(partOfSpeech))
    return CPosAttrListRef();
  CLexiconRef* sourceRef = session->m_binding.GetSourceLexicon();
  CLexiconRef* targetRef = session->m_binding.GetTargetLexicon();
  if (sourceRef == nullptr || targetRef == nullptr) {
    session->m_status = 1;
    return CPosAttrListRef();
  }
  const int32_t source = sourceRef->GetLanguage();
  const int32_t target = targetRef->GetLanguage();
  const uint32_t ui = static_cast<uint32_t>(session->m_interfaceLanguage);
  CPosAttrListRef record;
  if (m_attributeCache.Find(static_cast<uint32_t>(partOfSpeech), source, target, ui, record))
    return record;
  record = CPosAttrListRef(static_cast<uint32_t>(partOfSpeech) & 0xFF, source, target, ui);
  if (record.IsEmpty())
    return record;
  ListPosAttributes(partOfSpeech, source, target, session->m_interfaceLanguage,
                    record.GetRecord()->m_elements);
  m_attributeCache.Add(record);
  return record;
}

uint32_t CMTEngine::GetPosAttributeCount(int32_t session, int32_t partOfSpeech) {
  return AttributeRecord(session, partOfSpeech).GetCount();
}

CAttrNameEntry CMTEngine::GetPosAttribute(int32_t session, int32_t partOfSpeech, int32_t index) {
  const CPosAttrListRef record = AttributeRecord(session, partOfSpeech);
  if (record.IsEmpty() || index < 0)
    return CAttrNameEntry();
  return record.GetRecord()->At(static_cast<uint32_t>(index));
}

bool CMTEngine::IsGermanNoun(int32_t index, int32_t partOfSpeech) {
  CPairSession* session = GetSession(index);
  if (session == nullptr || !ValidPartOfSpeech(partOfSpeech))
    return false;
  CLexiconRef* sourceRef = session->m_binding.GetSourceLexicon();
  if (sourceRef == nullptr) {
    session->m_status = 1;
    return false;
  }
  return IsGermanLanguage(sourceRef->GetLanguage()) && partOfSpeech == 1;
}

// --- Word forms ---

const CInflectionCodeTableRef* CMTEngine::GetCodeTable(CDirectionLexicon& lexicon) {
  const CLanguageGrammarRef& grammar = lexicon.GetGrammar();
  auto* real = dynamic_cast<CMorphologyGrammar*>(grammar.GetGrammar());
  return real != nullptr ? &real->GetCodeTable() : nullptr;
}

bool CMTEngine::FillInflectionCodes(CDirectionLexicon* lexicon, const CPoolString& word,
                                    uint8_t partOfSpeech, int32_t genderKind,
                                    CFormEntryArray& codes) {
  if (lexicon == nullptr)
    return false;
  lexicon->SetError(0);
  const CInflectionCodeTableRef* table = GetCodeTable(*lexicon);
  if (table == nullptr || table->IsEmpty())
    return false;
  const int32_t found =
      table->FindMatchingCodes(word, partOfSpeech, GenderAttributes(genderKind), codes);
  for (uint32_t i = 0; i < codes.GetCount(); ++i) {
    CFormEntry& code = codes.ElementAt(i);
    code.text = table->GetTable()->GetCode(partOfSpeech, code.code);
  }
  return found != 0;
}

CInflectionCacheEntryRef CMTEngine::InflectionRecord(int32_t index, const CWideString& wide,
                                                     int32_t partOfSpeech, int32_t genderKind) {
  CPairSession* session = GetSession(index);
  if (session == nullptr || !ValidPartOfSpeech(partOfSpeech))
    return CInflectionCacheEntryRef();
  CLexiconRef* sourceRef = session->m_binding.GetSourceLexicon();
  if (sourceRef == nullptr || session->m_binding.GetTargetLexicon() == nullptr) {
    session->m_status = 1;
    return CInflectionCacheEntryRef();
  }
  const CPoolString word = WideToPoolString(wide);
  const uint8_t pos = static_cast<uint8_t>(partOfSpeech);
  const int32_t source = sourceRef->GetLanguage();
  const uint32_t ui = static_cast<uint32_t>(session->m_interfaceLanguage);
  CInflectionCacheEntryRef record;
  if (m_inflectionCache.Find(word, pos, genderKind, source, ui, record))
    return record;
  record.Create(word, pos, genderKind, source, ui);
  if (record.IsEmpty())
    return record;
  FillInflectionCodes(DirectionOf(sourceRef), word, pos, genderKind,
                      record.GetRecord()->m_elements);
  m_inflectionCache.Add(record);
  return record;
}

uint32_t CMTEngine::CountInflectionCodes(int32_t session, CWideString word, int32_t partOfSpeech,
                                         int32_t genderKind) {
  return InflectionRecord(session, word, partOfSpeech, genderKind).GetCount();
}

CFormEntry CMTEngine::GetInflectionCode(int32_t session, int32_t partOfSpeech, CWideString word,
                                        int32_t genderKind, int32_t index) {
  const CInflectionCacheEntryRef record = InflectionRecord(session, word, partOfSpeech, genderKind);
  if (record.IsEmpty()) {
    CFormEntry invalid;
    invalid.code = 255;
    return invalid;
  }
  if (index < 0)
    return CFormEntry();
  return record.GetRecord()->At(static_cast<uint32_t>(index));
}

uint8_t CMTEngine::GuessInflectionClass(int32_t index, CWideString word, int32_t partOfSpeech,
                                        int32_t genderKind) {
  CPairSession* session = GetSession(index);
  if (session == nullptr || !ValidPartOfSpeech(partOfSpeech))
    return 0;
  CLexiconRef* sourceRef = session->m_binding.GetSourceLexicon();
  if (sourceRef == nullptr || session->m_binding.GetTargetLexicon() == nullptr) {
    session->m_status = 1;
    return 0;
  }
  CDirectionLexicon* lexicon = DirectionOf(sourceRef);
  if (lexicon == nullptr)
    return 0;
  lexicon->SetError(0);
  const CLanguageGrammarRef& grammar = lexicon->GetGrammar();
  if (grammar.IsEmpty())
    return 0;
  return grammar.GetGrammar()->GuessClass(WideToPoolString(word),
                                          static_cast<uint8_t>(partOfSpeech),
                                          GenderAttributes(genderKind));
}

CWordFormCacheEntryRef CMTEngine::WordFormRecord(int32_t index, const CWideString& wide,
                                                 int32_t partOfSpeech, uint8_t wordClass,
                                                 const CNamedValuesList* names) {
  CPairSession* session = GetSession(index);
  if (session == nullptr || !ValidPartOfSpeech(partOfSpeech))
    return CWordFormCacheEntryRef();
  CLexiconRef* sourceRef = session->m_binding.GetSourceLexicon();
  if (sourceRef == nullptr || session->m_binding.GetTargetLexicon() == nullptr) {
    session->m_status = 1;
    return CWordFormCacheEntryRef();
  }
  const CNamedValuesList none;
  const CNamedValuesList& values = names != nullptr ? *names : none;
  const CPoolString word = WideToPoolString(wide);
  const uint8_t pos = static_cast<uint8_t>(partOfSpeech);
  const int32_t source = sourceRef->GetLanguage();
  CWordFormCacheEntryRef record;
  if (m_wordFormCache.Find(word, pos, wordClass, values, source, record))
    return record;
  record.Create(word, pos, wordClass, values, source);
  if (record.IsEmpty())
    return record;
  CDirectionLexicon* lexicon = DirectionOf(sourceRef);
  if (lexicon != nullptr) {
    lexicon->SetError(0);
    const CLanguageGrammarRef& grammar = lexicon->GetGrammar();
    if (!grammar.IsEmpty())
      grammar.GetGrammar()->ListForms(word, pos, wordClass, values, record.GetRecord()->m_elements);
  }
  m_wordFormCache.Add(record);
  return record;
}

uint32_t CMTEngine::CountWordForms(int32_t session, CWideString word, int32_t partOfSpeech,
                                   uint8_t wordClass, const CNamedValuesList* names) {
  return WordFormRecord(session, word, partOfSpeech, wordClass, names).GetCount();
}

CWideString CMTEngine::GetWordForm(int32_t session, CWideString word, int32_t partOfSpeech,
                                   uint8_t wordClass, const CNamedValuesList* names,
                                   int32_t index) {
  const CWordFormCacheEntryRef record =
      WordFormRecord(session, word, partOfSpeech, wordClass, names);
  if (record.IsEmpty() || index < 0)
    return CWideString();
  return ToWide(record.GetRecord()->At(static_cast<uint32_t>(index)));
}

// --- Dictionaries ---

int32_t CMTEngine::GetDictionaryCount(int32_t index) {
  CPairSession* session = GetSession(index);
  if (session == nullptr)
    return 0;
  CDirectionLexicon* lexicon = DirectionOf(session->m_binding.GetSourceLexicon());
  if (lexicon == nullptr || lexicon->GetDictionaries() == nullptr)
    return 0;
  CDictionaryInfoArray infos;
  lexicon->GetDictionaries()->CollectInfo(infos);
  return static_cast<int32_t>(infos.GetCount());
}

CDictionaryInfo CMTEngine::GetDictionaryInfo(int32_t index, int32_t n) {
  CPairSession* session = GetSession(index);
  if (session == nullptr)
    return CDictionaryInfo();
  CDirectionLexicon* lexicon = DirectionOf(session->m_binding.GetSourceLexicon());
  if (lexicon == nullptr || lexicon->GetDictionaries() == nullptr)
    return CDictionaryInfo();
  CDictionaryInfoArray infos;
  lexicon->GetDictionaries()->CollectInfo(infos);
  const CDictionaryStateArray& states = session->m_states;
  if (n >= 0) {
    CDictionaryInfo info = infos.At(static_cast<uint32_t>(n));
    for (uint32_t i = 0; i < states.GetCount(); ++i) {
      if (states.At(i).memberIndex == static_cast<uint32_t>(n)) {
        info.m_enabled = states.At(i).enabled;
        break;
      }
    }
    return info;
  }
  const CDictionaryState entry = states.At(static_cast<uint32_t>(-(n + 1)));
  CDictionaryInfo info = infos.At(entry.memberIndex);
  info.m_enabled = entry.enabled;
  return info;
}

int32_t CMTEngine::CreateDictionary(int32_t index, CWideString wideName, int32_t shared,
                                    CWideString description) {
  CPairSession* session = GetSession(index);
  if (session == nullptr)
    return -1;
  CLexiconRef* sourceRef = session->m_binding.GetSourceLexicon();
  if (sourceRef == nullptr || session->m_binding.GetTargetLexicon() == nullptr) {
    session->m_status = 1;
    return -1;
  }
  CDirectionLexicon* lexicon = SourceOf(*session);
  if (lexicon == nullptr)
    return -1;
  const CPoolString name = WideToPoolString(wideName);
  CPoolString upper(name);
  upper.MakeUpper();
  // A name that is reserved, empty or names a folder would put the files
  // where they do not belong.
  if (upper.Compare("USER") == kCompareEqual || upper.Compare("GEN") == kCompareEqual ||
      name.IsEmpty() || HasPathCharacter(name)) {
    session->m_status = kerr::kReservedDictionaryName;
    return kerr::kReservedDictionaryName;
  }
  session->m_status = 0;
  CPoolString folder = GetAreaFolder(kAreaSwitchQ);
  if (shared != 0 && !GetAreaFolder(kAreaShared).IsEmpty())
    folder = GetAreaFolder(kAreaShared);
  const int32_t source = sourceRef->GetLanguage();
  const int32_t target = session->m_binding.GetTargetLexicon()->GetLanguage();
  char letters[3] = {GetLanguageLetter(source), GetLanguageLetter(target), '\0'};
  const CPoolString memberName = CPoolString(letters) + name;
  const CPoolString path = folder + memberName;
  auto* dictionary = NewObject<CRecordDictionary>(source, target, path,
                                                  CRecordDictionary::kCreate,
                                                  WideToPoolString(description));
  if (dictionary == nullptr) {
    session->m_status = kerr::kDictionaryNotMade;
    return kerr::kDictionaryNotMade;
  }
  if (dictionary->HasError()) {
    const int32_t error = dictionary->TakeError();
    session->m_status = error;
    DeleteObject(dictionary);
    return error;
  }
  dictionary->SetInSharedFolder(static_cast<uint8_t>(shared != 0 ? 1 : 0));
  if (!lexicon->GetDictionaries()->AddMember(dictionary, memberName, kAddAsFurther)) {
    // The list is full: the new files go with the dictionary.
    lexicon->GetDictionaries()->TakeError();
    DeleteObject(dictionary);
    FileDelete(kAreaAsGiven, path + ".CDS");
    FileDelete(kAreaAsGiven, path + ".CDD");
    FileDelete(kAreaAsGiven, path + ".CDI");
    session->m_status = kerr::kListTooLarge;
    return kerr::kListTooLarge;
  }
  return 0;
}

CDictionaryStateArray CMTEngine::GetSessionDictionaryStates(int32_t index) {
  CPairSession* session = GetSession(index);
  if (session == nullptr)
    return CDictionaryStateArray();
  if (session->m_binding.GetSourceLexicon() == nullptr ||
      session->m_binding.GetTargetLexicon() == nullptr) {
    session->m_status = 1;
    return CDictionaryStateArray();
  }
  return session->m_states;
}

int32_t CMTEngine::SetSessionDictionaryStates(int32_t index, CDictionaryStateArray states) {
  CPairSession* session = GetSession(index);
  if (session == nullptr)
    return 0;
  session->m_states = states;
  // The lists' change counts empty both lexicons' look-up caches at their
  // next look-up; the source cache is emptied here as well.
  CDirectionLexicon* lexicon = DirectionOf(session->m_binding.GetSourceLexicon());
  if (lexicon != nullptr)
    lexicon->GetCache().Clear();
  RefreshPairSession(index);
  return 0;
}

int32_t CMTEngine::IgnoreDictionaryRequest(int32_t, int32_t, CWideString) {
  return 0;
}

template <typename Result, typename Call>
Result CMTEngine::DictionaryCall(int32_t index, Result empty, Call call) {
  CPairSession* session = GetSession(index);
  if (session == nullptr)
    return empty;
  RefreshPairSession(index);
  if (session->m_binding.GetSourceLexicon() == nullptr ||
      session->m_binding.GetTargetLexicon() == nullptr) {
    session->m_status = 1;
    return empty;
  }
  CDirectionLexicon* lexicon = SourceOf(*session);
  if (lexicon == nullptr)
    return empty;
  CDictionaryList& list = *lexicon->GetDictionaries();
  Result result = call(list);
  session->m_status = list.TakeError();
  return result;
}

bool CMTEngine::HasExactHeadword(int32_t session, int32_t member, CWideString word) {
  const CPoolString text = WideToPoolString(word);
  return DictionaryCall(session, false,
                        [&](CDictionaryList& list) { return list.HasExactHeadword(member, text); });
}

CLookupPosition CMTEngine::GetTranslations(int32_t session, int32_t member, CWideString word) {
  const CPoolString text = WideToPoolString(word);
  return DictionaryCall(session, CLookupPosition(), [&](CDictionaryList& list) {
    return list.GetTranslations(member, text);
  });
}

CLookupPosition CMTEngine::GetTranslationsLocked(int32_t session, int32_t member,
                                                 CWideString word) {
  const CPoolString text = WideToPoolString(word);
  return DictionaryCall(session, CLookupPosition(), [&](CDictionaryList& list) {
    return list.GetTranslationsLocked(member, text);
  });
}

int32_t CMTEngine::RemoveWord(int32_t session, int32_t member, CWideString word) {
  const CPoolString text = WideToPoolString(word);
  return DictionaryCall(session, int32_t{0},
                        [&](CDictionaryList& list) { return list.RemoveWord(member, text); });
}

CWideString CMTEngine::GetNextHeadword(int32_t session, int32_t member, CWideString word) {
  const CPoolString text = WideToPoolString(word);
  return ToWide(DictionaryCall(session, CPoolString(), [&](CDictionaryList& list) {
    return list.GetNextHeadword(member, text);
  }));
}

CWideString CMTEngine::GetPreviousHeadword(int32_t session, int32_t member, CWideString word) {
  const CPoolString text = WideToPoolString(word);
  return ToWide(DictionaryCall(session, CPoolString(), [&](CDictionaryList& list) {
    return list.GetPreviousHeadword(member, text);
  }));
}

CWideString CMTEngine::GetNextHeadwordAll(int32_t session, CWideString word) {
  const CPoolString text = WideToPoolString(word);
  return ToWide(DictionaryCall(session, CPoolString(), [&](CDictionaryList& list) {
    return list.GetNextHeadwordAll(text);
  }));
}

CWideString CMTEngine::GetPreviousHeadwordAll(int32_t session, CWideString word) {
  const CPoolString text = WideToPoolString(word);
  return ToWide(DictionaryCall(session, CPoolString(), [&](CDictionaryList& list) {
    return list.GetPreviousHeadwordAll(text);
  }));
}

// --- Form-index updates ---

template <typename Call>
int32_t CMTEngine::FormIndexCall(int32_t index, CWideString& word, CLookupPosition* position,
                                 Call call) {
  int32_t answer = 0;
  CPairSession* session = GetSession(index);
  if (session != nullptr) {
    if (session->m_binding.GetSourceLexicon() == nullptr) {
      session->m_status = 1;
    } else {
      CDirectionLexicon* lexicon = DirectionOf(session->m_binding.GetSourceLexicon());
      if (lexicon != nullptr)
        lexicon->GetCache().Clear();
      RefreshPairSession(index);
      if (lexicon == nullptr || lexicon->GetDictionaries() == nullptr) {
        answer = -1;
        session->m_status = -1;
      } else {
        answer = call(*lexicon, WideToPoolString(word));
        session->m_status = lexicon->GetDictionaries()->TakeError();
      }
    }
  }
  word = CWideString();
  if (position != nullptr)
    position->m_records = CTranslationRecordArray();
  return answer;
}

int32_t CMTEngine::UpdateWordForms(int32_t session, int32_t member, CWideString word,
                                   CLookupPosition position) {
  return AddWordForms(session, member, word, position);
}

int32_t CMTEngine::AddWordForms(int32_t session, int32_t member, CWideString word,
                                CLookupPosition position) {
  return FormIndexCall(session, word, &position,
                       [&](CDirectionLexicon& lexicon, const CPoolString& text) {
                         return ::AddWordForms(lexicon, member, text, position);
                       });
}

int32_t CMTEngine::ReplaceWordForms(int32_t session, int32_t member, CWideString word,
                                    CLookupPosition position) {
  return FormIndexCall(session, word, &position,
                       [&](CDirectionLexicon& lexicon, const CPoolString& text) {
                         return ::ReplaceWordForms(lexicon, member, text, position);
                       });
}

int32_t CMTEngine::RemoveWordForms(int32_t session, int32_t member, CWideString word) {
  return FormIndexCall(session, word, nullptr,
                       [&](CDirectionLexicon& lexicon, const CPoolString& text) {
                         return ::RemoveWordForms(lexicon, member, text);
                       });
}

// --- Word browse and abbreviations ---

template <typename Result, typename Call>
Result CMTEngine::BrowseCall(int32_t index, Result empty, Call call) {
  CPairSession* session = GetSession(index);
  if (session == nullptr)
    return empty;
  if (session->m_binding.GetSourceLexicon() == nullptr) {
    session->m_status = 1;
    return empty;
  }
  RefreshPairSession(index);
  CDirectionLexicon* lexicon = DirectionOf(session->m_binding.GetSourceLexicon());
  if (lexicon == nullptr) {
    session->m_status = -1;
    return empty;
  }
  Result result = call(*lexicon);
  session->m_status = lexicon->GetError();
  lexicon->SetError(0);
  return result;
}

int32_t CMTEngine::IsKnownWord(int32_t session, CWideString word) {
  const CPoolString text = WideToPoolString(word);
  return BrowseCall(session, int32_t{0},
                    [&](CDirectionLexicon& lexicon) { return ::IsKnownWord(lexicon, text); });
}

CWideString CMTEngine::LocateWord(int32_t session, CWideString word) {
  const CPoolString text = WideToPoolString(word);
  return ToWide(BrowseCall(session, CPoolString(),
                           [&](CDirectionLexicon& lexicon) { return ::LocateWord(lexicon, text); }));
}

CWideString CMTEngine::GetNextWord(int32_t session, CWideString word) {
  const CPoolString text = WideToPoolString(word);
  return ToWide(BrowseCall(session, CPoolString(), [&](CDirectionLexicon& lexicon) {
    return ::GetNextWord(lexicon, text);
  }));
}

CWideString CMTEngine::GetPreviousWord(int32_t session, CWideString word) {
  const CPoolString text = WideToPoolString(word);
  return ToWide(BrowseCall(session, CPoolString(), [&](CDirectionLexicon& lexicon) {
    return ::GetPreviousWord(lexicon, text);
  }));
}

namespace {
const CStringSet& AbbreviationsOf(CDirectionLexicon& lexicon) {
  static const CStringSet empty(0);
  return lexicon.GetDictionaries() != nullptr ? lexicon.GetDictionaries()->GetAbbreviations()
                                              : empty;
}
}  // namespace

CPoolStringArray CMTEngine::GetAbbreviations(int32_t session) {
  return BrowseCall(session, CPoolStringArray(), [&](CDirectionLexicon& lexicon) {
    return ListAbbreviations(AbbreviationsOf(lexicon));
  });
}

CWideString CMTEngine::GetFirstAbbreviation(int32_t session) {
  return ToWide(BrowseCall(session, CPoolString(), [&](CDirectionLexicon& lexicon) {
    return FirstAbbreviation(AbbreviationsOf(lexicon));
  }));
}

CWideString CMTEngine::GetNextAbbreviation(int32_t session, CWideString abbreviation) {
  const CPoolString text = WideToPoolString(abbreviation);
  return ToWide(BrowseCall(session, CPoolString(), [&](CDirectionLexicon& lexicon) {
    return NextAbbreviation(AbbreviationsOf(lexicon), text);
  }));
}

// --- Language definitions ---

int32_t CMTEngine::GetLanguageDefinition(int32_t index) {
  CPairSession* session = GetSession(index);
  if (session == nullptr || session->m_binding.GetSourceLexicon() == nullptr)
    return -1;
  const int32_t sourceLanguage = session->m_binding.GetSourceLexicon()->GetLanguage();
  const int32_t language = LanguageIdToLangId(sourceLanguage);
  for (uint32_t i = 0; i < m_definitions.GetCount(); ++i) {
    const SDefinition& entry = m_definitions.At(i);
    if (entry.language == language && entry.interfaceLanguage == session->m_interfaceLanguage)
      return static_cast<int32_t>(i);
  }
  SDefinition entry;
  entry.language = language;
  entry.interfaceLanguage = session->m_interfaceLanguage;
  entry.definition = NewObject<CLanguageDefinition>(language, session->m_interfaceLanguage,
                                                    GetLanguageName(sourceLanguage) + ".idf");
  if (entry.definition != nullptr && entry.definition->GetError() != 0) {
    DeleteObject(entry.definition);
    entry.definition = nullptr;
  }
  if (!m_definitions.Append(entry)) {
    m_definitions.ClearError();
    DeleteObject(entry.definition);
    return -1;
  }
  return static_cast<int32_t>(m_definitions.GetCount()) - 1;
}

CLanguageDefinition* CMTEngine::DefinitionOf(int32_t session) {
  const int32_t index = GetLanguageDefinition(session);
  if (index < 0)
    return nullptr;
  return m_definitions.At(static_cast<uint32_t>(index)).definition;
}

int32_t CMTEngine::CountInflections(int32_t session, int32_t partOfSpeech) {
  CLanguageDefinition* definition = DefinitionOf(session);
  return definition != nullptr ? definition->CountInflections(partOfSpeech) : 0;
}

CWideString CMTEngine::GetInflectionName(int32_t session, int32_t partOfSpeech, int32_t n) {
  CLanguageDefinition* definition = DefinitionOf(session);
  return definition != nullptr ? ToWide(definition->GetInflectionName(partOfSpeech, n))
                               : CWideString();
}

int32_t CMTEngine::CountForms(int32_t session, int32_t partOfSpeech, int32_t inflection) {
  CLanguageDefinition* definition = DefinitionOf(session);
  return definition != nullptr ? definition->CountForms(partOfSpeech, inflection) : 0;
}

CWideString CMTEngine::GetFormName(int32_t session, int32_t partOfSpeech, int32_t inflection,
                                   int32_t n) {
  CLanguageDefinition* definition = DefinitionOf(session);
  return definition != nullptr ? ToWide(definition->GetFormName(partOfSpeech, inflection, n))
                               : CWideString();
}

void CMTEngine::GetFormAttributes(int32_t session, CWordRef& word, int32_t partOfSpeech,
                                  int32_t inflection, int32_t form) {
  CLanguageDefinition* definition = DefinitionOf(session);
  if (definition != nullptr)
    definition->GetFormAttributes(word, partOfSpeech, inflection, form);
}
