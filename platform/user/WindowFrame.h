// The frames that the processes of a window session exchange over their
// sockets: a fixed header, then a body of fixed fields, a data block and
// a list of window entries, all little-endian and written field by field.
// A frame from the socket is checked field by field before any use.
#pragma once

#include "platform/Types.h"

#include <string>
#include <vector>

// The kinds of frame. Every request is answered by one kAnswer frame,
// except kFrameNotify and a broadcast by kFrameByNotify, which are not.
inline constexpr WORD kFrameList = 1;       // top-level windows (window 0: all)
inline constexpr WORD kFrameSend = 2;       // a message sent to a window
inline constexpr WORD kFramePost = 3;       // a message posted to a window
inline constexpr WORD kFrameNotify = 4;     // a message sent without waiting
inline constexpr WORD kFrameBroadcast = 5;  // to every top-level window; flags say how
inline constexpr WORD kFrameForeground = 6; // brings a window to the front
inline constexpr WORD kFrameShot = 7;       // a copy of a window's surface
inline constexpr WORD kFrameAnswer = 0x80;

// Flags of a message frame.
inline constexpr DWORD kFrameHasText = 1;    // lParam stands for the text in the data
inline constexpr DWORD kFrameByPost = 2;     // a broadcast posted
inline constexpr DWORD kFrameByNotify = 4;   // a broadcast sent without waiting
inline constexpr DWORD kFrameKnownFlags = 7;

inline constexpr size_t kFrameHeaderSize = 12;
inline constexpr DWORD kFrameMaxBody = 24u << 20;
inline constexpr DWORD kFrameMaxData = 20u << 20;
inline constexpr DWORD kFrameMaxEntries = 4096;
inline constexpr WORD kFrameMaxText = 4096;  // units of a class name or title

struct SFrameWindow {
  uint64_t window = 0;
  DWORD processId = 0;
  DWORD threadId = 0;
  RECT rect{};
  std::u16string className;
  std::u16string title;
};

struct SWindowFrame {
  WORD kind = 0;
  uint64_t window = 0;
  DWORD message = 0;
  DWORD flags = 0;
  uint64_t wParam = 0;
  uint64_t lParam = 0;
  uint64_t extra = 0;   // WM_COPYDATA's dwData
  int64_t result = 0;
  DWORD status = 0;     // an error word, 0 for success
  DWORD timeout = 0;    // milliseconds the sender waits
  std::vector<BYTE> data;
  std::vector<SFrameWindow> windows;
};

// The frame as bytes, header first. Class names and titles longer than
// kFrameMaxText are cut.
void EncodeWindowFrame(const SWindowFrame& frame, std::vector<BYTE>& out);
// The body length the header gives; false for a header that is not ours
// (magic, version, kind) or whose length is out of range.
bool ParseWindowFrameHeader(const BYTE* header, WORD& kind, DWORD& bodyLength);
// A body of that kind: every field in range, the sizes within the bytes,
// nothing left over.
bool ParseWindowFrameBody(WORD kind, const BYTE* body, size_t size, SWindowFrame& frame);
// Header and body in one block of bytes (the fuzz target's entry).
bool ParseWindowFrame(const BYTE* bytes, size_t size, SWindowFrame& frame);

// UTF-16 text as the data block holds it and back (false for an odd size).
void TextToFrameData(const std::u16string& text, std::vector<BYTE>& data);
bool FrameDataToText(const std::vector<BYTE>& data, std::u16string& text);
