// The core's word grabber: made from the settings, shown while another
// program is in front, its place kept at exit, and a tap on it bringing
// the other program's selection into the source pane.
#include "app/TranslatorAppWordGrabber.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/ui/WordGrabber.h"
#include "platform/Memory.h"
#include "platform/backend/InputTranslation.h"
#include "tests/app/TranslatorAppTestFixture.h"

namespace {

constexpr int kCmdExit = 45061;
constexpr const char16_t* kSelection = u"The white houses are big.";

std::u16string PaneText(CTextEntry& pane) {
  const int length = GetWindowTextLengthW(pane.Edit());
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  GetWindowTextW(pane.Edit(), text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

// Another program: a window of its own thread that copies its selection
// when it gets Ctrl+C.
LRESULT NotesProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && wParam == 'C' && (GetKeyState(VK_CONTROL) & 0x8000) != 0) {
    const size_t bytes = (std::char_traits<char16_t>::length(kSelection) + 1) * sizeof(WCHAR);
    HLOCAL block = LocalAlloc(LMEM_FIXED, bytes);
    std::memcpy(block, kSelection, bytes);
    if (OpenClipboard(window)) {
      EmptyClipboard();
      if (SetClipboardData(CF_UNICODETEXT, block) == nullptr)
        LocalFree(block);
      CloseClipboard();
    } else {
      LocalFree(block);
    }
    return 0;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

struct SNotes {
  HWND window = nullptr;
  HANDLE made = nullptr;
};

DWORD NotesThread(LPVOID parameter) {
  auto* notes = static_cast<SNotes*>(parameter);
  notes->window = CreateWindowExW(0, u"KvNotes", u"Notes", WS_POPUP, 0, 26, 240, 294, nullptr, nullptr,
                                  nullptr, nullptr);
  SetEvent(notes->made);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

class TranslatorAppWordGrabberTest : public TranslatorAppTest {
protected:
  explicit TranslatorAppWordGrabberTest(SIZE screen = SIZE{240, 320}) : TranslatorAppTest(screen) {}
  bool Shown() {
    CWordGrabber* grabber = m_app->m_wordGrabber;
    return grabber != nullptr && IsWindowVisible(grabber->FloatingWindow()) != FALSE;
  }
};

class TranslatorAppWordGrabberWideTest : public TranslatorAppWordGrabberTest {
protected:
  TranslatorAppWordGrabberWideTest() : TranslatorAppWordGrabberTest(SIZE{480, 640}) {}
};

}  // namespace

TEST_F(TranslatorAppWordGrabberTest, MadeHiddenAtTheStoredPlaceShownOnlyWhileAnotherProgramIsInFront) {
  CTestTranslator& app = MakeApp();
  app.GetSettings().Popup_X = 50;
  app.GetSettings().Popup_Y = 120;
  CreateWordGrabber(&app);
  ASSERT_NE(app.m_wordGrabber, nullptr);
  RECT place{};
  GetWindowRect(app.m_wordGrabber->FloatingWindow(), &place);
  EXPECT_EQ(place.left, 50);
  EXPECT_EQ(place.top, 120);
  EXPECT_EQ(place.right - place.left, 30) << "the small strip, 515";
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(WordGrabberDocked(app.m_wordGrabber));

  // Deactivated towards another program (no window of ours): shown; back:
  // hidden.
  SendMessageW(app.m_mainWindow, WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_TRUE(Shown());
  SendMessageW(app.m_mainWindow, WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_FALSE(Shown());
  // Switched off: never shown.
  app.GetSettings().Popup_Enabled = false;
  SendMessageW(app.m_mainWindow, WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_FALSE(Shown());
}

TEST_F(TranslatorAppWordGrabberWideTest, WideScreensDoubleThePlaceAndExitStoresItHalved) {
  CTestTranslator& app = MakeApp();
  app.GetSettings().Popup_X = 20;
  app.GetSettings().Popup_Y = 30;
  CreateWordGrabber(&app);
  ASSERT_NE(app.m_wordGrabber, nullptr);
  RECT place{};
  GetWindowRect(app.m_wordGrabber->FloatingWindow(), &place);
  EXPECT_EQ(place.left, 40);
  EXPECT_EQ(place.top, 60);
  EXPECT_EQ(place.right - place.left, 60) << "the wide strip, 629";
  // Dragged a little past the left edge, then Exit.
  MoveWindow(app.m_wordGrabber->FloatingWindow(), -12, 300, 60, 36, FALSE);
  SendMessageW(app.m_mainWindow, WM_COMMAND, kCmdExit, 0);
  Pump();
  EXPECT_EQ(app.GetSettings().Popup_X.Value(), -6);
  EXPECT_EQ(app.GetSettings().Popup_Y.Value(), 150);
  EXPECT_FALSE(app.GetSettings().Popup_InTop.Value());
}

TEST_F(TranslatorAppWordGrabberTest, ATapBringsTheOtherProgramsSelectionIntoTheSourcePane) {
  CTestTranslator& app = MakeApp();
  app.GetSettings().AutoTranslate = true;
  app.GetSettings().Popup_X = 20;
  app.GetSettings().Popup_Y = 200;
  CreateWordGrabber(&app);
  ASSERT_NE(app.m_wordGrabber, nullptr);
  app.m_sourcePane->SetText(u"before");

  WNDCLASSW cls{};
  cls.lpfnWndProc = NotesProcedure;
  cls.lpszClassName = u"KvNotes";
  RegisterClassW(&cls);
  SNotes notes;
  notes.made = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = CreateThread(nullptr, 0, NotesThread, &notes, 0, nullptr);
  WaitForSingleObject(notes.made, INFINITE);
  // Made hidden, so that its activation does not wait on this thread.
  ShowWindow(notes.window, SW_SHOWNOACTIVATE);
  SetForegroundWindow(notes.window);
  Pump();
  ASSERT_EQ(GetForegroundWindow(), notes.window);
  ASSERT_TRUE(Shown()) << "the translator lost the activation to another program";

  const POINT button{20 + 20, 200 + 9};
  GetWindowSystem()->PointerInput(EPointerAction::Move, button);
  GetWindowSystem()->PointerInput(EPointerAction::Down, button);
  Pump();
  GetWindowSystem()->PointerInput(EPointerAction::Up, button);
  Pump();
  EXPECT_EQ(GetForegroundWindow(), app.m_mainWindow);
  EXPECT_FALSE(Shown()) << "hidden as the translator comes forward";
  EXPECT_EQ(PaneText(*app.m_sourcePane), kSelection);
  EXPECT_EQ(app.translations, 1);

  PostMessageW(notes.window, WM_CLOSE, 0, 0);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  CloseHandle(notes.made);
  UnregisterClassW(u"KvNotes", nullptr);
}
