// The user-language direction list: the engine's translation directions,
// filtered by source and target language and by the engine's version, with
// their texts in the user's language (the system's default language at
// construction). The list is built on the first query after a change and
// holds at most 30 directions; a list that comes out empty is built again
// on the next query.
//
// Language ids are primary language ids: every id given is reduced to its
// low 10 bits. An index at or past the listed count answers -1 and empty
// texts.
#pragma once

#include <cstdint>

#include "engine/base/EngineAlloc.h"
#include "engine/base/WideString.h"

class CEngineIdentityBase;
class CMTEngine;

// The sixteen operations, in slot order.
class CUserLanguageBase : public CEngineObject {
public:
  virtual void Release() = 0;
  virtual int32_t SetUserLanguage(int32_t langId) = 0;
  virtual int32_t SetSourceFilter(int32_t langId) = 0;
  virtual int32_t SetTargetFilter(int32_t langId) = 0;
  virtual void SetMinimumVersion(int32_t version) = 0;
  virtual void ResetFilters() = 0;
  virtual bool HasDirections() = 0;
  virtual CWideString GetEngineName() = 0;
  virtual CWideString GetVersionText() = 0;
  virtual CWideString GetLegalNotice() = 0;
  virtual int32_t GetVersionNumber() = 0;
  virtual int32_t GetDirectionCount() = 0;
  virtual CMTEngine* GetEngine() = 0;
  virtual int32_t GetDirectionSource(int32_t index) = 0;
  virtual int32_t GetDirectionTarget(int32_t index) = 0;
  virtual CWideString GetDirectionTitle(int32_t index) = 0;
  virtual ~CUserLanguageBase() = default;
};

inline constexpr int32_t kMaxListedDirections = 30;

class CUserLanguage : public CUserLanguageBase {
public:
  // User language from the system, filters reset, empty list.
  explicit CUserLanguage(CEngineIdentityBase* identity);

  // Releases the identity and destroys this object.
  void Release() override;
  // Each setter stores its argument (ids reduced to their primary id),
  // empties the list and answers the stored value.
  int32_t SetUserLanguage(int32_t langId) override;
  int32_t SetSourceFilter(int32_t langId) override;
  int32_t SetTargetFilter(int32_t langId) override;
  void SetMinimumVersion(int32_t version) override;
  // Both filters 0 (any language), minimum version 1.
  void ResetFilters() override;
  // The queries below build the list first when it is empty.
  bool HasDirections() override;
  CWideString GetEngineName() override;
  CWideString GetVersionText() override;
  CWideString GetLegalNotice() override;
  int32_t GetVersionNumber() override;
  int32_t GetDirectionCount() override;
  // The shared engine, made and started on first use.
  CMTEngine* GetEngine() override;
  int32_t GetDirectionSource(int32_t index) override;
  int32_t GetDirectionTarget(int32_t index) override;
  // Source name + '/' + target name in the user language.
  CWideString GetDirectionTitle(int32_t index) override;

  int32_t GetUserLanguage() const { return m_userLanguage; }

private:
  void RebuildList();
  // The engine direction of the listed index, or -1.
  int32_t ListedDirection(int32_t index);

  int32_t m_minimumVersion = 1;
  uint16_t m_sourceFilter = 0;
  uint16_t m_targetFilter = 0;
  uint16_t m_userLanguage = 0;
  int32_t m_listedCount = 0;
  int32_t m_listed[kMaxListedDirections] = {};
  CEngineIdentityBase* m_identity;
};

// Makes sure the shared engine exists, then a new list over the library's
// identity; null when memory fails. The caller frees it with Release.
CUserLanguage* CreateUserLanguage();
