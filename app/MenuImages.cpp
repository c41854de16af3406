#include "app/MenuImages.h"

#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

void CMenuImages::Rebuild(HMENU menu) {
  m_order.clear();
  for (UINT position = 0;; ++position) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_TYPE | MIIM_ID;
    if (!GetMenuItemInfoW(menu, position, TRUE, &info))
      break;
    if ((info.fType & MFT_OWNERDRAW) != 0)
      m_order.insert(m_order.begin(), info.wID);
  }
}

bool CMenuImages::HasImage(UINT command) const {
  return std::find(m_order.begin(), m_order.end(), command) != m_order.end();
}

void CMenuImages::SetItemHeight(UINT command, int height) {
  if (HasImage(command))
    m_heights[command] = height;
}

int CMenuImages::ImageOffset(UINT command) const {
  if (m_heights.find(command) == m_heights.end())
    return -1;
  int offset = 0;
  for (UINT id : m_order) {
    if (id == command)
      return offset;
    const auto height = m_heights.find(id);
    if (height != m_heights.end())
      offset += height->second;
  }
  return -1;
}

void CMenuImages::DrawImage(HDC dc, UINT command, const RECT& item) const {
  const int offset = ImageOffset(command);
  if (offset < 0 || m_bitmap == nullptr)
    return;
  BITMAP picture{};
  if (GetObjectW(m_bitmap, sizeof picture, &picture) == 0 || offset >= picture.bmHeight)
    return;
  const int height = item.bottom - item.top;
  int sourceY = picture.bmHeight - offset - height;
  int destinationY = item.top;
  int rows = height;
  if (sourceY < 0) {
    // The slice reaches above the picture: only its lower rows exist.
    destinationY -= sourceY;
    rows += sourceY;
    sourceY = 0;
  }
  if (rows <= 0)
    return;
  HDC source = CreateCompatibleDC(dc);
  if (source == nullptr)
    return;
  HGDIOBJ old = SelectObject(source, m_bitmap);
  BitBlt(dc, item.left, destinationY, picture.bmWidth, rows, source, 0, sourceY, SRCCOPY);
  SelectObject(source, old);
  DeleteDC(source);
}

void CMenuImages::SetBitmap(HBITMAP bitmap) { m_bitmap = bitmap; }
