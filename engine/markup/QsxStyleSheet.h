// The style sheet of a markup document: numbered style entries, each a set
// of format codes with a name, a kind and the number of the style it is
// based on; the resolution of a style through its based-on chain; and the
// making of numbered styles for given formatting.
//
// Text form of an entry: '<de0' with the parameters n number, n based-on
// number, n kind, s name, l primary, '>', then the entry's own codes, then
// '<df0>'.
//
// A style based on its own number has no base. Style numbers are looked up
// from the front, so of two entries with one number the first counts. A
// new sheet gives its first numbered style 1024.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/PoolString.h"
#include "engine/markup/QsxCodeSet.h"

inline constexpr uint16_t kQsxNoKind = 65535;     // pending: waits for no base
inline constexpr uint16_t kQsxNoStyle = 65535;    // FindIndex: no entry
inline constexpr uint16_t kQsxFirstStyle = 1024;  // first number of a new sheet

class CQsxStyleEntryBody : public CEngineObject {
public:
  CQsxStyleEntryBody() = default;
  CQsxStyleEntryBody(const CQsxStyleEntryBody&) = delete;
  CQsxStyleEntryBody& operator=(const CQsxStyleEntryBody&) = delete;

  uint16_t m_refCount = 0;
  uint16_t m_number = 0;
  CQsxCodeSet m_codes;
  CPoolString m_name;
  uint16_t m_basedOn = 0;
  uint16_t m_kind = 0;
  bool m_primary = false;
};

// A copy-on-write handle over a shared entry body.
class CQsxStyleEntry {
public:
  CQsxStyleEntry() = default;
  CQsxStyleEntry(const CQsxStyleEntry& other);
  CQsxStyleEntry& operator=(const CQsxStyleEntry& other);
  ~CQsxStyleEntry() { Release(); }
  void Release();

  // 0, empty or false for an empty entry.
  bool IsEmpty() const { return m_body == nullptr; }
  uint16_t GetNumber() const { return m_body != nullptr ? m_body->m_number : 0; }
  CQsxCodeSet GetCodes() const { return m_body != nullptr ? m_body->m_codes : CQsxCodeSet(); }
  CPoolString GetName() const { return m_body != nullptr ? m_body->m_name : CPoolString(); }
  uint16_t GetBasedOn() const { return m_body != nullptr ? m_body->m_basedOn : 0; }
  uint16_t GetKind() const { return m_body != nullptr ? m_body->m_kind : 0; }
  bool IsPrimary() const { return m_body != nullptr && m_body->m_primary; }

  // A body of this handle's own before a change; false when memory fails.
  bool PrepareBody();
  // A body of its own holding exactly these values (the codes shared).
  void Set(uint16_t number, uint16_t kind, uint16_t basedOn, const CPoolString& name,
           const CQsxCodeSet& codes, bool primary);
  void SetBasedOn(uint16_t basedOn);
  CPoolString ToText() const;

  int32_t GetError() const { return 0; }

private:
  CQsxStyleEntryBody* m_body = nullptr;
};

class CQsxStyleSheet {
public:
  CQsxStyleSheet() = default;
  CQsxStyleSheet(const CQsxStyleSheet&) = delete;
  CQsxStyleSheet& operator=(const CQsxStyleSheet&) = delete;
  ~CQsxStyleSheet() {
    FreeArrays();
    FreeCache();
  }

  // Frees the arrays; the next style number is 1024 again. The error word
  // stays.
  void Clear();
  uint16_t GetCount() const { return m_count; }
  uint16_t GetNextStyleNumber() const { return m_nextNumber; }
  // An empty entry outside 0..count - 1 or after an error.
  CQsxStyleEntry GetEntryAt(int16_t position) const;
  // The position of the first entry with the number, or 65535.
  uint16_t FindIndex(uint16_t number) const;

  // 0, empty text or empty set when no entry has the number.
  CQsxCodeSet GetStyleCodes(uint16_t number) const;
  CPoolString GetStyleName(uint16_t number) const;
  uint16_t GetBasedOn(uint16_t number) const;
  uint16_t GetStyleKind(uint16_t number) const;
  // The own codes of the first entry of that exact name, or an empty set.
  CQsxCodeSet FindCodesByName(const CPoolString& name) const;

  // The style's codes with those of its based-on chain: with merge mode off
  // the nearest style's codes first, each base adding the keys still
  // missing; with it on the farthest base's codes first, nearer styles'
  // codes replacing them or joining at the end. The first result is kept
  // for the style and answered by every later call in either mode. A chain
  // that comes back to a style already visited ends there.
  CQsxCodeSet ResolveStyle(uint16_t number, bool mergeMode);

  // Appends an entry (error 501 and nothing added when the arrays cannot
  // grow). The next style number is not changed.
  void AppendEntry(const CPoolString& name, uint16_t kind, uint16_t number, uint16_t basedOn,
                   const CQsxCodeSet& codes, bool primary);
  // Reads an entry's text form, already read as a code set. False when the
  // first code is not '<de...>' or the entry could not be added.
  bool AddFromCodes(const CQsxCodeSet& codes);
  // A primary style of kind K under the next style number, based on itself;
  // styles waiting for a base of kind K take it.
  void DefineBaseStyle(const CPoolString& name, uint16_t kind, const CQsxCodeSet& codes);
  // A primary style of kind K based on the first primary style of kind B;
  // without one it waits for it, based on itself until then.
  void DefineStyle(const CPoolString& name, uint16_t kind, uint16_t baseKind,
                   const CQsxCodeSet& codes);
  // The number of a style of kind K that resolves exactly to the codes; or a
  // new automatic style holding what differs from the kind's last primary
  // style. 0 while the error word is set.
  uint16_t FindOrAddStyle(const CPoolString& name, uint16_t kind, const CQsxCodeSet& codes);

  int32_t GetError() const { return m_error; }
  void ClearError() { m_error = 0; }

private:
  // Capacity for size entries (size + 5, or half again as many as held,
  // when growing); on failure the sheet
  // is cleared with error 501.
  void Grow(uint32_t size);
  void FreeArrays();
  // Waiting entries of kind K take the base number.
  void GiveBaseToWaiting(uint16_t kind, uint16_t number);

  // The look-up of style numbers: with more than a few entries, a table of
  // the first position of every number, built on demand.
  void IndexNumber(uint16_t number, uint16_t position);
  // The chains' resolutions with merge mode off, kept for every entry
  // walked, until an entry is added or a base changes (a new generation):
  // since with merge mode off a base adds only the keys still missing, a
  // style's chain resolves to its own codes with its base's chain added.
  bool EnsureCache();
  void FreeCache();
  void NewGeneration() { ++m_generation; }
  // A new mark for the entries one walk visits.
  uint32_t NewVisit();
  CQsxCodeSet ResolveChain(uint16_t index);
  CQsxCodeSet ResolveMerged(uint16_t index);
  // The walk without the cache (memory refused): it ends when it comes
  // back to the style asked for or has made as many steps as there are
  // entries.
  CQsxCodeSet ResolveUncached(uint16_t index, bool mergeMode);

  int32_t m_error = 0;
  CQsxStyleEntry* m_entries = nullptr;
  CQsxCodeSet* m_resolved = nullptr;
  uint16_t* m_pending = nullptr;
  uint16_t m_capacity = 0;
  uint16_t m_count = 0;
  uint16_t m_nextNumber = kQsxFirstStyle;

  mutable uint16_t* m_numberIndex = nullptr;
  mutable uint32_t m_indexSlots = 0;
  CQsxCodeSet* m_chains = nullptr;
  uint32_t* m_chainGenerations = nullptr;
  uint32_t* m_visits = nullptr;
  uint16_t* m_path = nullptr;
  uint16_t m_cacheCapacity = 0;
  uint32_t m_generation = 1;
  uint32_t m_visit = 0;
};
