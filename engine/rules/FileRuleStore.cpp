#include "engine/rules/FileRuleStore.h"

#include "engine/base/Errors.h"
#include "engine/base/FileSystem.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/rules/ProcedureCompiler.h"
#include "engine/rules/RuleErrors.h"

// The operations of the ruleset names, the rules, compiling and images. The
// keyed lists and fresh keys are in FileRuleStoreLists.cpp.

CFileRuleStore::CFileRuleStore(const CPoolString& setName, int32_t sourceLanguage,
                               int32_t targetLanguage)
    : CRuleStore(sourceLanguage, targetLanguage) {
  m_fields.Append(CHeaderField(kHeaderVersion, "version", kRuleFileVersion, 0));
  m_fields.Append(CHeaderField(kHeaderModifiable, "modifiable", CPoolString(), 0));
  if (m_fields.GetError() != 0) {
    m_error = kerr::kOutOfMemory;
    return;
  }
  m_bareName = setName;
  m_setName = setName;
  FileResolvePath(kAreaData, m_setName);
  m_directionWord = sourceLanguage == kLanguageEnglish ? "engspa" : "spaeng";
  FileResolvePath(kAreaData, m_directionWord);

  m_names = NewObject<CIsamRecordFile>(m_directionWord + ".RUL", m_setName + ".RGD",
                                       m_setName + ".RGI", &m_nameRecord, m_fields);
  if (m_names == nullptr) {
    m_error = kerr::kOutOfMemory;
    return;
  }
  if (Take(m_names) != 0)
    return;
  m_generation = 0;
  // The other members live only in the superfile: a names file standing
  // alone leaves the store without them, and not open.
  if (m_names->GetSuperfileNumber() >= 0)
    OpenMembers();
}

CFileRuleStore::~CFileRuleStore() {
  DeleteObject(m_names);
  DeleteMembers();
}

void CFileRuleStore::DeleteMembers() {
  DeleteObject(m_lists);
  DeleteObject(m_sources);
  DeleteObject(m_images);
  m_lists = nullptr;
  m_sources = nullptr;
  m_images = nullptr;
}

CPoolString CFileRuleStore::MemberName(const char* extension) const {
  return m_directionWord + ".RUL!" + m_bareName + extension;
}

void CFileRuleStore::OpenMembers() {
  const int32_t superfile = m_names->GetSuperfileNumber();
  m_sources = NewObject<CIsamRecordFile>(superfile, MemberName(".RSD"), MemberName(".RSI"),
                                         &m_sourceRecord, EmptyHeaderFieldList());
  m_images = NewObject<CIsamRecordFile>(superfile, MemberName(".RBD"), MemberName(".RBI"),
                                        &m_imageRecord, EmptyHeaderFieldList());
  m_lists = NewObject<CIsamRecordFile>(superfile, MemberName(".RKD"), MemberName(".RKI"),
                                       &m_listRecord, EmptyHeaderFieldList());
  if (m_sources == nullptr || m_images == nullptr || m_lists == nullptr) {
    m_error = kerr::kOutOfMemory;
    return;
  }
  for (CIsamRecordFile* member : {m_sources, m_images, m_lists})
    if (Take(member) != 0)
      return;
}

bool CFileRuleStore::CreateSet() {
  if (m_names == nullptr) {
    m_names = NewObject<CIsamRecordFile>(&m_nameRecord, m_fields);
    if (m_names == nullptr) {
      Fail(kerr::kOutOfMemory);
      return false;
    }
  }
  DeleteMembers();
  m_names->ClearError();
  if (!m_names->Create(m_directionWord + ".RUL", m_setName + ".RGD", m_setName + ".RGI", 0)) {
    if (Take(m_names) == 0)
      Fail(kerr::kRuleStoreNotOpen);
    return false;
  }
  return CreateMissingMembers();
}

bool CFileRuleStore::CreateMissingMembers() {
  struct SMember {
    CIsamRecordFile** file;
    CRuleRecord* record;
    const char* data;
    const char* index;
  };
  const SMember members[] = {{&m_sources, &m_sourceRecord, ".RSD", ".RSI"},
                             {&m_images, &m_imageRecord, ".RBD", ".RBI"},
                             {&m_lists, &m_listRecord, ".RKD", ".RKI"}};
  for (const SMember& member : members) {
    if (*member.file != nullptr && (*member.file)->IsOpen())
      continue;
    // A member that exists but did not open is not made again: its
    // creation fails, and nothing of it is lost.
    DeleteObject(*member.file);
    *member.file = NewObject<CIsamRecordFile>(member.record, EmptyHeaderFieldList());
    if (*member.file == nullptr) {
      Fail(kerr::kOutOfMemory);
      return false;
    }
    if (!(*member.file)
             ->CreateMember(m_names->GetSuperfileNumber(), MemberName(member.data),
                            MemberName(member.index), 0)) {
      if (Take(*member.file) == 0)
        Fail(kerr::kRuleStoreNotOpen);
      return false;
    }
  }
  return true;
}

bool CFileRuleStore::IsOpen() {
  for (CIsamRecordFile* file : {m_names, m_sources, m_images, m_lists})
    if (file == nullptr || !file->IsOpen())
      return false;
  return true;
}

bool CFileRuleStore::IsModifiable() {
  return m_names == nullptr ||
         m_names->GetHeaderField(kHeaderModifiable).Compare("0") != kCompareEqual;
}

// ---- Access and the error word ----

void CFileRuleStore::Fail(int32_t code) {
  if (m_error == 0)
    m_error = code;
}

int32_t CFileRuleStore::Take(CRecordFile* file) {
  const int32_t code = file->GetError();
  file->ClearError();
  if (code != 0)
    Fail(code);
  return code;
}

bool CFileRuleStore::Begin(CRecordFile* file) {
  // A missing or closed file would answer every look-up "not found", which
  // would read as an empty store rather than as one that failed.
  if (file == nullptr || !file->IsOpen()) {
    Fail(kerr::kRuleStoreNotOpen);
    return false;
  }
  if (!file->BeginUpdate()) {
    if (Take(file) == 0)
      Fail(kerr::kRuleStoreNotOpen);
    return false;
  }
  return true;
}

void CFileRuleStore::ClearMiss() {
  if (m_error == krf::kNoKeyToMoveTo || m_error == krf::kKeyAbsent)
    m_error = 0;
}

bool CFileRuleStore::MayChange() {
  if (IsModifiable())
    return true;
  Fail(kerr::kRuleSetReadOnly);
  return false;
}

bool CFileRuleStore::FindKey(CRecordFile* file, const CPoolString& key) {
  file->Find(key);
  return Take(file) == 0;
}

bool CFileRuleStore::FindExact(CRecordFile* file, const CPoolString& key, bool& differs) {
  differs = false;
  if (!FindKey(file, key))
    return false;
  // A key is its first 40 characters: what follows names nothing.
  CPoolString cut = key;
  if (cut.GetLength() > kRecordKeyLength)
    key.Mid(cut, 0, kRecordKeyLength);
  differs = file->GetCurrentKey().Compare(cut, kCompareExact) != kCompareEqual;
  return !differs;
}

bool CFileRuleStore::ReadCurrent(CRecordFile* file) {
  file->ReadRecord();
  return Take(file) == 0;
}

bool CFileRuleStore::StepAfter(CRecordFile* file, const CPoolString& after) {
  file->Seek(after);
  if (Take(file) != 0)
    return false;
  if (CompareRuleKeys(file->GetCurrentKey(), after) <= 0) {
    file->Next();
    return Take(file) == 0;
  }
  return true;
}

bool CFileRuleStore::ReadRule(const CPoolString& ruleKey, bool& differs) {
  differs = false;
  CAccess access(m_sources, Begin(m_sources));
  return access && FindExact(m_sources, ruleKey, differs) && ReadCurrent(m_sources);
}

bool CFileRuleStore::LookUpRule(const CPoolString& ruleKey) {
  bool differs = false;
  if (ReadRule(ruleKey, differs))
    return true;
  // A key that differs from the one found is not found.
  if (differs)
    Fail(krf::kKeyAbsent);
  return false;
}

// ---- Ruleset names ----

int32_t CFileRuleStore::AddRulesetName(const CPoolString& name, const CPoolString& text) {
  m_error = 0;
  if (!MayChange())
    return m_error;
  if (m_names == nullptr || !m_names->IsOpen()) {
    if (!CreateSet())
      return m_error;
  } else if (m_names->GetSuperfileNumber() >= 0 && !IsOpen() && !CreateMissingMembers()) {
    // A set whose creation stopped after its names file is completed.
    return m_error;
  }
  CAccess access(m_names, Begin(m_names));
  if (!access)
    return m_error;
  m_nameRecord.SetKey(name);
  m_nameRecord.SetText(text);
  ++m_generation;
  m_names->StoreRecord();
  Take(m_names);
  return m_error;
}

int32_t CFileRuleStore::DeleteRuleset(const CPoolString& name) {
  m_error = 0;
  if (!MayChange())
    return m_error;
  {
    CAccess access(m_sources, Begin(m_sources));
    if (!access)
      return m_error;
    // Each deletion moves the file; the scan goes on behind the key deleted.
    m_sources->Seek(" ");
    bool more = Take(m_sources) == 0;
    while (more && ReadCurrent(m_sources)) {
      const CPoolString key = m_sources->GetCurrentKey();
      if (m_sourceRecord.GetRulesetName().Compare(name, kCompareExact) == kCompareEqual) {
        const int32_t code = DeleteRule(key);
        if (code != 0)
          return code;
      }
      more = StepAfter(m_sources, key);
    }
    ClearMiss();
    if (m_error != 0)
      return m_error;
  }
  DeleteKeyed(m_names, m_nameRecord, name);
  return m_error;
}

CPoolString CFileRuleStore::FirstRulesetName() {
  m_error = 0;
  CAccess access(m_names, Begin(m_names));
  if (!access)
    return CPoolString();
  m_names->Seek(" ");
  if (Take(m_names) != 0) {
    ClearMiss();
    return CPoolString();
  }
  return m_names->GetCurrentKey();
}

CPoolString CFileRuleStore::NextRulesetName(const CPoolString& after) {
  m_error = 0;
  CAccess access(m_names, Begin(m_names));
  if (!access)
    return CPoolString();
  if (!StepAfter(m_names, after)) {
    ClearMiss();
    return CPoolString();
  }
  return m_names->GetCurrentKey();
}

CPoolString CFileRuleStore::GetRulesetText(const CPoolString& name) {
  m_error = 0;
  CAccess access(m_names, Begin(m_names));
  if (access && FindKey(m_names, name) && ReadCurrent(m_names))
    return m_nameRecord.GetText();
  return CPoolString();
}

bool CFileRuleStore::HasRulesetName(const CPoolString& name) {
  m_error = 0;
  return HasKey(m_names, name);
}

// ---- Rules ----

bool CFileRuleStore::HasRule(const CPoolString& ruleKey) {
  m_error = 0;
  return HasKey(m_sources, ruleKey);
}

CPoolString CFileRuleStore::GetRuleSource(const CPoolString& ruleKey) {
  m_error = 0;
  if (!LookUpRule(ruleKey))
    return CPoolString();
  return m_sourceRecord.GetText();
}

CPoolString CFileRuleStore::GetRuleRulesetName(const CPoolString& ruleKey) {
  m_error = 0;
  if (!LookUpRule(ruleKey))
    return CPoolString();
  return m_sourceRecord.GetText().IsEmpty() ? CPoolString() : m_sourceRecord.GetRulesetName();
}

int32_t CFileRuleStore::GetRuleKind(const CPoolString& ruleKey) {
  m_error = 0;
  if (!LookUpRule(ruleKey))
    return kerr::kNoRuleKind;
  return m_sourceRecord.GetKind() >= 0 ? m_sourceRecord.GetKind() : kerr::kNoRuleKind;
}

int32_t CFileRuleStore::SetRule(const CPoolString& ruleKey, const CPoolString* text,
                                const int32_t* kind) {
  m_error = 0;
  if (!MayChange())
    return m_error;
  {
    CAccess access(m_sources, Begin(m_sources));
    if (!access)
      return m_error;
    bool differs = false;
    if (!FindExact(m_sources, ruleKey, differs))
      return differs ? kerr::kRuleKeyDiffers : m_error;
    if (!ReadCurrent(m_sources))
      return m_error;
    if (text != nullptr)
      m_sourceRecord.SetText(*text);
    if (kind != nullptr)
      m_sourceRecord.SetKind(*kind);
    ++m_generation;
    m_sources->StoreRecord();
    // A rewrite that failed left the old source, and its image still fits it.
    if (Take(m_sources) != 0 || text == nullptr)
      return m_error;
    // The editor keeps the rewritten record locked.
    if (FindKey(m_sources, ruleKey)) {
      m_sources->LockRecord();
      Take(m_sources);
    }
  }
  DropImage(ruleKey);
  return m_error;
}

int32_t CFileRuleStore::SetRuleSource(const CPoolString& ruleKey, const CPoolString& text) {
  return SetRule(ruleKey, &text, nullptr);
}

int32_t CFileRuleStore::SetRuleKind(const CPoolString& ruleKey, int32_t kind) {
  return SetRule(ruleKey, nullptr, &kind);
}

int32_t CFileRuleStore::SetRuleSourceAndKind(const CPoolString&, const CPoolString& ruleKey,
                                             const CPoolString& text, int32_t kind) {
  return SetRule(ruleKey, &text, &kind);
}

void CFileRuleStore::Lock(const CPoolString& ruleKey) {
  CAccess access(m_sources, Begin(m_sources));
  if (access && FindKey(m_sources, ruleKey)) {
    m_sources->LockRecord();
    Take(m_sources);
  }
}

int32_t CFileRuleStore::LockRule(const CPoolString& ruleKey) {
  m_error = 0;
  Lock(ruleKey);
  return m_error;
}

int32_t CFileRuleStore::UnlockRule(const CPoolString& ruleKey) {
  m_error = 0;
  CAccess access(m_sources, Begin(m_sources));
  if (access && FindKey(m_sources, ruleKey)) {
    m_sources->UnlockRecord();
    Take(m_sources);
  }
  return m_error;
}

CPoolString CFileRuleStore::ScanRules(const CPoolString& name, bool more) {
  while (more && ReadCurrent(m_sources)) {
    if (name.IsEmpty() ||
        m_sourceRecord.GetRulesetName().Compare(name, kCompareExact) == kCompareEqual)
      return m_sources->GetCurrentKey();
    m_sources->Next();
    more = Take(m_sources) == 0;
  }
  ClearMiss();
  return CPoolString();
}

CPoolString CFileRuleStore::FindFirstRule(const CPoolString& name) {
  m_error = 0;
  m_sourceRecord.Clear();
  CAccess access(m_sources, Begin(m_sources));
  if (!access)
    return CPoolString();
  m_sources->Seek(" ");
  return ScanRules(name, Take(m_sources) == 0);
}

CPoolString CFileRuleStore::FindNextRule(const CPoolString& name, const CPoolString& after) {
  m_error = 0;
  CAccess access(m_sources, Begin(m_sources));
  if (!access)
    return CPoolString();
  // The scan goes on at the first key greater than after, also when after
  // itself is gone (deleted, or a key of another store of a composite).
  return ScanRules(name, StepAfter(m_sources, after));
}

void CFileRuleStore::DropImage(const CPoolString& ruleKey) {
  const int32_t kept = m_error;
  const int32_t code = DeleteImage(ruleKey);
  m_error = kept;
  if (code != 0 && code != krf::kKeyAbsent)
    Fail(code);
}

int32_t CFileRuleStore::StoreRule(const CPoolString& name, const CPoolString& ruleKey,
                                  const CPoolString& text, int32_t kind, bool lock) {
  m_error = 0;
  if (!MayChange())
    return m_error;
  {
    CAccess access(m_sources, Begin(m_sources));
    if (!access)
      return m_error;
    m_sourceRecord.SetKey(ruleKey);
    m_sourceRecord.SetText(text);
    m_sourceRecord.SetRulesetName(name);
    m_sourceRecord.SetKind(kind);
    ++m_generation;
    m_sources->StoreRecord();
    // A rule that was not stored keeps its old source and that source's
    // image.
    if (Take(m_sources) != 0)
      return m_error;
    if (lock)
      Lock(ruleKey);
  }
  DropImage(ruleKey);
  return m_error;
}

int32_t CFileRuleStore::AddRule(const CPoolString& name, const CPoolString& ruleKey,
                                const CPoolString& text, int32_t kind) {
  return StoreRule(name, ruleKey, text, kind, false);
}

int32_t CFileRuleStore::AddRuleLocked(const CPoolString& name, const CPoolString& ruleKey,
                                      const CPoolString& text, int32_t kind) {
  return StoreRule(name, ruleKey, text, kind, true);
}

int32_t CFileRuleStore::DeleteRule(const CPoolString& ruleKey) {
  m_error = 0;
  if (!MayChange())
    return m_error;
  int32_t code = RemoveRuleFromLists(ruleKey);
  if (code != 0)
    return code;
  code = DeleteImage(ruleKey);
  if (code != 0 && code != krf::kKeyAbsent)
    return code;
  m_error = 0;
  DeleteKeyed(m_sources, m_sourceRecord, ruleKey);
  return m_error;
}

// ---- Compiling and images ----

int32_t CFileRuleStore::Compile(const CPoolString& ruleKey, const CPoolString& text, int32_t kind,
                                const CPoolString& rulesetName, bool listing) {
  const CBlockDyn image =
      CompileProcedureText(text, kind, listing, m_compileMessage, m_compileLine);
  if (!m_compileMessage.IsEmpty())
    return kerr::kCompileRefused;
  if (!StoreImage(ruleKey, image, rulesetName, kind, listing ? kImageCodeListing : kImageCodePlain))
    return m_error;
  return 0;
}

int32_t CFileRuleStore::CompileRule(const CPoolString& ruleKey, bool listing) {
  m_error = 0;
  if (!MayChange())
    return m_error;
  if (!LookUpRule(ruleKey))
    return TakeError();
  const CPoolString text = m_sourceRecord.GetText();
  const CPoolString name = m_sourceRecord.GetRulesetName();
  return Compile(ruleKey, text, m_sourceRecord.GetKind(), name, listing);
}

int32_t CFileRuleStore::CompileRuleText(const CPoolString& ruleKey, const CPoolString& text,
                                        bool listing) {
  m_error = 0;
  if (!MayChange())
    return m_error;
  const CPoolString name = m_sourceRecord.GetRulesetName();
  return Compile(ruleKey, text, m_sourceRecord.GetKind(), name, listing);
}

bool CFileRuleStore::StoreImage(const CPoolString& ruleKey, const CBlockDyn& image,
                                const CPoolString& rulesetName, int32_t kind, int32_t code) {
  m_error = 0;
  CAccess access(m_images, Begin(m_images));
  if (!access)
    return false;
  m_imageRecord.SetKey(ruleKey);
  m_imageRecord.SetImage(image);
  m_imageRecord.SetRulesetName(rulesetName);
  m_imageRecord.SetKind(kind);
  m_imageRecord.SetCompileCode(code);
  ++m_generation;
  m_images->StoreRecord();
  return Take(m_images) == 0;
}

CBlockDyn CFileRuleStore::GetImage(const CPoolString& ruleKey) {
  m_error = 0;
  CAccess access(m_images, Begin(m_images));
  if (!access)
    return CBlockDyn();
  bool differs = false;
  if (!FindExact(m_images, ruleKey, differs) || !ReadCurrent(m_images)) {
    if (differs)
      Fail(krf::kKeyAbsent);
    return CBlockDyn();
  }
  return m_imageRecord.GetImage();
}

int32_t CFileRuleStore::GetImageCode(const CPoolString& ruleKey) {
  m_error = 0;
  CAccess access(m_images, Begin(m_images));
  if (!access)
    return kImageCodeUnusable;
  bool differs = false;
  if (!FindExact(m_images, ruleKey, differs)) {
    if (differs || m_error == krf::kKeyAbsent) {
      m_error = 0;
      return kImageCodeNone;
    }
    return kImageCodeUnusable;
  }
  if (!ReadCurrent(m_images))
    return kImageCodeUnusable;
  return m_imageRecord.GetCompileCode();
}

int32_t CFileRuleStore::DeleteImage(const CPoolString& ruleKey) {
  m_error = 0;
  if (!MayChange())
    return m_error;
  DeleteKeyed(m_images, m_imageRecord, ruleKey);
  return m_error;
}

bool CFileRuleStore::HasKey(CRecordFile* file, const CPoolString& key) {
  CAccess access(file, Begin(file));
  if (access && FindKey(file, key))
    return true;
  if (m_error == krf::kKeyAbsent)
    m_error = 0;
  return false;
}

void CFileRuleStore::DeleteKeyed(CRecordFile* file, CRuleFileRecord& record,
                                 const CPoolString& key) {
  CAccess access(file, Begin(file));
  if (access && FindKey(file, key)) {
    ++m_generation;
    record.SetKey(key);
    file->DeleteRecord();
    Take(file);
  }
}

bool CFileRuleStore::AllRulesCompiled() {
  m_error = 0;
  CAccess access(m_sources, Begin(m_sources));
  if (!access)
    return false;
  m_sources->Seek(" ");
  bool more = Take(m_sources) == 0;
  while (more && ReadCurrent(m_sources)) {
    const int32_t code = GetImageCode(m_sources->GetCurrentKey());
    if (code == kImageCodeNone || code == kImageCodeUnusable)
      return false;
    m_sources->Next();
    more = Take(m_sources) == 0;
  }
  ClearMiss();
  return m_error == 0;
}
