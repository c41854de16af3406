// Accelerator tables: the compiled table, the entries' bytes, and the
// translation of keys into commands that keeps them from the focus.
#include <cstdint>
#include <vector>

#include "platform/Error.h"
#include "platform/backend/InputTranslation.h"
#include "tests/platform/user/UserFixture.h"

namespace {

constexpr UINT kCopy = 57634;
constexpr UINT kOpen = 57601;

class AcceleratorTest : public UserTest {
protected:
  AcceleratorTest() {
    m_main = Make(u"Main", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320);
    m_edit = Make(u"Edit", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, m_main, 5);
    m_table = LoadAcceleratorsW(nullptr, MAKEINTRESOURCEW(563));
    SetFocus(m_edit);
    Pump();
    g_log.Clear();
  }
  ~AcceleratorTest() override {
    DestroyAcceleratorTable(m_table);
    DestroyWindow(m_main);
  }

  // The program's loop: what the table translates goes no further.
  void PumpThroughTable() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (TranslateAcceleratorW(m_main, m_table, &msg))
        continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  void Press(BYTE key, bool withControl) {
    if (withControl)
      keybd_event(VK_CONTROL, 0, 0, 0);
    keybd_event(key, 0, 0, 0);
    keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
    if (withControl)
      keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
    PumpThroughTable();
  }
  std::vector<WPARAM> Commands() const {
    std::vector<WPARAM> out;
    for (const SLogged& entry : g_log.entries)
      if (entry.window == m_main && entry.message == WM_COMMAND)
        out.push_back(entry.wParam);
    return out;
  }
  bool EditGot(UINT message, WPARAM wParam) const {
    for (const SLogged& entry : g_log.entries)
      if (entry.window == m_edit && entry.message == message && entry.wParam == wParam)
        return true;
    return false;
  }

  HWND m_main = nullptr;
  HWND m_edit = nullptr;
  HACCEL m_table = nullptr;
};

}  // namespace

TEST_F(AcceleratorTest, TheCompiledTableHoldsItsEntriesInOrder) {
  ASSERT_NE(m_table, nullptr);
  ASSERT_EQ(CopyAcceleratorTableW(m_table, nullptr, 0), 3);
  ACCEL entries[3] = {};
  ASSERT_EQ(CopyAcceleratorTableW(m_table, entries, 3), 3);
  EXPECT_EQ(entries[0].fVirt, FVIRTKEY | FCONTROL);
  EXPECT_EQ(entries[0].key, 'C');
  EXPECT_EQ(entries[0].cmd, kCopy);
  EXPECT_EQ(entries[1].fVirt, 0);
  EXPECT_EQ(entries[1].key, 15);  // ^O
  EXPECT_EQ(entries[2].key, VK_F1);
}

TEST_F(AcceleratorTest, ControlCBecomesTheCopyCommandAndNeverReachesTheFocus) {
  Press('C', true);
  EXPECT_EQ(Commands(), std::vector<WPARAM>{MAKEWPARAM(kCopy, 1)});
  EXPECT_FALSE(EditGot(WM_KEYDOWN, 'C'));
  EXPECT_FALSE(EditGot(WM_CHAR, 3));
  EXPECT_TRUE(EditGot(WM_KEYUP, 'C'));
}

TEST_F(AcceleratorTest, KeysAreMatchedWithExactlyTheirModifiers) {
  struct Case { BYTE key; bool control; UINT command; };
  for (auto [key, control, command] : {Case{'C', false, 0}, {VK_F1, false, 3}, {VK_F1, true, 0}, {'O', true, kOpen}}) {
    g_log.Clear();
    Press(key, control);
    const std::vector<WPARAM> expected =
        command != 0 ? std::vector<WPARAM>{MAKEWPARAM(static_cast<WORD>(command), 1)} : std::vector<WPARAM>{};
    EXPECT_EQ(Commands(), expected) << int(key) << " " << control;
  }
  // A character entry takes the character, the key itself still reaches the focus.
  EXPECT_TRUE(EditGot(WM_KEYDOWN, 'O'));
  EXPECT_FALSE(EditGot(WM_CHAR, 15));
}

TEST_F(AcceleratorTest, ABadTableTranslatesNothing) {
  MSG msg{m_main, WM_KEYDOWN, VK_F1, 0, 0, {}};
  EXPECT_EQ(TranslateAcceleratorW(m_main, nullptr, &msg), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_ACCEL_HANDLE);
  EXPECT_TRUE(Commands().empty());
}

TEST(AcceleratorBytes, TablesWhoseEntriesDoNotFitAreRefused) {
  auto entry = [](int flags, int key, int command) {
    return std::vector<uint8_t>{static_cast<uint8_t>(flags), 0, static_cast<uint8_t>(key), 0,
                                static_cast<uint8_t>(command & 0xFF), static_cast<uint8_t>(command >> 8), 0, 0};
  };
  auto join = [](std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  std::vector<uint8_t> cut = entry(0x81, 'C', 1);
  cut.pop_back();
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int entries;  // -1: refused
  };
  const std::vector<Case> cases = {
      {"one entry", entry(0x89, 'C', 57634), 1},
      {"two entries", join(entry(0x01, 'A', 1), entry(0x81, 'B', 2)), 2},
      {"bytes after the last", join(entry(0x81, 'A', 1), {1, 2, 3}), 1},
      {"nothing", {}, -1},
      {"a cut entry", cut, -1},
      {"no last entry", join(entry(0x01, 'A', 1), entry(0x01, 'B', 2)), -1},
      {"unknown flags", entry(0xC1, 'A', 1), -1},
  };
  for (const Case& c : cases) {
    HACCEL table = LoadAcceleratorsSized(c.bytes.data(), c.bytes.size());
    if (c.entries < 0) {
      EXPECT_EQ(table, nullptr) << c.what;
      EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA) << c.what;
    } else {
      ASSERT_NE(table, nullptr) << c.what;
      EXPECT_EQ(CopyAcceleratorTableW(table, nullptr, 0), c.entries) << c.what;
      DestroyAcceleratorTable(table);
    }
  }
}
