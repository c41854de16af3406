// The slot order of the engine's table of virtual operations, read from
// this compiler's pointers to virtual members (an offset into the table
// plus one; the destructor at slot 22 takes two entries, so every later
// slot sits one entry further on).

#include "engine/api/EngineInterface.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "engine/api/MTEngine.h"

namespace {

template <typename Member>
ptrdiff_t TableEntryOf(Member member) {
  static_assert(sizeof(Member) == 2 * sizeof(ptrdiff_t));
  ptrdiff_t raw[2];
  std::memcpy(raw, &member, sizeof raw);
  return (raw[0] - 1) / static_cast<ptrdiff_t>(sizeof(void*));
}

ptrdiff_t SlotOfEntry(ptrdiff_t entry) {
  return entry <= 22 ? entry : entry - 1;
}

TEST(CEngineInterface, OperationsKeepTheirSlots) {
  using Names = CGrowArray<CWideString> (CEngineInterface::*)(int32_t);
  using NamePair = CStringPair (CEngineInterface::*)(int32_t, int32_t);
  const struct {
    ptrdiff_t entry;
    int slot;
    const char* name;
  } cases[] = {
      {TableEntryOf(&CEngineBase::Dispose), 0, "Dispose"},
      {TableEntryOf(&CEngineBase::OpenSession), 1, "OpenSession"},
      {TableEntryOf(&CEngineBase::QueryText), 13, "QueryText"},
      {TableEntryOf(&CEngineBase::TranslateSentenceText), 19, "TranslateSentenceText"},
      {TableEntryOf(&CEngineBase::GetSessionStatus), 21, "GetSessionStatus"},
      {TableEntryOf(&CEngineInterface::GetOptionCount), 23, "GetOptionCount"},
      {TableEntryOf(&CEngineInterface::GetSessionMarkerA), 34, "GetSessionMarkerA"},
      {TableEntryOf(&CEngineInterface::GetOptionFlag), 40, "GetOptionFlag"},
      {TableEntryOf(&CEngineInterface::RuleStoreCreateFiles), 41, "RuleStoreCreateFiles"},
      {TableEntryOf(&CEngineInterface::RuleStoreOp21B), 57, "RuleStoreOp21B"},
      {TableEntryOf(&CEngineInterface::RuleStoreMakeFreshKey), 78, "RuleStoreMakeFreshKey"},
      {TableEntryOf(&CEngineInterface::LoadSentenceState), 79, "LoadSentenceState"},
      {TableEntryOf(static_cast<Names>(&CEngineInterface::GetPartOfSpeechNames)), 86,
       "GetPartOfSpeechNames (session)"},
      {TableEntryOf(&CEngineInterface::Reserved96), 96, "Reserved96"},
      {TableEntryOf(&CEngineInterface::GetLanguageIndex), 97, "GetLanguageIndex"},
      {TableEntryOf(static_cast<NamePair>(&CEngineInterface::GetPartOfSpeechNames)), 99,
       "GetPartOfSpeechNames (session, code)"},
      {TableEntryOf(&CEngineInterface::UpdateWordForms), 117, "UpdateWordForms"},
      {TableEntryOf(&CEngineInterface::RemoveWord), 121, "RemoveWord"},
      {TableEntryOf(&CEngineInterface::IsKnownWord), 126, "IsKnownWord"},
      {TableEntryOf(&CEngineInterface::GetNextAbbreviation), 132, "GetNextAbbreviation"},
      {TableEntryOf(&CEngineInterface::CountInflections), 133, "CountInflections"},
      {TableEntryOf(&CEngineInterface::GetFormAttributes), 137, "GetFormAttributes"},
      {TableEntryOf(&CMTEngine::Init), 138, "Init"},
      {TableEntryOf(&CMTEngine::SetSessionTokenTexts), 139, "SetSessionTokenTexts"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SlotOfEntry(c.entry), c.slot) << c.name;
}

TEST(CEngineInterface, TheEngineAnswersThroughTheTableAndIsFreedThroughItsBase) {
  CEngineBase* base = new CMTEngine();
  base->Dispose();  // does nothing: the engine stays usable
  EXPECT_EQ(base->GetVersionNumber(), 2);
  EXPECT_EQ(base->GetSessionStatus(0), -1);  // no session yet
  CEngineInterface* engine = static_cast<CEngineInterface*>(base);
  EXPECT_EQ(engine->GetOptionFlag(0, 0), 0);
  EXPECT_EQ(engine->Reserved37(), 1);
  delete base;  // the sanitizers see the whole engine go
}

}  // namespace
