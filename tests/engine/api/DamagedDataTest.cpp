// Damaged data files: each file of the tiny data set missing, empty, cut
// in half, zeroed, or with one byte flipped in its index. The engine
// either refuses to start, naming the file, or translates exactly as it
// does over the undamaged data.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Diagnostics.h"
#include "tests/engine/api/TinyEngine.h"

namespace {

std::string g_messages;
void KeepMessage(const char* text) {
  g_messages += text;
  g_messages += '\n';
}

enum class Damage { kMissing, kEmpty, kCut, kZeroed, kFlipped };
const char* NameOf(Damage damage) {
  static const char* const kNames[] = {"missing", "empty", "cut", "zeroed", "flipped"};
  return kNames[static_cast<int>(damage)];
}

class DamagedDataTest : public TinyEngineTest {
protected:
  void SetUp() override {
    TinyEngineTest::SetUp();
    m_previous = SetMessageHandler(&KeepMessage);
    g_messages.clear();
  }
  void TearDown() override {
    SetMessageHandler(m_previous);
    TinyEngineTest::TearDown();
  }
  // Both directions' translations (a few words with their forms), or
  // nothing when the engine did not start.
  std::vector<std::u16string> Translations() {
    StartSession();
    std::vector<std::u16string> out;
    if (m_engine->GetDirectionCount() != 2) {
      StopEngine();
      return out;
    }
    const char16_t* texts[] = {u"The white house.", u"La casa blanca."};
    for (int32_t direction = 0; direction < 2; ++direction) {
      m_engine->SelectDirection(m_session, direction);
      const CWideString result =
          m_engine->TranslateSentence(m_session, CWideString(texts[direction]));
      if (m_engine->GetSessionStatus(m_session) != 0)
        out.push_back(u"(failed)");
      else
        out.emplace_back(result.GetText(), static_cast<size_t>(result.GetLength()));
    }
    StopEngine();
    return out;
  }
  void Spoil(const std::string& name, Damage damage) {
    const std::filesystem::path file = Data(name);
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    switch (damage) {
      case Damage::kMissing:
        std::filesystem::remove(file);
        return;
      case Damage::kEmpty:
        bytes.clear();
        break;
      case Damage::kCut:
        bytes.resize(bytes.size() / 2);
        break;
      case Damage::kZeroed:
        std::fill(bytes.begin(), bytes.end(), 0);
        break;
      case Damage::kFlipped: {
        // A dictionary's index begins after its 3,164-byte header; the
        // other files are flipped in their middle.
        const size_t at = bytes.size() > 3300 ? 3200 : bytes.size() / 2;
        if (at < bytes.size())
          bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
        break;
      }
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  MessageHandler m_previous = nullptr;
};

TEST_F(DamagedDataTest, EachDamageIsRefusedOrChangesNothing) {
  const std::vector<std::u16string> undamaged = Translations();
  ASSERT_EQ(undamaged.size(), 2u);
  EXPECT_EQ(undamaged[0], u"La casa blanca.");
  // A refused file is named in what the engine reports.
  struct File {
    std::string name;
    bool named;
  };
  const File files[] = {{"ESGEN.IDD", true},    {"ESGEN.IID", true},    {"SEGEN.IDD", true},
                        {"SEGEN.IID", true},    {"English.VER", true}, {"Spanish.VER", true},
                        {"English.MOD", true}, {"Spanish.MOD", true}, {"ES.bop", true},
                        {"SE.bop", true},       {"engspa.RUL", true},   {"spaeng.RUL", true}};
  auto upper = [](std::string text) {
    for (char& c : text)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  };
  for (const File& file : files) {
    for (Damage damage :
         {Damage::kMissing, Damage::kEmpty, Damage::kCut, Damage::kZeroed, Damage::kFlipped}) {
      SCOPED_TRACE(file.name + " " + NameOf(damage));
      TearDown();
      SetUp();
      Spoil(file.name, damage);
      const std::vector<std::u16string> got = Translations();
      if (!got.empty()) {
        EXPECT_EQ(got, undamaged);
      } else if (file.named) {
        EXPECT_NE(upper(g_messages).find(upper(file.name)), std::string::npos) << g_messages;
      }
    }
  }
}

// The user dictionary, the one file written at run time: damaged, it is
// set aside under a new name and the engine starts with an empty one.
TEST_F(DamagedDataTest, ADamagedUserDictionaryIsSetAsideAndTheEngineStarts) {
  const std::vector<std::u16string> undamaged = Translations();
  for (Damage damage : {Damage::kEmpty, Damage::kCut, Damage::kZeroed, Damage::kFlipped}) {
    SCOPED_TRACE(NameOf(damage));
    TearDown();
    SetUp();
    Spoil("ESUSER.CDS", damage);
    const auto size = std::filesystem::file_size(Data("ESUSER.CDS"));
    EXPECT_EQ(Translations(), undamaged);
    if (g_messages.find("ESUSER.CDS could not be read") == std::string::npos)
      continue;  // it still opened
    EXPECT_NE(g_messages.find("kept as "), std::string::npos) << g_messages;
    ASSERT_TRUE(std::filesystem::exists(Data("ESUSER.CDS.damaged")));
    EXPECT_EQ(std::filesystem::file_size(Data("ESUSER.CDS.damaged")), size);
    EXPECT_FALSE(std::filesystem::exists(Data("ESUSER.CDS")) &&
                 std::filesystem::file_size(Data("ESUSER.CDS")) == size);
  }
  // A second damaged one takes the next name.
  TearDown();
  SetUp();
  std::ofstream(Data("ESUSER.CDS.damaged")) << "earlier";
  Spoil("ESUSER.CDS", Damage::kZeroed);
  EXPECT_EQ(Translations(), undamaged);
  EXPECT_TRUE(std::filesystem::exists(Data("ESUSER.CDS.damaged02")));
}

}  // namespace
