#include "engine/api/UserLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/api/EngineIdentity.h"

namespace {

std::u16string Wide(const CWideString& s) {
  return std::u16string(s.GetText(), static_cast<size_t>(s.GetLength()));
}

// An identity over a table of directions, without engine.
class TableIdentity : public CEngineIdentity {
public:
  explicit TableIdentity(std::vector<std::pair<int32_t, int32_t>> directions, int32_t version = 2)
      : m_directions(std::move(directions)), m_version(version) {}
  void Release() override { ++m_releases; }
  CWideString GetEngineName(int32_t value) override {
    m_lastLanguage = value;
    return CWideString("Kestrelon");
  }
  int32_t GetVersionNumber() override { return m_version; }
  int32_t GetDirectionCount() override { return static_cast<int32_t>(m_directions.size()); }
  int32_t GetDirectionSource(int32_t direction) override {
    return Has(direction) ? m_directions[static_cast<size_t>(direction)].first : -1;
  }
  int32_t GetDirectionTarget(int32_t direction) override {
    return Has(direction) ? m_directions[static_cast<size_t>(direction)].second : -1;
  }

  std::vector<std::pair<int32_t, int32_t>> m_directions;
  int32_t m_version;
  int m_releases = 0;
  int32_t m_lastLanguage = -1;

private:
  bool Has(int32_t direction) const {
    return direction >= 0 && static_cast<size_t>(direction) < m_directions.size();
  }
};

TableIdentity Pair() {
  return TableIdentity({{9, 10}, {10, 9}});
}

TEST(CUserLanguage, SourceFilterListsTheMatchingDirection) {
  TableIdentity identity = Pair();
  CUserLanguage list(&identity);
  EXPECT_EQ(list.GetDirectionCount(), 2);
  EXPECT_EQ(list.SetSourceFilter(10), 10);
  EXPECT_EQ(list.GetDirectionCount(), 1);
  EXPECT_EQ(list.GetDirectionSource(0), 10);
  EXPECT_EQ(list.GetDirectionTarget(0), 9);
  EXPECT_EQ(Wide(list.GetDirectionTitle(0)).empty(), false);
  list.ResetFilters();
  EXPECT_EQ(list.SetTargetFilter(10), 10);
  EXPECT_EQ(list.GetDirectionCount(), 1);
  EXPECT_EQ(list.GetDirectionSource(0), 9);
}

TEST(CUserLanguage, MinimumVersionAboveTheEnginesListsNothing) {
  TableIdentity identity = Pair();
  CUserLanguage list(&identity);
  list.SetMinimumVersion(3);
  EXPECT_FALSE(list.HasDirections());
  EXPECT_EQ(list.GetDirectionCount(), 0);
  list.SetMinimumVersion(2);
  EXPECT_TRUE(list.HasDirections());
  list.SetMinimumVersion(7);
  list.ResetFilters();
  EXPECT_EQ(list.GetDirectionCount(), 2);
}

TEST(CUserLanguage, FullLanguageIdsAreReducedToTheirPrimaryId) {
  TableIdentity identity({{0x0409, 0x0C0A}, {0x0C0A, 0x0409}});
  CUserLanguage list(&identity);
  EXPECT_EQ(list.SetSourceFilter(0x0C0A), 10);
  EXPECT_EQ(list.GetDirectionCount(), 1);
  EXPECT_EQ(list.GetDirectionSource(0), 0x0C0A);
  EXPECT_EQ(list.SetTargetFilter(0x040A), 10);
  EXPECT_EQ(list.GetDirectionCount(), 0);
  EXPECT_EQ(list.SetUserLanguage(0x0407), 7);
  EXPECT_EQ(list.GetUserLanguage(), 7);
}

TEST(CUserLanguage, IndexPastTheListAnswersNothing) {
  TableIdentity identity = Pair();
  CUserLanguage list(&identity);
  for (int32_t index : {2, 3, -1}) {
    EXPECT_EQ(list.GetDirectionSource(index), -1) << index;
    EXPECT_EQ(list.GetDirectionTarget(index), -1) << index;
    EXPECT_EQ(Wide(list.GetDirectionTitle(index)), u"") << index;
  }
}

TEST(CUserLanguage, TextsComeInTheUserLanguage) {
  TableIdentity identity = Pair();
  CUserLanguage list(&identity);
  list.SetUserLanguage(0x0C0A);
  EXPECT_EQ(Wide(list.GetDirectionTitle(0)), u"ingl\u00E9s/espa\u00F1ol");
  EXPECT_EQ(Wide(list.GetDirectionTitle(1)), u"espa\u00F1ol/ingl\u00E9s");
  EXPECT_EQ(Wide(list.GetEngineName()), u"Kestrelon");
  EXPECT_EQ(identity.m_lastLanguage, 10);
  list.SetUserLanguage(16);
  EXPECT_EQ(Wide(list.GetDirectionTitle(0)), u"inglese/spagnolo");
}

TEST(CUserLanguage, ListsAtMostThirtyDirections) {
  TableIdentity identity(std::vector<std::pair<int32_t, int32_t>>(35, {9, 10}));
  CUserLanguage list(&identity);
  EXPECT_EQ(list.GetDirectionCount(), kMaxListedDirections);
}

TEST(CUserLanguage, EmptyListIsBuiltAgainOnTheNextQuery) {
  TableIdentity identity({});
  CUserLanguage list(&identity);
  EXPECT_FALSE(list.HasDirections());
  identity.m_directions = {{9, 10}};
  EXPECT_TRUE(list.HasDirections());
  // A list once built stays until a setter empties it.
  identity.m_directions.clear();
  EXPECT_EQ(list.GetDirectionCount(), 1);
  list.SetUserLanguage(9);
  EXPECT_EQ(list.GetDirectionCount(), 0);
}

TEST(CUserLanguage, UserLanguageComesFromTheLocale) {
  struct Case {
    const char* lang;
    int32_t id;
  };
  std::string saved[3];
  bool had[3] = {};
  const char* names[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  for (int i = 0; i < 3; ++i)
    if (const char* value = std::getenv(names[i])) {
      had[i] = true;
      saved[i] = value;
    }
  for (auto [lang, id] : {Case{"es_ES.UTF-8", 10}, {nullptr, 9}, {"fr_CA.UTF-8", 12}}) {
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    if (lang != nullptr)
      setenv("LANG", lang, 1);
    else
      unsetenv("LANG");
    TableIdentity identity = Pair();
    CUserLanguage list(&identity);
    EXPECT_EQ(list.GetUserLanguage(), id) << (lang ? lang : "unset");
  }
  for (int i = 0; i < 3; ++i) {
    if (had[i])
      setenv(names[i], saved[i].c_str(), 1);
    else
      unsetenv(names[i]);
  }
}

TEST(CUserLanguage, ReleaseReleasesTheIdentityAndFreesTheList) {
  TableIdentity identity = Pair();
  CUserLanguage* list = NewObject<CUserLanguage>(&identity);
  ASSERT_NE(list, nullptr);
  list->Release();
  EXPECT_EQ(identity.m_releases, 1);
}

}  // namespace
