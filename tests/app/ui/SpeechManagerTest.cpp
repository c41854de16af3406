#include "app/ui/SpeechManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Module.h"
#include "tests/platform/user/UserFixture.h"

namespace {

constexpr WORD kSpanish = 1034;
constexpr WORD kPolish = 1045;

struct SPiece {
  std::u16string text;
  bool wide;
  DWORD tick;
};

// What the stand-in libraries were given, from the speech thread.
std::mutex g_piecesLock;
std::vector<SPiece> g_pieces;
std::function<void()> g_onPiece;

void RecordPiece(const char16_t* piece, int wide) {
  {
    std::lock_guard<std::mutex> guard(g_piecesLock);
    g_pieces.push_back(SPiece{piece, wide != 0, GetTickCount()});
  }
  if (g_onPiece)
    g_onPiece();
}

// The device path of a folder of this machine.
std::u16string DevicePath(const std::string& folder) {
  std::u16string path;
  for (char c : folder)
    path += c == '/' ? u'\\' : static_cast<char16_t>(c);
  return path;
}

// The program runs from a folder with the stand-in voices.
class SpeechManagerTest : public UserTest {
protected:
  SpeechManagerTest() {
    g_pieces.clear();
    g_onPiece = nullptr;
    UseVoices(KESTRELON_VOICE_STANDINS);
    m_owner = Make(u"owner", WS_POPUP | WS_VISIBLE, 0, 0, 240, 300);
  }
  ~SpeechManagerTest() override {
    m_speech.reset();
    g_onPiece = nullptr;
    ReleaseVoiceLibraries();
    SetModuleFileNameForTests(nullptr);
    if (IsWindow(m_owner))
      DestroyWindow(m_owner);
  }
  static void UseVoices(const std::string& folder) {
    ReleaseVoiceLibraries();
    const std::u16string program = DevicePath(folder) + u"\\mt_wendrel.exe";
    SetModuleFileNameForTests(program.c_str());
  }
  // Hands the recorder to the language's stand-in (loading it).
  static void Record(WORD language) {
    CTtsSpeaker speaker(nullptr, language);
    CVoiceLibrary* library = GetVoiceLibrary(speaker);
    ASSERT_NE(library, nullptr);
    auto set = reinterpret_cast<void (*)(void (*)(const char16_t*, int))>(library->GetProc("VoiceStandIn_SetRecorder"));
    ASSERT_NE(set, nullptr);
    set(RecordPiece);
  }
  int EndMessages() const {
    int count = 0;
    for (const SLogged& entry : g_log.entries)
      if (entry.window == m_owner && entry.message == kSpeechDoneMessage)
        ++count;
    return count;
  }
  // Waits for the end message and the thread's last step.
  void WaitForTheEnd(int endMessages = 1) {
    for (int i = 0; i < 1000 && (EndMessages() < endMessages || m_speech->IsSpeaking()); ++i) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      Pump();
    }
    EXPECT_EQ(EndMessages(), endMessages);
    EXPECT_FALSE(m_speech->IsSpeaking());
  }
  std::vector<std::u16string> Texts() const {
    std::vector<std::u16string> texts;
    for (const SPiece& piece : g_pieces)
      texts.push_back(piece.text);
    return texts;
  }
  std::vector<size_t> Lengths() const {
    std::vector<size_t> lengths;
    for (const SPiece& piece : g_pieces)
      lengths.push_back(piece.text.size());
    return lengths;
  }

  HWND m_owner = nullptr;
  std::unique_ptr<CSpeechManager> m_speech = std::make_unique<CSpeechManager>();
};

TEST(SpeechCharacters, SeparatorsAndClauseMarks) {
  for (WCHAR c : {u' ', u',', u'.', u';', u'-', u'!', u'\u0080', u'\u00BF', u'\u00A0', u'\0'})
    EXPECT_TRUE(IsSpeechSeparator(c)) << static_cast<int>(c);
  for (WCHAR c : {u'a', u'Z', u'0', u'9', u'\r', u'\n', u'\t', u'\u00C0', u'\u00F1', u'\u0416'})
    EXPECT_FALSE(IsSpeechSeparator(c)) << static_cast<int>(c);
  for (WCHAR c : {u',', u'.', u';'})
    EXPECT_TRUE(IsClausePunctuation(c));
  for (WCHAR c : {u':', u'!', u'?', u'a'})
    EXPECT_FALSE(IsClausePunctuation(c));
}

TEST(SpeechTexts, NarrowTextBlocksAndCodePages) {
  EXPECT_EQ(CNarrowText(nullptr, 1252).Text(), nullptr);
  EXPECT_EQ(CNarrowText(u"", 1252).Text(), nullptr);
  EXPECT_STREQ(CNarrowText(u"ca\u00F1\u00F3n", 1252).Text(), "ca\xF1\xF3n");
  EXPECT_STREQ(CNarrowText(u"a\u0416b", 1252).Text(), "a?b");  // not in 1252: its default character
  const struct {
    WORD language;
    UINT codePage;
  } kCases[] = {{1032, 1253}, {1037, 1255}, {1045, 1250}, {1049, 1251}, {1034, 1252}, {2058, 1252}, {1033, 1252}};
  for (const auto& c : kCases)
    EXPECT_EQ(CTtsSpeaker(u"x", c.language).CodePage(), c.codePage) << c.language;
  EXPECT_EQ(VoiceLibraryFile(3082), std::u16string(u"Voice_Spa.dll"));
  EXPECT_EQ(VoiceLibraryFile(1041), nullptr);  // Japanese: no speech
}

TEST_F(SpeechManagerTest, TextsAreCutIntoPieces) {
  Record(kSpanish);
  const std::u16string letters200(200, u'a');
  const std::u16string blankThen79 = u" " + std::u16string(79, u'b') + u"c";
  const struct {
    std::u16string text;
    std::vector<std::u16string> pieces;
  } kCases[] = {
      {u"palabra, otra.", {u"palabra", u", otra"}},
      {letters200, {letters200.substr(0, 80), letters200.substr(80, 80), letters200.substr(160)}},
      {blankThen79, {blankThen79.substr(0, 80), u"c"}},
      {u"  ,. ; - !  ", {}},
      {u" \r\n  ", {u" \r\n  "}},
      {u"uno dos", {u"uno dos"}},
  };
  int ends = 0;
  for (const auto& c : kCases) {
    g_pieces.clear();
    ASSERT_EQ(m_speech->Speak(c.text.c_str(), kSpanish, m_owner), 1);
    WaitForTheEnd(++ends);
    EXPECT_EQ(Texts(), c.pieces) << std::string(c.text.begin(), c.text.end());
  }
}

TEST_F(SpeechManagerTest, AClauseMarkCutsEarlyAndPausesTenMilliseconds) {
  Record(kSpanish);
  ASSERT_EQ(m_speech->Speak(u"palabra, otra.", kSpanish, m_owner), 1);
  WaitForTheEnd();
  ASSERT_EQ(g_pieces.size(), 2u);
  EXPECT_EQ(g_pieces[1].tick - g_pieces[0].tick, 10u);
  EXPECT_FALSE(g_pieces[0].wide);
  // The end message carries the language.
  for (const SLogged& entry : g_log.entries) {
    if (entry.message == kSpeechDoneMessage) {
      EXPECT_EQ(entry.lParam, kSpanish);
    }
  }
}

TEST_F(SpeechManagerTest, SpeakWhileSpeakingAnswersZeroAndLeavesTheSpeechAlone) {
  Record(kSpanish);
  int answer = -1;
  g_onPiece = [&] {
    if (answer == -1)
      answer = m_speech->Speak(u"otra cosa", kSpanish, m_owner);
  };
  ASSERT_EQ(m_speech->Speak(u"uno, dos, tres", kSpanish, m_owner), 1);
  EXPECT_TRUE(m_speech->IsSpeaking());
  WaitForTheEnd();
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"uno", u", dos", u", tres"}));
}

TEST_F(SpeechManagerTest, StopLetsThePieceFinishAndStartsNoFurtherOne) {
  Record(kSpanish);
  g_onPiece = [&] { m_speech->Stop(); };
  ASSERT_EQ(m_speech->Speak(u"uno, dos, tres", kSpanish, m_owner), 1);
  WaitForTheEnd();
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"uno"});
  EXPECT_TRUE(m_speech->IsCancelled());
  // The next speech clears the request.
  g_onPiece = nullptr;
  ASSERT_EQ(m_speech->Speak(u"dos", kSpanish, m_owner), 1);
  EXPECT_FALSE(m_speech->IsCancelled());
  WaitForTheEnd(2);
}

TEST_F(SpeechManagerTest, PolishGoesThroughTheWideEntry) {
  UseVoices(KESTRELON_VOICE_STANDINS_WIDE);
  Record(kPolish);
  ASSERT_EQ(m_speech->Speak(u"za\u017C\u00F3\u0142\u0107 g\u0119\u015Bl\u0105", kPolish, m_owner), 1);
  WaitForTheEnd();
  ASSERT_EQ(g_pieces.size(), 1u);
  EXPECT_TRUE(g_pieces[0].wide);
  EXPECT_EQ(g_pieces[0].text, u"za\u017C\u00F3\u0142\u0107 g\u0119\u015Bl\u0105");
}

TEST_F(SpeechManagerTest, ALibraryWithoutTheWideEntryIsSilentAndStillEnds) {
  Record(kPolish);
  ASSERT_EQ(m_speech->Speak(u"dzie\u0144 dobry", kPolish, m_owner), 1);
  WaitForTheEnd();
  EXPECT_TRUE(g_pieces.empty());
}

TEST_F(SpeechManagerTest, ALanguageWithoutALibraryDoesNotSpeak) {
  EXPECT_FALSE(m_speech->HasVoice(1033));  // the table's English library is absent
  EXPECT_FALSE(m_speech->HasVoice(1041));  // Japanese is not in the table
  EXPECT_TRUE(m_speech->HasVoice(kSpanish));
  EXPECT_EQ(m_speech->Speak(u"hello", 1033, m_owner), 0);
  EXPECT_FALSE(m_speech->IsSpeaking());
  EXPECT_FALSE(SpeechHasVoice(nullptr, kSpanish));
  EXPECT_FALSE(SpeechSpeak(nullptr, u"hola", kSpanish, m_owner));
}

TEST_F(SpeechManagerTest, TheControllerDestroyedWhileSpeakingStopsAndWaits) {
  Record(kSpanish);
  g_onPiece = [] { Sleep(50); };
  ASSERT_EQ(m_speech->Speak(u"uno, dos, tres", kSpanish, m_owner), 1);
  m_speech.reset();
  Pump();
  EXPECT_EQ(EndMessages(), 0) << "dropped";
  EXPECT_LE(g_pieces.size(), 1u);
  m_speech = std::make_unique<CSpeechManager>();
}

TEST_F(SpeechManagerTest, AnEndMessageToADestroyedWindowIsDropped) {
  Record(kSpanish);
  g_onPiece = [] { Sleep(50); };
  ASSERT_EQ(m_speech->Speak(u"uno, dos", kSpanish, m_owner), 1);
  DestroyWindow(m_owner);
  for (int i = 0; i < 100 && m_speech->IsSpeaking(); ++i) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    Pump();
  }
  EXPECT_FALSE(m_speech->IsSpeaking());
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"uno", u", dos"}));
}

}  // namespace
