// The related-software commands: the flash-card trainer reached through
// the exchange library with the word and its typed translation, the
// dictionary's information dialog, a missing library, the menu items and
// the life of the flash-card object. The test's folder is the device: the
// library, the stand-in siblings and their registry keys are laid out in it.
#include "tests/app/TranslatorAppTestFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/TranslatorAppRelated.h"
#include "app/ui/RelatedSoftwareDlg.h"
#include "platform/FileMapping.h"
#include "platform/FileSystemRoot.h"
#include "platform/backend/InputTranslation.h"
#include "platform/Module.h"
#include "platform/controls/Dialog.h"
#include "platform/controls/Edit.h"
#include "platform/controls/MessageBox.h"
#include "platform/user/WindowSession.h"
#include "tests/support/Golden.h"
#include "tests/support/IdleStep.h"

namespace {

namespace fs = std::filesystem;

constexpr UINT kFlashCards = 45060;
constexpr UINT kDictionary = 45016;
constexpr UINT kPhrases = 45015;

std::string Saved(const char* name) {
  const char* value = getenv(name);
  return value != nullptr ? value : "\x01";
}

void Restore(const char* name, const std::string& value) {
  if (value == "\x01")
    unsetenv(name);
  else
    setenv(name, value.c_str(), 1);
}

std::u16string ItemText(HWND dialog, int id) {
  WCHAR text[512] = {};
  GetDlgItemTextW(dialog, id, text, 512);
  return text;
}

class RelatedSoftwareTest : public TranslatorAppTest {
protected:
  explicit RelatedSoftwareTest(SIZE screen = SIZE{240, 320}) : TranslatorAppTest(screen) {
    fs::create_directories(m_folder / "Program Files" / "Pembrolite Shared");
    fs::create_directories(m_folder / "Program Files" / "Mornvell");
    fs::create_directories(m_folder / "Program Files" / "Dictionary");
    fs::create_directories(m_folder / "bin");
    fs::create_symlink(KESTRELON_RELINK_LIBRARY, Library());
    fs::create_symlink(KESTRELON_STANDIN_TRAINER, m_folder / "Program Files" / "Mornvell" / "trainer.exe");
    fs::create_symlink(KESTRELON_STANDIN_DICTIONARY, m_folder / "Program Files" / "Dictionary" / "dict.exe");
    // The device's browser starts a stand-in of ours that does nothing.
    std::ofstream(m_folder / "bin" / "xdg-open") << "#!/bin/sh\nexit 0\n";
    chmod((m_folder / "bin" / "xdg-open").c_str(), 0755);
    SetFileSystemRoot(m_folder.c_str());
    m_output = m_folder / "sibling.txt";
    for (const char* name : kVariables)
      m_saved.push_back(Saved(name));
    setenv("KESTRELON_DEVICE_ROOT", m_folder.c_str(), 1);
    setenv("KESTRELON_SIBLING_OUTPUT", m_output.c_str(), 1);
    setenv("KESTRELON_LAUNCH_LOG", (m_folder / "launch.log").c_str(), 1);
    setenv("PATH", ((m_folder / "bin").string() + ":" + (m_saved[3] == "\x01" ? "/usr/bin:/bin" : m_saved[3])).c_str(),
           1);
    const std::string session = "related-" + std::to_string(getpid());
    setenv("KESTRELON_SESSION", session.c_str(), 1);
    m_joined = JoinWindowSession(session.c_str()) != FALSE;
    // The trainer of flash cards for English and Spanish.
    Key(u"WKENES");
    Key(u"Mornvell", u"\\Program Files\\Mornvell\\trainer.exe");
  }
  ~RelatedSoftwareTest() override {
    m_app.reset();
    Pump();
    LeaveWindowSession();
    for (size_t i = 0; i < std::size(kVariables); ++i)
      Restore(kVariables[i], m_saved[i]);
    SetFileSystemRoot(nullptr);
  }

  fs::path Library() const { return m_folder / "Program Files" / "Pembrolite Shared" / "relink_8.dll"; }

  static void Key(const std::u16string& name, const std::u16string& path = u"") {
    HKEY key = nullptr;
    const std::u16string full = u"Software\\Pembrolite\\" + name;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, full.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    if (!path.empty())
      RegSetValueExW(key, u"Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                     static_cast<DWORD>(2 * (path.size() + 1)));
    RegFlushKey(key);
    RegCloseKey(key);
  }

  // The app with `text` in the target pane, selected from start to end,
  // and the target pane's edit focused.
  CTestTranslator& AppWithTargetSelection(const std::u16string& text, int start, int end) {
    CTestTranslator& app = MakeApp();
    app.m_targetPane->SetText(text.c_str());
    SetFocus(app.m_targetPane->Edit());
    SendMessageW(app.m_targetPane->Edit(), EM_SETSEL, start, end);
    return app;
  }

  std::vector<std::string> OutputLines() const {
    std::vector<std::string> lines;
    std::ifstream in(m_output);
    std::string line;
    while (std::getline(in, line))
      lines.push_back(line);
    return lines;
  }

  // Serves the test's queue in real time until `done` or 20 seconds.
  template <class Done>
  bool ServeUntil(Done done) {
    for (int i = 0; i < 1000; ++i) {
      Pump();
      if (done())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  static constexpr const char* kVariables[] = {"KESTRELON_DEVICE_ROOT", "KESTRELON_SIBLING_OUTPUT",
                                               "KESTRELON_LAUNCH_LOG", "PATH", "KESTRELON_SESSION"};
  std::vector<std::string> m_saved;
  fs::path m_output;
  bool m_joined = false;
};

TEST_F(RelatedSoftwareTest, FlashCardsCarryTheTypedTranslationAndTheWordToTheTrainer) {
  ASSERT_TRUE(m_joined);
  // English first, Spanish second; the word from the Spanish target pane,
  // behind a line break that the dialog does not show.
  CTestTranslator& app = AppWithTargetSelection(u"\r\ncasa blanca", 0, 6);
  bool okAtStart = true, okWithOne = false, okEmptied = true;
  std::u16string wordShown;
  WhenIdle([&] {
    HWND dialog = FindWindowW(nullptr, u"Add word to Mornvell");
    ASSERT_NE(dialog, nullptr);
    wordShown = ItemText(dialog, kAddWordWord);
    okAtStart = IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE;
    EXPECT_TRUE(MatchesGolden(m_screen.Backend().Composite(),
                              std::string(KESTRELON_APP_GOLDEN_DIR) + "/related-add-word-240x320.png"));
    SetFocus(GetDlgItem(dialog, kAddWordTranslation));
    m_screen.Backend().Type(u"h");
    WhenIdle([&, dialog] {
      okWithOne = IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE;
      m_screen.Backend().Key(VK_BACK);
      WhenIdle([&, dialog] {
        okEmptied = IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE;
        m_screen.Backend().Type(u"house");
        WhenIdle([dialog] { SendMessageW(dialog, WM_COMMAND, IDOK, 0); });
      });
    });
  });
  SendMessageW(app.m_mainWindow, WM_COMMAND, kFlashCards, 0);
  EXPECT_EQ(wordShown, u"casa");
  EXPECT_FALSE(okAtStart) << "OK waits for a translation";
  EXPECT_TRUE(okWithOne);
  EXPECT_FALSE(okEmptied) << "an emptied translation disables OK again";
  ASSERT_NE(app.m_relatedSoftware, nullptr) << "the flash-card object is kept while the trainer reads";

  // The trainer reads the records and sends the end message, which closes
  // the translator's side; the trainer sees the block go.
  EXPECT_TRUE(ServeUntil([&] { return app.m_relatedSoftware == nullptr && OutputLines().size() >= 3; }));
  EXPECT_EQ(app.m_relatedSoftware, nullptr);
  const std::vector<std::string> expected = {"trainer: record 1, language 9: house",
                                             "trainer: record 2, language 10: casa",
                                             "trainer: the translator closed its side"};
  EXPECT_EQ(OutputLines(), expected);
}

TEST_F(RelatedSoftwareTest, ACancelledOrEmptyAddWordSendsNothing) {
  CTestTranslator& app = AppWithTargetSelection(u"casa", 0, 4);
  for (int answer : {IDCANCEL, IDOK}) {
    WhenIdle([answer] {
      HWND dialog = FindWindowW(nullptr, u"Add word to Mornvell");
      ASSERT_NE(dialog, nullptr);
      SendMessageW(dialog, WM_COMMAND, answer, 0);  // OK with no translation
    });
    SendMessageW(app.m_mainWindow, WM_COMMAND, kFlashCards, 0);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(OutputLines().empty()) << "no trainer started";
  HANDLE block = OpenFileMappingW(FILE_MAP_READ, FALSE, u"PMWK_RELATED_MEMORY");
  EXPECT_EQ(block, nullptr) << "no block written";
  if (block != nullptr)
    CloseHandle(block);
}

TEST_F(RelatedSoftwareTest, TheDictionaryCommandWithoutADictionaryShowsItsInformationDialog) {
  CTestTranslator& app = AppWithTargetSelection(u"casa", 0, 4);
  std::u16string top, link, bottom, title;
  WhenIdle([&] {
    HWND dialog = FindWindowW(nullptr, u"Related Software");
    ASSERT_NE(dialog, nullptr);
    top = ItemText(dialog, kRelatedInfoTop);
    link = ItemText(dialog, kRelatedInfoLink);
    bottom = ItemText(dialog, kRelatedInfoBottom);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, kRelatedInfoPicture)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, kRelatedInfoWidePicture)));
    EXPECT_TRUE(MatchesGolden(m_screen.Backend().Composite(),
                              std::string(KESTRELON_APP_GOLDEN_DIR) + "/related-dictionary-240x320.png"));
    // The link ends the dialog and opens the dictionary's page.
    SendMessageW(dialog, WM_COMMAND, kRelatedInfoLink, 0);
  });
  SendMessageW(app.m_mainWindow, WM_COMMAND, kDictionary, 0);
  EXPECT_EQ(top, u"You need to have Pembrolite Dictionary installed to use this function.");
  EXPECT_EQ(link, u"Visit Pembrolite Dictionary page");
  EXPECT_EQ(bottom, u"View more info about Pembrolite Dictionary in Help");
  std::ifstream log(m_folder / "launch.log");
  std::stringstream launched;
  launched << log.rdbuf();
  EXPECT_NE(launched.str().find("http://www.pembrolite.com/Pocket-PC-Dictionary-Software-items/?mobile=yes"),
            std::string::npos)
      << launched.str();
}

TEST_F(RelatedSoftwareTest, SayWithoutSpeechShowsTheTalkingTranslatorsPage) {
  CTestTranslator& app = MakeApp();
  std::u16string top, link, bottom;
  bool extraShown = true;
  WhenIdle([&] {
    HWND dialog = FindWindowW(nullptr, u"Related Software");
    ASSERT_NE(dialog, nullptr);
    top = ItemText(dialog, kRelatedInfoTop);
    link = ItemText(dialog, kRelatedInfoLink);
    bottom = ItemText(dialog, kRelatedInfoBottom);
    extraShown = IsWindowVisible(GetDlgItem(dialog, kRelatedInfoExtra)) != FALSE;
    SendMessageW(dialog, WM_COMMAND, kRelatedInfoLink, 0);
  });
  app.OnRelatedSoftwareCommand(45009, 0);
  EXPECT_EQ(top, u"You need to have a Pembrolite Talking Translator 2008 for Pocket PC to use this feature. "
                 u"You can find this product at");
  EXPECT_EQ(link, u"www.pembrolite.com");
  EXPECT_EQ(bottom, u"");
  EXPECT_FALSE(extraShown) << "the program has no extra text";
  EXPECT_EQ(app.m_relatedSoftware, nullptr) << "only the flash-card object is kept";
  std::ifstream log(m_folder / "launch.log");
  std::stringstream launched;
  launched << log.rdbuf();
  EXPECT_NE(launched.str().find("Software-For-Pocket-PC/?softId=MT-RUDI-ENES-T-1214&mobile=yes"), std::string::npos)
      << launched.str();
}

TEST_F(RelatedSoftwareTest, AnInstalledDictionaryIsStartedWithTheWordInItsLanguage) {
  Key(u"QJENES", u"\\Program Files\\Dictionary\\dict.exe");
  CTestTranslator& app = AppWithTargetSelection(u"la casa", 3, 7);
  SendMessageW(app.m_mainWindow, WM_COMMAND, kDictionary, 0);
  EXPECT_EQ(FindWindowW(nullptr, u"Related Software"), nullptr);
  EXPECT_TRUE(ServeUntil([&] { return !OutputLines().empty(); }));
  EXPECT_EQ(OutputLines(), std::vector<std::string>{"dictionary: 0010 casa"});
}

TEST_F(RelatedSoftwareTest, ARemovedLibraryShowsFileNotFoundForEachCommand) {
  fs::remove(Library());
  CTestTranslator& app = AppWithTargetSelection(u"casa", 0, 4);
  for (UINT command : {kDictionary, kPhrases, kFlashCards}) {
    std::u16string shown;
    WhenIdle([&] {
      HWND box = FindWindowW(nullptr, u"File not found");
      ASSERT_NE(box, nullptr);
      shown = ItemText(box, kMessageBoxTextId);
      SendMessageW(box, WM_COMMAND, IDOK, 0);
    });
    SendMessageW(app.m_mainWindow, WM_COMMAND, command, 0);
    EXPECT_EQ(shown, u"\\Program Files\\Pembrolite Shared\\relink_8.dll") << command;
  }
  EXPECT_FALSE(EndRelatedSession(app.m_relatedSoftware)) << "no library to end the exchange with";
}

TEST_F(RelatedSoftwareTest, TheItemsAreGreyedWithoutASelectionAndWhileTranslating) {
  CTestTranslator& app = MakeApp();
  HMENU menu = CreatePopupMenu();
  for (UINT command : {kDictionary, kPhrases, kFlashCards})
    AppendMenuW(menu, MF_STRING | MF_GRAYED, command, u"item");
  auto enabled = [&] {
    app.EnableRelatedSoftwareItems(menu);
    int n = 0;
    for (UINT command : {kDictionary, kPhrases, kFlashCards})
      n += (GetMenuState(menu, command, MF_BYCOMMAND) & MF_GRAYED) == 0 ? 1 : 0;
    return n;
  };
  app.m_sourcePane->SetText(u"the house");
  SetFocus(app.m_sourcePane->Edit());
  SendMessageW(app.m_sourcePane->Edit(), EM_SETSEL, 4, 4);
  EXPECT_EQ(enabled(), 0) << "an empty selection";
  SendMessageW(app.m_sourcePane->Edit(), EM_SETSEL, 4, 9);
  EXPECT_EQ(enabled(), 3);
  SetFocus(app.m_mainWindow);
  EXPECT_EQ(enabled(), 0) << "no pane has the focus";
  SetFocus(app.m_sourcePane->Edit());
  // A translation on the stand-in engine: busy while it runs.
  app.m_worker = std::make_unique<CTranslateWorker>(&app);
  fs::create_symlink(KESTRELON_STUB_ENGINE, m_folder / "KV_STUB.dll");
  ASSERT_TRUE(app.m_worker->LoadEngine(u"\\KV_STUB.dll"));
  HMODULE engine = app.m_worker->library;
  static const WCHAR request[] = u"A. B.";
  ASSERT_TRUE(app.m_worker->Submit(request, 6));
  Sleep(500);
  ASSERT_TRUE(app.m_worker->IsBusy());
  EXPECT_EQ(enabled(), 0) << "a translation runs";
  for (int i = 0; i < 200 && app.m_worker->IsBusy(); ++i) {
    Pump();
    Sleep(50);  // the stand-in engine's time
  }
  Pump();
  EXPECT_FALSE(app.m_worker->IsBusy());
  app.m_worker.reset();
  FreeLibrary(engine);
  EXPECT_EQ(enabled(), 3) << "and not after it";
  DestroyMenu(menu);
}

// A kept flash-card object that records how its exchange ended.
int g_endCalls = 0;
int32_t CountEnd() {
  ++g_endCalls;
  return 0;
}
bool g_keptGone = false;

class CKeptFlashCards : public CRelatedLearningDlg {
public:
  CKeptFlashCards() : CRelatedLearningDlg(nullptr, nullptr, kRelatedInfoDialog, kRelatedLearning, u"", 9, 10) {
    m_endRelated = &CountEnd;
  }
  ~CKeptFlashCards() override { g_keptGone = true; }
};

TEST_F(RelatedSoftwareTest, ANewFlashCardCommandEndsAndDeletesTheKeptObjectFirst) {
  CTestTranslator& app = AppWithTargetSelection(u"casa", 0, 4);
  g_endCalls = 0;
  g_keptGone = false;
  auto* kept = new CKeptFlashCards;
  kept->m_library = LoadLibraryW(u"\\Program Files\\Pembrolite Shared\\relink_8.dll");
  ASSERT_NE(kept->m_library, nullptr);
  app.m_relatedSoftware = kept;
  bool goneWhenAsked = false;
  int endsWhenAsked = 0;
  WhenIdle([&] {
    goneWhenAsked = g_keptGone;
    endsWhenAsked = g_endCalls;
    HWND dialog = FindWindowW(nullptr, u"Add word to Mornvell");
    ASSERT_NE(dialog, nullptr);
    SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  SendMessageW(app.m_mainWindow, WM_COMMAND, kFlashCards, 0);
  EXPECT_TRUE(goneWhenAsked) << "the old object went before the new one ran";
  EXPECT_EQ(endsWhenAsked, 1) << "its exchange was ended once";
  ASSERT_NE(app.m_relatedSoftware, nullptr);
  EXPECT_NE(dynamic_cast<CRelatedLearningDlg*>(app.m_relatedSoftware), nullptr);

  // The end message ends and deletes the kept one.
  SendMessageW(app.m_mainWindow, wendrel::kMsgRelatedReply, 0, 0);
  EXPECT_EQ(app.m_relatedSoftware, nullptr);
}

// Screens 480 pixels wide and more show the large picture.
class RelatedSoftwareWideTest : public RelatedSoftwareTest {
protected:
  RelatedSoftwareWideTest() : RelatedSoftwareTest(SIZE{480, 640}) {}
};

TEST_F(RelatedSoftwareWideTest, TheInformationDialogShowsTheWidePicture) {
  CTestTranslator& app = AppWithTargetSelection(u"casa", 0, 4);
  bool narrowShown = true, wideShown = false;
  WhenIdle([&] {
    HWND dialog = FindWindowW(nullptr, u"Related Software");
    ASSERT_NE(dialog, nullptr);
    narrowShown = IsWindowVisible(GetDlgItem(dialog, kRelatedInfoPicture)) != FALSE;
    wideShown = IsWindowVisible(GetDlgItem(dialog, kRelatedInfoWidePicture)) != FALSE;
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  SendMessageW(app.m_mainWindow, WM_COMMAND, kPhrases, 0);
  EXPECT_FALSE(narrowShown);
  EXPECT_TRUE(wideShown);
}

}  // namespace
