// Say in the panes: the pane's text goes to the speech controller, and both
// Say buttons show Mute until the speech's end message.
#include "tests/app/TranslatorAppTestFixture.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "app/WendrelIds.h"
#include "app/ui/SpeechManager.h"
#include "platform/Module.h"
#include "platform/controls/Edit.h"
#include "platform/user/MessageQueue.h"
#include "tests/support/Golden.h"

namespace {

constexpr UINT kSayCommand = 45009;
constexpr int kSourceSay = 7, kSourceMute = 8;
constexpr int kTargetSay = 5, kTargetMute = 6;

std::mutex g_lock;
std::vector<std::u16string> g_pieces;
HANDLE g_release = nullptr;

// The stand-in voice's recorder: keeps the piece and holds the speech
// until the test lets it go.
void HoldPiece(const char16_t* piece, int) {
  {
    std::lock_guard<std::mutex> guard(g_lock);
    g_pieces.push_back(piece);
  }
  WaitForSingleObject(g_release, INFINITE);
}

size_t Pieces() {
  std::lock_guard<std::mutex> guard(g_lock);
  return g_pieces.size();
}

class SpeechTest : public TranslatorAppTest {
protected:
  SpeechTest() {
    ReleaseVoiceLibraries();
    std::u16string program;
    for (char c : std::string(KESTRELON_VOICE_STANDINS) + "/mt_wendrel.exe")
      program += c == '/' ? u'\\' : static_cast<char16_t>(c);
    SetModuleFileNameForTests(program.c_str());
    g_pieces.clear();
    g_release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  }
  ~SpeechTest() override {
    SetEvent(g_release);
    m_app.reset();
    CloseHandle(g_release);
    g_release = nullptr;
    ReleaseVoiceLibraries();
    SetModuleFileNameForTests(nullptr);
  }
  static void Record() {
    CTtsSpeaker speaker(nullptr, 1034);
    CVoiceLibrary* library = GetVoiceLibrary(speaker);
    ASSERT_NE(library, nullptr);
    auto set = reinterpret_cast<void (*)(void (*)(const char16_t*, int))>(library->GetProc("VoiceStandIn_SetRecorder"));
    ASSERT_NE(set, nullptr);
    set(HoldPiece);
  }
  template <typename Done>
  void PumpUntil(Done done) {
    for (int i = 0; i < 200 && !done(); ++i) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
      Pump();
    }
  }
};

TEST_F(SpeechTest, SayShowsMuteOnBothPanesUntilTheSpeechEnds) {
  Record();
  CTestTranslator& app = MakeApp();
  ASSERT_TRUE(app.IsTalking());
  SetWindowTextW(app.m_targetPane->Edit(), u"\u00BFD\u00F3nde est\u00E1 la estaci\u00F3n?");
  Pump();
  ASSERT_EQ(app.m_sourcePane->GetButtonImage(wendrel::kCmdSay), kSourceSay);
  ASSERT_EQ(app.m_targetPane->GetButtonImage(wendrel::kCmdSay), kTargetSay);

  PostMessageW(app.m_targetPane->Edit(), WM_COMMAND, kSayCommand, 0);
  PumpUntil([] { return Pieces() == 1; });
  ASSERT_EQ(Pieces(), 1u);
  EXPECT_EQ(g_pieces[0], u"\u00BFd\u00F3nde est\u00E1 la estaci\u00F3n?") << "lower case";
  EXPECT_TRUE(SpeechIsSpeaking(app.m_speech));
  EXPECT_EQ(app.m_sourcePane->GetButtonImage(wendrel::kCmdSay), kSourceMute);
  EXPECT_EQ(app.m_targetPane->GetButtonImage(wendrel::kCmdSay), kTargetMute);
  Pump();
  EXPECT_TRUE(MatchesGolden(m_screen.Backend().Composite(), std::string(KESTRELON_APP_GOLDEN_DIR) +
                                                                "/say-mute-240x320.png"));

  SetEvent(g_release);
  PumpUntil([&] { return !SpeechIsSpeaking(app.m_speech); });
  EXPECT_FALSE(SpeechIsSpeaking(app.m_speech));
  EXPECT_EQ(app.m_sourcePane->GetButtonImage(wendrel::kCmdSay), kSourceSay);
  EXPECT_EQ(app.m_targetPane->GetButtonImage(wendrel::kCmdSay), kTargetSay);
}

TEST_F(SpeechTest, SayWhileSpeakingStopsAfterThePiece) {
  Record();
  CTestTranslator& app = MakeApp();
  SetWindowTextW(app.m_sourcePane->Edit(), u"uno, dos, tres");
  Pump();
  // The source pane speaks English here: no English voice, nothing starts.
  PostMessageW(app.m_sourcePane->Edit(), WM_COMMAND, kSayCommand, 0);
  Pump();
  EXPECT_FALSE(SpeechIsSpeaking(app.m_speech));
  SetWindowTextW(app.m_targetPane->Edit(), u"uno, dos, tres");
  PostMessageW(app.m_targetPane->Edit(), WM_COMMAND, kSayCommand, 0);
  PumpUntil([] { return Pieces() == 1; });
  ASSERT_TRUE(SpeechIsSpeaking(app.m_speech));
  // Say again is Mute: the speech stops after this piece.
  SendMessageW(app.m_targetPane->Edit(), WM_COMMAND, kSayCommand, 0);
  EXPECT_TRUE(SpeechIsCancelled(app.m_speech));
  SetEvent(g_release);
  PumpUntil([&] { return !SpeechIsSpeaking(app.m_speech); });
  EXPECT_EQ(Pieces(), 1u);
  EXPECT_EQ(app.m_targetPane->GetButtonImage(wendrel::kCmdSay), kTargetSay);
}

}  // namespace
