// A parent window of the logging class with an EDIT child in DejaVu Sans
// at 14 pixels, and helpers to send the control its messages.
#pragma once

#include <string>

#include "platform/controls/Edit.h"
#include "tests/platform/user/UserFixture.h"

class EditTest : public UserTest {
protected:
  EditTest() {
    RegisterEditClass(nullptr);
    m_font = CreateFontW(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"DejaVu Sans");
  }
  ~EditTest() override {
    // Ending the thread takes windows away without messages: destroy them
    // so each control frees itself.
    if (m_parent != nullptr)
      DestroyWindow(m_parent);
    RunThreadEndHooks();
    UnregisterEditClass(nullptr);
    DeleteObject(m_font);
  }

  // A child edit of client size width x height (a border adds its frame).
  HWND MakeEdit(DWORD style, int width, int height, const char16_t* text = u"", int id = 7) {
    if (m_parent == nullptr)
      m_parent = Make(u"parent", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320);
    HWND edit = CreateWindowExW(
        0, u"EDIT", text, WS_CHILD | WS_VISIBLE | style, 0, 0, width, height, m_parent,
        reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), TRUE);
    return edit;
  }
  static LRESULT Send(HWND edit, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(edit, message, wParam, lParam);
  }
  static std::u16string Text(HWND edit) {
    std::u16string text(static_cast<size_t>(Send(edit, WM_GETTEXTLENGTH)) + 1, u'\0');
    const LRESULT count =
        Send(edit, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(count));
    return text;
  }
  static std::pair<int, int> Selection(HWND edit) {
    DWORD start = 0, end = 0;
    Send(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {static_cast<int>(start), static_cast<int>(end)};
  }
  static void SetText(HWND edit, const char16_t* text) {
    Send(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
  }
  // The notifications (high word of WM_COMMAND) the parent got from the edit.
  std::vector<WORD> Notifications(HWND edit) const {
    std::vector<WORD> out;
    for (const SLogged& entry : g_log.entries)
      if (entry.window == m_parent && entry.message == WM_COMMAND &&
          reinterpret_cast<HWND>(entry.lParam) == edit)
        out.push_back(HIWORD(entry.wParam));
    return out;
  }
  static POINT PosFromChar(HWND edit, int position) {
    const auto answer =
        static_cast<DWORD>(Send(edit, EM_POSFROMCHAR, static_cast<WPARAM>(position)));
    return POINT{static_cast<SHORT>(LOWORD(answer)), static_cast<SHORT>(HIWORD(answer))};
  }

  HWND m_parent = nullptr;
  HFONT m_font = nullptr;
};
