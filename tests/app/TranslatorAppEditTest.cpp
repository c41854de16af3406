// The core's pane edit procedures and toolbars: the marks kept under their
// words while the user types, deletes, pastes, cuts and undoes; paste and
// translate; the context menu on a hold; the toolbar states.
#include "tests/app/TranslatorAppTestFixture.h"

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Memory.h"
#include "platform/backend/Backend.h"
#include "platform/backend/InputTranslation.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Toolbar.h"
#include "platform/user/Clipboard.h"
#include "platform/user/Menu.h"
#include "tests/support/Golden.h"

namespace {

using Marks = std::vector<std::pair<int32_t, int32_t>>;

POINT g_holdAt{};
// Run while the context menu is up, just before it is left.
std::function<void()> g_whileMenuOpen;

void LiftPointer(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  GetWindowSystem()->PointerInput(EPointerAction::Up, g_holdAt);
}

// The pen put down on the edit's client point and lifted `ms` later on the
// virtual clock, apart from any earlier tap so that no double tap is seen.
void PressOnEdit(HWND edit, POINT at, UINT ms) {
  ClientToScreen(edit, &at);
  Sleep(GetDoubleClickTime() + 1);
  g_holdAt = at;
  SetTimer(nullptr, 0, ms, LiftPointer);
  GetWindowSystem()->PointerInput(EPointerAction::Move, at);
  GetWindowSystem()->PointerInput(EPointerAction::Down, at);
}

// The clipboard holds `text` (nothing for null).
void SetClipboardText(const char16_t* text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  if (text != nullptr) {
    const size_t bytes = (std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t);
    HLOCAL block = LocalAlloc(LMEM_FIXED, bytes);
    std::memcpy(block, text, bytes);
    SetClipboardData(CF_UNICODETEXT, block);
  }
  CloseClipboard();
}

std::u16string TextOf(CTextEntry& pane) {
  std::u16string text(static_cast<size_t>(pane.GetTextLength()) + 1, u'\0');
  text.resize(static_cast<size_t>(pane.GetText(text.data(), static_cast<int32_t>(text.size()))));
  return text;
}

Marks MarksOf(CTextEntry& pane) {
  Marks marks;
  for (int32_t i = 0; i < pane.Marks().GetSize(); ++i)
    marks.emplace_back(pane.Marks().GetAt(i).start, pane.Marks().GetAt(i).end);
  return marks;
}

// Records the context menu's item states as it opens and leaves it.
class CMenuWatchingTranslator : public CTestTranslator {
public:
  using CTestTranslator::CTestTranslator;
  LRESULT SourceEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_INITMENUPOPUP && !menuSeen) {
      menuSeen = true;
      HMENU menu = reinterpret_cast<HMENU>(wParam);
      for (UINT command : {45034u, 45035u, 45036u, 45037u, 45038u, 45009u, 45062u, 45030u})
        grayed.push_back((GetMenuState(menu, command, MF_BYCOMMAND) & MF_GRAYED) != 0);
      // Left once the menu runs.
      SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        if (g_whileMenuOpen)
          g_whileMenuOpen();
        EndMenu();
      });
    }
    return CTestTranslator::SourceEditProc(window, message, wParam, lParam);
  }
  bool menuSeen = false;
  std::vector<bool> grayed;
};

class TranslatorAppEditTest : public TranslatorAppTest {
protected:
  ~TranslatorAppEditTest() override {
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      CloseClipboard();
    }
  }
  // "uno dos tres cuatro" with dos, tres and cuatro marked.
  void Prepare(CTextEntry& pane) {
    pane.SetText(u"uno dos tres cuatro");
    pane.Marks().RemoveAll();
    pane.Marks().Add(4, 6);
    pane.Marks().Add(8, 11);
    pane.Marks().Add(13, 18);
  }
};

TEST_F(TranslatorAppEditTest, EditsKeepTheMarksUnderTheirWords) {
  struct Case {
    const char* what;
    bool target;
    DWORD start, end;
    UINT message;
    WPARAM wParam;
    std::u16string text;
    Marks marks;
  };
  const Case cases[] = {
      {"typed before a mark", false, 3, 3, WM_CHAR, 'x', u"unox dos tres cuatro", {{5, 7}, {9, 12}, {14, 19}}},
      {"typed inside a mark", false, 5, 5, WM_CHAR, 'x', u"uno dxos tres cuatro", {{9, 12}, {14, 19}}},
      {"typed after a mark", false, 7, 7, WM_CHAR, 'x', u"uno dosx tres cuatro", {{4, 6}, {9, 12}, {14, 19}}},
      {"typed over a selection", false, 4, 12, WM_CHAR, 'x', u"uno x cuatro", {{6, 11}}},
      {"Delete before a mark", false, 4, 4, WM_KEYDOWN, VK_DELETE, u"uno os tres cuatro", {{7, 10}, {12, 17}}},
      {"Delete between marks", false, 7, 7, WM_KEYDOWN, VK_DELETE, u"uno dostres cuatro", {{4, 6}, {7, 10}, {12, 17}}},
      {"Enter in the target", true, 7, 7, WM_CHAR, 13, u"uno dos\r\n tres cuatro", {{4, 6}, {10, 13}, {15, 20}}},
      {"Enter in the source", false, 7, 7, WM_CHAR, 13, u"uno dos\r\n tres cuatro", {{4, 6}, {10, 13}, {15, 20}}},
      {"paste before marks", false, 3, 3, WM_PASTE, 0, u"unoab dos tres cuatro", {{6, 8}, {10, 13}, {15, 20}}},
      {"cut of a marked word", false, 4, 8, WM_CUT, 0, u"uno tres cuatro", {{4, 7}, {9, 14}}},
      {"clear of a marked word", true, 8, 13, WM_CLEAR, 0, u"uno dos cuatro", {{4, 6}, {8, 13}}},
      {"cut of nothing", false, 5, 5, WM_CUT, 0, u"uno dos tres cuatro", {{4, 6}, {8, 11}, {13, 18}}},
      {"undo", true, 0, 0, EM_UNDO, 0, u"uno dos tres cuatro", {}},
  };
  CTestTranslator& app = MakeApp();
  SetClipboardText(u"ab");
  for (const Case& c : cases) {
    CTextEntry& pane = c.target ? *app.m_targetPane : *app.m_sourcePane;
    Prepare(pane);
    SendMessageW(pane.Edit(), EM_SETSEL, c.start, static_cast<LPARAM>(c.end));
    SendMessageW(pane.Edit(), c.message, c.wParam, 0);
    EXPECT_EQ(TextOf(pane), c.text) << c.what;
    EXPECT_EQ(MarksOf(pane), c.marks) << c.what;
  }
}

TEST_F(TranslatorAppEditTest, PasteTranslatesOnlyInTheSourceWithAutoTranslate) {
  struct Case {
    bool target;
    bool autoTranslate;
    int translations;
  };
  CTestTranslator& app = MakeApp();
  SetClipboardText(u"hola");
  for (const Case c : {Case{false, true, 1}, Case{false, false, 0}, Case{true, true, 0}}) {
    app.GetSettings().AutoTranslate = c.autoTranslate;
    app.translations = 0;
    CTextEntry& pane = c.target ? *app.m_targetPane : *app.m_sourcePane;
    pane.SetText(u"");
    SendMessageW(pane.Edit(), WM_COMMAND, 45036, 0);
    Pump();
    EXPECT_EQ(TextOf(pane), u"hola");
    EXPECT_EQ(app.translations, c.translations) << c.target << c.autoTranslate;
  }
  // Without text on the clipboard the source's paste leaves the pane.
  SetClipboardText(nullptr);
  app.GetSettings().AutoTranslate = true;
  app.translations = 0;
  app.m_sourcePane->SetText(u"");
  SendMessageW(app.m_sourcePane->Edit(), WM_COMMAND, 45043, 0);
  Pump();
  EXPECT_EQ(TextOf(*app.m_sourcePane), u"");
  EXPECT_EQ(app.translations, 0);
}

TEST_F(TranslatorAppEditTest, HoldOpensTheContextMenuGreyedByThePane) {
  m_app = std::make_unique<CMenuWatchingTranslator>(m_product);
  ASSERT_TRUE(m_app->CreateWindows());
  Pump();
  auto& app = static_cast<CMenuWatchingTranslator&>(*m_app);
  SetClipboardText(nullptr);
  app.m_sourcePane->SetText(u"la casa");
  SendMessageW(app.m_sourcePane->Edit(), EM_SETSEL, 2, 2);
  // Held 600 ms, lifted while the gesture waits.
  PressOnEdit(app.m_sourcePane->Edit(), POINT{20, 10}, 600);
  Pump();
  ASSERT_TRUE(app.menuSeen);
  // Cut, Copy, Paste, Clear greyed (no selection, no clipboard text), Select
  // all, Say and Save enabled (text), Translate greyed (no selection).
  EXPECT_EQ(app.grayed, (std::vector<bool>{true, true, true, true, false, false, true, false}));
  EXPECT_EQ(GetFocus(), app.m_sourcePane->Edit());
}

TEST_F(TranslatorAppEditTest, TheHoldMenuOverASelectionLooksAsItShould) {
  m_app = std::make_unique<CMenuWatchingTranslator>(m_product);
  ASSERT_TRUE(m_app->CreateWindows());
  Pump();
  auto& app = static_cast<CMenuWatchingTranslator&>(*m_app);
  SetClipboardText(u"copiado");
  app.m_sourcePane->SetText(u"The white house");
  SendMessageW(app.m_sourcePane->Edit(), EM_SETSEL, 4, 9);
  ::testing::AssertionResult same = ::testing::AssertionFailure() << "the menu never opened";
  g_whileMenuOpen = [&] {
    same = MatchesGolden(m_screen.Backend().Composite(),
                         std::string(KESTRELON_APP_GOLDEN_DIR) + "/context-menu-240x320.png");
  };
  PressOnEdit(app.m_sourcePane->Edit(), POINT{30, 10}, 600);
  Pump();
  g_whileMenuOpen = nullptr;
  ASSERT_TRUE(app.menuSeen);
  // The owner-drawn items with Cut, Copy, Paste and Clear enabled by the
  // selection and the clipboard, and the related-software submenu last.
  EXPECT_TRUE(same);
}

TEST_F(TranslatorAppEditTest, APlainTapPlacesTheCaretAndLetsThePointerGo) {
  CTestTranslator& app = MakeApp();
  app.m_sourcePane->SetText(u"la casa");
  SendMessageW(app.m_sourcePane->Edit(), EM_SETSEL, 0, 7);
  PressOnEdit(app.m_sourcePane->Edit(), POINT{1, 8}, 100);
  Pump();
  MSG msg;
  while (GetAsyncKeyState(VK_LBUTTON) != 0 && GetMessageW(&msg, nullptr, 0, 0) > 0)
    DispatchMessageW(&msg);
  Pump();
  DWORD start = 0, end = 0;
  SendMessageW(app.m_sourcePane->Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, end);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(TranslatorAppEditTest, ToolbarsGreyByThePanesAndTheTranslation) {
  constexpr BYTE E = TBSTATE_ENABLED, G = TBSTATE_INDETERMINATE, C = TBSTATE_CHECKED;
  struct Case {
    const char* what;
    const char16_t* text;
    DWORD selEnd;
    bool clipboard, autoTranslate, translating;
    std::vector<BYTE> source;  // 650 651 652 653 654 655 656 45054
    std::vector<BYTE> target;  // 652 653 654 657 655 45054
  };
  const Case cases[] = {
      {"text, no selection, clipboard", u"hola", 0, true, true, false,
       {E | C, E, G, G, E, E, E, E}, {G, G, E, E, E, E}},
      {"text, selection, no clipboard", u"hola", 2, false, false, false,
       {E, E, E, E, G, E, E, E}, {E, E, G, E, E, E}},
      {"empty panes", u"", 0, true, false, false, {E, G, G, G, E, G, G, G}, {G, G, E, G, G, G}},
      {"translating", u"hola", 2, true, true, true, {G | C, G, G, G, G, G, G, G}, {G, G, G, G, G, G}},
  };
  CTestTranslator& app = MakeApp();
  const int sourceButtons[] = {650, 651, 652, 653, 654, 655, 656, 45054};
  const int targetButtons[] = {652, 653, 654, 657, 655, 45054};
  for (const Case& c : cases) {
    SetClipboardText(c.clipboard ? u"x" : nullptr);
    app.GetSettings().AutoTranslate = c.autoTranslate;
    // The check mark as the setting left it before the translation.
    app.UpdateSourceToolbar(false);
    for (CTextEntry* pane : {app.m_sourcePane.get(), app.m_targetPane.get()}) {
      pane->SetText(c.text);
      SendMessageW(pane->Edit(), EM_SETSEL, 0, static_cast<LPARAM>(c.selEnd));
    }
    app.UpdateSourceToolbar(c.translating);
    app.UpdateTargetToolbar(c.translating);
    std::vector<BYTE> source, target;
    for (int id : sourceButtons)
      source.push_back(static_cast<BYTE>(SendMessageW(app.m_sourcePane->Toolbar(), TB_GETSTATE, id, 0)));
    for (int id : targetButtons)
      target.push_back(static_cast<BYTE>(SendMessageW(app.m_targetPane->Toolbar(), TB_GETSTATE, id, 0)));
    EXPECT_EQ(source, c.source) << c.what;
    EXPECT_EQ(target, c.target) << c.what;
  }
}

TEST_F(TranslatorAppEditTest, TypingClearsTheTranslationIsCurrentFlag) {
  CTestTranslator& app = MakeApp();
  app.m_sourcePane->SetText(u"hola");
  Pump();
  app.m_sourceTranslated = true;
  SendMessageW(app.m_sourcePane->Edit(), WM_CHAR, 'x', 0);
  Pump();
  EXPECT_FALSE(app.m_sourceTranslated);
}

TEST_F(TranslatorAppEditTest, ToolbarButtonsReachTheirEdits) {
  CTestTranslator& app = MakeApp();
  app.m_sourcePane->SetText(u"uno dos");
  SendMessageW(app.m_sourcePane->Edit(), EM_SETSEL, 0, 4);
  app.OnSourcePaneCommand(MAKEWPARAM(wendrel::kCmdCut, 0));
  Pump();
  EXPECT_EQ(TextOf(*app.m_sourcePane), u"dos");
  app.OnTargetPaneCommand(MAKEWPARAM(wendrel::kCmdPaste, 0));
  Pump();
  EXPECT_EQ(TextOf(*app.m_targetPane), u"uno ");
  // Say without a voice changes nothing.
  const int32_t image = app.m_sourcePane->GetButtonImage(wendrel::kCmdSay);
  EXPECT_EQ(app.Say(app.m_sourcePane->Edit(), 1034), 0);
  EXPECT_EQ(app.m_sourcePane->GetButtonImage(wendrel::kCmdSay), image);
  app.OnSpeechDone(0, 0);
  EXPECT_EQ(app.m_sourcePane->GetButtonImage(wendrel::kCmdSay), image);
}

}  // namespace
