#include "engine/api/EngineIdentity.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/api/MTEngine.h"
#include "engine/api/UserLanguage.h"
#include "engine/model/LanguageTable.h"
#include "tests/engine/api/TinyDataTree.h"

namespace {

std::u16string Wide(const CWideString& s) {
  return std::u16string(s.GetText(), static_cast<size_t>(s.GetLength()));
}

constexpr const char16_t* kEnglishToSpanish = u"{096146a8-a2a7-11cf-a0a7-00aa006db52a}";
constexpr const char16_t* kSpanishToEnglish = u"{096146a9-a2a7-11cf-a0a7-00aa006db52a}";

// Runs first in its own process (ctest runs every test alone).
TEST(CEngineIdentity, AnswersWithoutEngineBeforeTheSharedEngineIsMade) {
  if (FindSharedEngine() != nullptr)
    GTEST_SKIP() << "an earlier test of this process made the shared engine";
  CEngineIdentity* identity = GetEngineIdentity();
  EXPECT_EQ(identity->GetDirectionCount(), 0);
  EXPECT_EQ(identity->GetVersionNumber(), 0);
  EXPECT_EQ(identity->GetDirectionSource(0), -1);
  EXPECT_EQ(identity->GetDirectionTarget(0), -1);
  EXPECT_EQ(Wide(identity->GetDirectionProgId(0)), u"");
  EXPECT_EQ(Wide(identity->GetDirectionVersionedProgId(0)), u"");
  EXPECT_EQ(Wide(identity->GetDirectionClassId(0)), u"");
  EXPECT_EQ(Wide(identity->GetDirectionTitle(0, 9)), u"");
  EXPECT_EQ(Wide(identity->GetEngineName(0)), u"");
  EXPECT_EQ(Wide(identity->GetLegalNotice(0)), u"");
  EXPECT_EQ(Wide(identity->GetVersionText()), u"");
  EXPECT_EQ(Wide(identity->GetProgId()), u"Kestrelon");
  EXPECT_EQ(Wide(identity->GetVersionedProgId()), u"Kestrelon.1");
  EXPECT_EQ(Wide(identity->GetClassId()), u"{096146a7-a2a7-11cf-a0a7-00aa006db52a}");
  CMTEngine* refused = nullptr;
  {
    CAllocationFailureScope refuse;
    refused = GetSharedEngine(CWideString());
  }
  EXPECT_EQ(refused, nullptr);
  EXPECT_EQ(FindSharedEngine(), nullptr);
}

// A derived identity that names its directions otherwise names their
// versioned names otherwise too.
class RenamedIdentity : public CEngineIdentity {
public:
  CWideString GetDirectionProgId(int32_t direction) override {
    return direction == 0 ? CWideString("Other.Name") : CWideString();
  }
};

TEST(CEngineIdentity, VersionedNameFollowsTheDirectionName) {
  RenamedIdentity identity;
  EXPECT_EQ(Wide(identity.GetDirectionVersionedProgId(0)), u"Other.Name.1");
  EXPECT_EQ(Wide(identity.GetDirectionVersionedProgId(1)), u"");
}

class SharedEngineTest : public TinyDataTree {};

TEST_F(SharedEngineTest, IdentityAnswersItsSlotsOverTheTinyData) {
  CMTEngine* engine = GetSharedEngine(CWideString("ignored"));
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(GetSharedEngine(CWideString()), engine);
  EXPECT_EQ(FindSharedEngine(), engine);
  CEngineIdentity* identity = GetEngineIdentity();
  identity->Release();  // does nothing

  EXPECT_EQ(Wide(identity->GetEngineName(0)), u"Kestrelon");
  EXPECT_EQ(Wide(identity->GetLegalNotice(5)), Wide(GetEngineLegalNotice()));
  EXPECT_EQ(Wide(identity->GetVersionText()), u"2.0.0, VC5.0, 0, 0");
  EXPECT_EQ(identity->GetVersionNumber(), 2);
  ASSERT_EQ(identity->GetDirectionCount(), 2);

  struct Direction {
    int32_t direction;
    const char16_t* name;
    const char16_t* versioned;
    const char16_t* classId;
    int32_t source, target;
  };
  for (auto [direction, name, versioned, classId, source, target] : {
           Direction{0, u"Kestrelon.English.Spanish", u"Kestrelon.English.Spanish.1",
                     kEnglishToSpanish, 9, 10},
           {1, u"Kestrelon.Spanish.English", u"Kestrelon.Spanish.English.1", kSpanishToEnglish, 10,
            9},
           {2, u"", u"", u"", -1, -1},
           {-1, u"", u"", u"", -1, -1},
       }) {
    EXPECT_EQ(Wide(identity->GetDirectionProgId(direction)), name) << direction;
    EXPECT_EQ(Wide(identity->GetDirectionVersionedProgId(direction)), versioned) << direction;
    EXPECT_EQ(Wide(identity->GetDirectionClassId(direction)), classId) << direction;
    EXPECT_EQ(identity->GetDirectionSource(direction) & 0x3FF, source & 0x3FF) << direction;
    EXPECT_EQ(identity->GetDirectionTarget(direction) & 0x3FF, target & 0x3FF) << direction;
  }

  struct Title {
    int32_t direction, uiLangId;
    const char16_t* title;
  };
  for (auto [direction, uiLangId, title] : {
           Title{0, 9, u"English/Spanish"},
           {1, 9, u"Spanish/English"},
           {0, 7, u"Englisch/Spanisch"},
           {0, 0x0C0A, u"ingl\u00E9s/espa\u00F1ol"},
           {1, 12, u"espagnol/anglais"},
           {0, 16, u"inglese/spagnolo"},
           {1, 22, u"espanhol/ingl\u00EAs"},
           {0, 0x0419, u"English/Spanish"},
           {2, 9, u""},
       })
    EXPECT_EQ(Wide(identity->GetDirectionTitle(direction, uiLangId)), title)
        << direction << " " << uiLangId;

  EXPECT_EQ(Wide(identity->GetProgId()), u"Kestrelon");
  EXPECT_EQ(Wide(identity->GetVersionedProgId()), u"Kestrelon.1");
  EXPECT_EQ(Wide(identity->GetClassId()), u"{096146a7-a2a7-11cf-a0a7-00aa006db52a}");
}

TEST_F(SharedEngineTest, UserLanguageListsTheEnginesDirections) {
  CUserLanguage* list = CreateUserLanguage();
  ASSERT_NE(list, nullptr);
  CUserLanguage* refused = list;
  {
    CAllocationFailureScope refuse;
    refused = CreateUserLanguage();
  }
  EXPECT_EQ(refused, nullptr);
  EXPECT_EQ(list->GetEngine(), FindSharedEngine());
  EXPECT_NE(list->GetEngine(), nullptr);
  list->SetUserLanguage(9);
  EXPECT_TRUE(list->HasDirections());
  EXPECT_EQ(list->GetDirectionCount(), 2);
  EXPECT_EQ(list->GetVersionNumber(), 2);
  EXPECT_EQ(Wide(list->GetEngineName()), u"Kestrelon");
  EXPECT_EQ(Wide(list->GetVersionText()), u"2.0.0, VC5.0, 0, 0");
  EXPECT_EQ(Wide(list->GetLegalNotice()), Wide(GetEngineLegalNotice()));
  list->SetSourceFilter(0x0C0A);
  ASSERT_EQ(list->GetDirectionCount(), 1);
  EXPECT_EQ(list->GetDirectionSource(0) & 0x3FF, 10);
  EXPECT_EQ(Wide(list->GetDirectionTitle(0)), u"Spanish/English");
  list->SetMinimumVersion(3);
  EXPECT_FALSE(list->HasDirections());
  list->Release();
}

}  // namespace
