#include "app/ui/SlideTransition.h"

#include <cstdlib>

#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

CSlideTransition::~CSlideTransition() { FreePictures(); }

void CSlideTransition::FreePictures() {
  if (m_oldDc != nullptr) {
    SelectObject(m_oldDc, m_oldDcFirst);
    DeleteDC(m_oldDc);
  }
  if (m_newDc != nullptr) {
    SelectObject(m_newDc, m_newDcFirst);
    DeleteDC(m_newDc);
  }
  if (m_oldBitmap != nullptr)
    DeleteObject(m_oldBitmap);
  if (m_newBitmap != nullptr)
    DeleteObject(m_newBitmap);
  m_oldDc = m_newDc = nullptr;
  m_oldBitmap = m_newBitmap = nullptr;
  m_oldDcFirst = m_newDcFirst = nullptr;
}

void CSlideTransition::Prepare(HDC target, HDC newPicture, int32_t width, int32_t height,
                               int32_t distance, bool horizontal) {
  FreePictures();
  HDC oldDc = CreateCompatibleDC(target);
  HDC newDc = CreateCompatibleDC(target);
  HBITMAP oldBitmap = CreateCompatibleBitmap(target, width, height);
  HBITMAP newBitmap = CreateCompatibleBitmap(target, width, height);
  if (oldDc == nullptr || newDc == nullptr || oldBitmap == nullptr || newBitmap == nullptr) {
    if (oldDc != nullptr)
      DeleteDC(oldDc);
    if (newDc != nullptr)
      DeleteDC(newDc);
    if (oldBitmap != nullptr)
      DeleteObject(oldBitmap);
    if (newBitmap != nullptr)
      DeleteObject(newBitmap);
    m_running = false;
    return;
  }
  m_oldDc = oldDc;
  m_newDc = newDc;
  m_oldBitmap = oldBitmap;
  m_newBitmap = newBitmap;
  m_oldDcFirst = SelectObject(m_oldDc, m_oldBitmap);
  m_newDcFirst = SelectObject(m_newDc, m_newBitmap);
  m_width = width;
  m_height = height;
  BitBlt(m_oldDc, 0, 0, width, height, target, 0, 0, SRCCOPY);
  BitBlt(m_newDc, 0, 0, width, height, newPicture, 0, 0, SRCCOPY);
  m_distance = distance;
  m_horizontal = horizontal;
}

void CSlideTransition::Start(HWND window) {
  if (!HasPictures())
    return;
  SetTimer(window, kSlideTimer, m_interval, nullptr);
  m_running = true;
}

bool CSlideTransition::Step() {
  if (!HasPictures())
    return true;
  m_offset += m_step;
  if (m_offset < std::abs(m_distance)) {
    m_needsDrawing = true;
    return false;
  }
  return true;
}

int CSlideTransition::Draw(HDC target) {
  if (!HasPictures())
    return 0;
  const int32_t travel = std::abs(m_distance);
  if (m_offset > travel)
    m_offset = travel;
  const int32_t w = m_width;
  const int32_t h = m_height;
  const int32_t o = m_offset;
  const int32_t x0 = m_originX;
  const int32_t y0 = m_originY;
  if (m_horizontal) {
    if (m_distance < 1) {
      BitBlt(target, x0 + o, 0, w - o, h, m_oldDc, x0, 0, SRCCOPY);
      BitBlt(target, x0, 0, o, h, m_newDc, w - o - m_extraOffset[2], 0, SRCCOPY);
    } else {
      BitBlt(target, x0, 0, w - o, h, m_oldDc, x0 + o, 0, SRCCOPY);
      BitBlt(target, x0 - o + w, 0, o, h, m_newDc, m_extraOffset[0], 0, SRCCOPY);
    }
  } else {
    if (m_distance < 1) {
      BitBlt(target, 0, y0 + o, w, h - o, m_oldDc, 0, y0, SRCCOPY);
      BitBlt(target, 0, y0, w, o, m_newDc, 0, h - o - m_extraOffset[3], SRCCOPY);
    } else {
      BitBlt(target, 0, y0, w, h - o, m_oldDc, 0, y0 + o, SRCCOPY);
      BitBlt(target, 0, y0 - o + h, w, o, m_newDc, 0, m_extraOffset[1], SRCCOPY);
    }
  }
  m_needsDrawing = false;
  return 1;
}

void CSlideTransition::Stop(HWND window) {
  KillTimer(window, kSlideTimer);
  FreePictures();
  m_distance = 0;
  m_offset = 0;
  m_running = false;
  m_needsDrawing = false;
}
