// A sliding change from one picture to another inside a window: the old
// picture leaves by one edge while the new one comes in behind it, in equal
// steps driven by the window's timer kSlideTimer.
//
// Use: set the interval and the step; Prepare with the target context (its
// (0, 0, width, height) is the old picture) and a context holding the new
// picture; Start; at each WM_TIMER kSlideTimer call Step, and Stop when it
// reports done (else invalidate); at each paint Draw into the target.
// The sign of the distance gives the direction: 1 or more slides left
// (or up), below 1 slides right (or down).
#pragma once

#include <cstdint>

#include "platform/Types.h"

inline constexpr UINT_PTR kSlideTimer = 7777;

class CSlideTransition {
public:
  CSlideTransition() = default;
  // Deletes the pictures that still exist.
  virtual ~CSlideTransition();
  CSlideTransition(const CSlideTransition&) = delete;
  CSlideTransition& operator=(const CSlideTransition&) = delete;

  // Replaces the pictures by copies of target's and newPicture's
  // (0, 0, width, height). Contexts that cannot be made leave the object
  // without pictures (and not running); a running timer and the offset go on.
  void Prepare(HDC target, HDC newPicture, int32_t width, int32_t height, int32_t distance,
               bool horizontal);
  // Starts the timer on the window with the interval and sets running;
  // nothing without pictures.
  void Start(HWND window);
  // Advances by one step: true when done (always without pictures). The
  // offset keeps any overshoot past |distance|.
  bool Step();
  // Draws both pictures at the current offset (limited to |distance|): 1,
  // or 0 without pictures.
  int Draw(HDC target);
  // Stops the timer, frees the pictures and clears distance, offset,
  // running and needs-drawing.
  void Stop(HWND window);

  UINT m_interval = 0;   // ms
  int32_t m_step = 0;    // pixels per tick
  int32_t m_originX = 0;
  int32_t m_originY = 0;
  // Added to the new picture's source position for a slide to the left,
  // up, to the right and down.
  int32_t m_extraOffset[4] = {0, 0, 0, 0};

  bool HasPictures() const { return m_oldDc != nullptr && m_newDc != nullptr; }
  bool Running() const { return m_running; }
  bool NeedsDrawing() const { return m_needsDrawing; }
  int32_t Offset() const { return m_offset; }
  int32_t Distance() const { return m_distance; }

private:
  void FreePictures();

  HDC m_oldDc = nullptr;
  HDC m_newDc = nullptr;
  HBITMAP m_oldBitmap = nullptr;
  HBITMAP m_newBitmap = nullptr;
  HGDIOBJ m_oldDcFirst = nullptr;  // what the contexts held before the bitmaps
  HGDIOBJ m_newDcFirst = nullptr;
  int32_t m_width = 0;
  int32_t m_height = 0;
  int32_t m_distance = 0;
  int32_t m_offset = 0;
  bool m_horizontal = false;
  bool m_running = false;
  bool m_needsDrawing = false;
};
