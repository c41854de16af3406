// Copy-on-write handles of entry lists.
//
// The look-up hands one list to the word, its readings and the rules, and
// each holder may change its own view: a handle holds a counted reference
// to a list, forwards every list operation by name, and detaches (clones)
// the list before the changing ones. Without list, a forwarding operation
// does nothing and answers the list interface's default (0, empty text,
// 999 for the languages, the library's empty entry for GetEntry). An
// operation that takes another handle treats a handle without list as an
// empty list. The kinds differ only in the list they create.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/model/EntryList.h"
#include "engine/model/KeyedEntryList.h"

class CLexEntryRef : public CEngineObject {
public:
  CLexEntryRef() = default;
  CLexEntryRef(const CLexEntryRef& other);  // shares the list, copies the error word
  CLexEntryRef& operator=(const CLexEntryRef& other);

  // The handle's own operations, in the order of the interface.
  virtual ~CLexEntryRef();
  // A new handle of the same kind (NewObject; release with DeleteObject)
  // sharing the list; null when memory fails.
  virtual CLexEntryRef* CloneHandle() const = 0;
  virtual bool IsEmpty() const;
  // Stores a new list of the kind (count 1), or none when memory fails.
  virtual void CreateList() = 0;
  virtual void Release();
  virtual void Detach();

  // The list itself, or null.
  CLexEntryList* GetList() const { return m_list; }
  // Releases the own list and holds `list` (made with NewObject; its count
  // becomes 1), or none when it is null.
  void AdoptList(CLexEntryList* list);

  // The list operations (EntryListOps.def). Those that change the list
  // detach first.
#define ENTRY_LIST_OTHER CLexEntryRef
#define ENTRY_LIST_OP(result, Name, params, args, kind, fallback) \
  virtual result Name params ENTRY_LIST_CONST(kind);
#define ENTRY_LIST_OP_REQUIRED(result, Name, params, args, kind) \
  virtual result Name params ENTRY_LIST_CONST(kind);
#include "engine/model/EntryListOps.def"

  int32_t GetError() const { return m_error; }
  void SetError(int32_t error) { m_error = error; }
  void ClearError() { m_error = 0; }

protected:
  int32_t m_error = 0;
  // The held list, or the empty list that answers every default.
  const CLexEntryList& Read() const;
  // Detaches; the held list, or the empty list when the detach made none.
  CLexEntryList& Write();

  CLexEntryList* m_list = nullptr;
};

// Creates a CEntryList.
class CEntryListRef : public CLexEntryRef {
public:
  CEntryListRef() = default;
  CEntryListRef(int32_t sourceLanguage, int32_t targetLanguage);
  CEntryListRef(const CEntryListRef& other) = default;
  CEntryListRef& operator=(const CEntryListRef& other) = default;
  ~CEntryListRef() override;
  CLexEntryRef* CloneHandle() const override;
  void CreateList() override;
};

// Creates a CDictEntryList: the handle the dictionaries fill.
class CTranslationRef : public CLexEntryRef {
public:
  CTranslationRef() = default;
  // The dictionaries pass 1 as creation value; it selects nothing more.
  CTranslationRef(int32_t creationValue, int32_t sourceLanguage, int32_t targetLanguage);
  CTranslationRef(const CTranslationRef& other) = default;
  CTranslationRef& operator=(const CTranslationRef& other) = default;
  ~CTranslationRef() override;
  CLexEntryRef* CloneHandle() const override;
  void CreateList() override;
};

// Creates a CKeyedEntryList.
class CKeyedEntryListRef : public CLexEntryRef {
public:
  CKeyedEntryListRef() = default;
  CKeyedEntryListRef(const CKeyedEntryListRef& other) = default;
  CKeyedEntryListRef& operator=(const CKeyedEntryListRef& other) = default;
  ~CKeyedEntryListRef() override;
  CLexEntryRef* CloneHandle() const override;
  void CreateList() override;
};

// Creates a CWordEntryList.
class CWordEntryListRef : public CLexEntryRef {
public:
  CWordEntryListRef() = default;
  CWordEntryListRef(int32_t sourceLanguage, int32_t targetLanguage);
  CWordEntryListRef(const CWordEntryListRef& other) = default;
  CWordEntryListRef& operator=(const CWordEntryListRef& other) = default;
  ~CWordEntryListRef() override;
  CLexEntryRef* CloneHandle() const override;
  void CreateList() override;

  // Whether the list has a position record; does not detach.
  virtual bool HasPositions() const;
};
