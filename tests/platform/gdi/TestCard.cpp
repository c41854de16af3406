#include "tests/platform/gdi/TestCard.h"

#include <string>

#include "platform/gdi/Gdi.h"

namespace {

struct SCardContext {
  HDC dc;
  int scale;
  int S(int value) const { return value * scale; }
};

void DrawLines(const SCardContext& card) {
  HPEN pen = CreatePen(PS_SOLID, card.scale, RGB(0, 0, 0));
  HPEN red = CreatePen(PS_SOLID, card.scale, RGB(0xFF, 0, 0));
  HGDIOBJ old = SelectObject(card.dc, pen);
  for (int i = 0; i < 5; ++i) {
    MoveToEx(card.dc, card.S(8), card.S(8 + 4 * i), nullptr);
    LineTo(card.dc, card.S(72), card.S(8 + 4 * i + 8 * i));
  }
  SelectObject(card.dc, red);
  const POINT frame[] = {{card.S(80), card.S(8)}, {card.S(150), card.S(8)}, {card.S(150), card.S(40)},
                         {card.S(80), card.S(40)}, {card.S(80), card.S(8)}};
  Polyline(card.dc, frame, 5);
  SelectObject(card.dc, old);
  DeleteObject(pen);
  DeleteObject(red);
}

void DrawShapes(const SCardContext& card) {
  HBRUSH yellow = CreateSolidBrush(RGB(0xFF, 0xFF, 0xE1));
  HPEN pen = CreatePen(PS_SOLID, card.scale, RGB(0, 0, 0x80));
  HGDIOBJ oldBrush = SelectObject(card.dc, yellow);
  HGDIOBJ oldPen = SelectObject(card.dc, pen);
  Rectangle(card.dc, card.S(160), card.S(8), card.S(196), card.S(40));
  Ellipse(card.dc, card.S(200), card.S(8), card.S(232), card.S(40));
  SelectObject(card.dc, oldBrush);
  SelectObject(card.dc, oldPen);
  DeleteObject(yellow);
  DeleteObject(pen);
}

void DrawEdges(const SCardContext& card) {
  const UINT edges[] = {EDGE_RAISED, EDGE_SUNKEN, BDR_SUNKENOUTER, BDR_RAISEDINNER, EDGE_ETCHED};
  for (int i = 0; i < 5; ++i) {
    RECT r{card.S(8 + 46 * i), card.S(52), card.S(48 + 46 * i), card.S(76)};
    FillRect(card.dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    for (int k = 0; k < card.scale; ++k)
      DrawEdge(card.dc, &r, edges[i], BF_RECT | BF_ADJUST);
  }
  RECT mono{card.S(8), card.S(82), card.S(232), card.S(94)};
  FillRect(card.dc, &mono, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1)));
  DrawEdge(card.dc, &mono, BDR_SUNKENOUTER, BF_MONO | BF_TOP | BF_RIGHT | BF_BOTTOM);
  RECT focus{card.S(12), card.S(84), card.S(100), card.S(92)};
  DrawFocusRect(card.dc, &focus);
}

void DrawRops(const SCardContext& card) {
  // A source of four colour bars blitted with each operation onto a
  // checked destination.
  const int size = card.S(20);
  HDC source = CreateCompatibleDC(card.dc);
  HBITMAP bitmap = CreateCompatibleBitmap(card.dc, size, size);
  HGDIOBJ oldBitmap = SelectObject(source, bitmap);
  const COLORREF bars[] = {RGB(0xFF, 0, 0), RGB(0, 0xFF, 0), RGB(0, 0, 0xFF), RGB(0xFF, 0xFF, 0xFF)};
  for (int i = 0; i < 4; ++i) {
    HBRUSH brush = CreateSolidBrush(bars[i]);
    RECT r{0, i * size / 4, size, (i + 1) * size / 4};
    FillRect(source, &r, brush);
    DeleteObject(brush);
  }
  const DWORD rops[] = {SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, NOTSRCCOPY, MERGEPAINT, DSTINVERT, PATCOPY};
  HBRUSH pattern = CreateSolidBrush(RGB(0x80, 0x40, 0xC0));
  HGDIOBJ oldBrush = SelectObject(card.dc, pattern);
  for (int i = 0; i < 8; ++i) {
    const int x = card.S(8 + 28 * i);
    const int y = card.S(104);
    RECT left{x, y, x + size / 2, y + size};
    RECT right{x + size / 2, y, x + size, y + size};
    FillRect(card.dc, &left, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    FillRect(card.dc, &right, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    BitBlt(card.dc, x, y, size, size, source, 0, 0, rops[i]);
  }
  // The same source enlarged twice.
  StretchBlt(card.dc, card.S(8), card.S(130), 2 * size, 2 * size, source, 0, 0, size, size, SRCCOPY);
  TransparentImage(card.dc, card.S(56), card.S(130), size, size, source, 0, 0, size, size, RGB(0xFF, 0xFF, 0xFF));
  SelectObject(card.dc, oldBrush);
  DeleteObject(pattern);
  SelectObject(source, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(source);
}

void DrawRegion(const SCardContext& card) {
  // A button shape with cut corners and a notch, filled through a clip.
  const int l = card.S(90), t = card.S(132), r = card.S(150), b = card.S(164);
  HRGN shape = CreateRectRgn(l, t, r, b);
  const POINT cuts[] = {{l, t}, {l, b - 1}, {r - 2, t}, {r - 1, t}, {r - 1, t + 1}, {r - 1, b - 1}, {l + 9, t}, {l + 9, b - 1}};
  for (const POINT& p : cuts) {
    HRGN pixel = CreateRectRgn(p.x, p.y, p.x + 1, p.y + 1);
    CombineRgn(shape, shape, pixel, RGN_DIFF);
    DeleteObject(pixel);
  }
  SaveDC(card.dc);
  SelectClipRgn(card.dc, shape);
  RECT all{l, t, r, b};
  FillRect(card.dc, &all, GetSysColorBrush(COLOR_HIGHLIGHT));
  RestoreDC(card.dc, -1);
  DeleteObject(shape);
}

void DrawTexts(const SCardContext& card) {
  struct SLine {
    const char16_t* face;
    int height;
    LONG weight;
    BYTE underline;
    const char16_t* text;
  };
  const SLine lines[] = {
      {u"Tahoma", -14, FW_NORMAL, 0, u"Translate: la casa blanca"},
      {u"Tahoma", -14, FW_BOLD, 0, u"Bold Tahoma 0123456789"},
      {u"Tahoma", -11, FW_NORMAL, 1, u"Underlined, 11 pixels"},
      {u"Courier New", -13, FW_NORMAL, 0, u"Courier New {}[]()"},
      {u"SILDoulosUnicodeIPA", -16, FW_NORMAL, 0, u"Doulos \u0283\u0254\u0259\u014b\u00e6"},
  };
  SetBkMode(card.dc, TRANSPARENT);
  int y = card.S(176);
  for (const SLine& line : lines) {
    HFONT font = CreateFontW(line.height * card.scale, 0, 0, 0, line.weight, 0, line.underline, 0, DEFAULT_CHARSET, 0,
                             0, ANTIALIASED_QUALITY, 0, line.face);
    HGDIOBJ old = SelectObject(card.dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(card.dc, &metrics);
    TextOutW(card.dc, card.S(8), y, line.text, static_cast<int>(std::char_traits<char16_t>::length(line.text)));
    y += metrics.tmHeight + card.S(2);
    SelectObject(card.dc, old);
    DeleteObject(font);
  }
  // Centred text in a box, an opaque fill and a coloured label.
  RECT box{card.S(8), card.S(286), card.S(232), card.S(312)};
  SetBkColor(card.dc, GetSysColor(COLOR_INFOBK));
  ExtTextOutW(card.dc, 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr);
  DrawEdge(card.dc, &box, BDR_SUNKENOUTER, BF_RECT | BF_MONO);
  SetTextColor(card.dc, RGB(0xC0, 0, 0));
  DrawTextW(card.dc, u"Centred & clipped", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace

void DrawTestCard(HDC dc, int scale) {
  RECT all{0, 0, 240 * scale, 320 * scale};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const SCardContext card{dc, scale};
  DrawLines(card);
  DrawShapes(card);
  DrawEdges(card);
  DrawRops(card);
  DrawRegion(card);
  DrawTexts(card);
}

void RenderTestCard(CSurface& surface, int scale) {
  surface.Resize(240 * scale, 320 * scale, 0x00FFFFFF);
  HDC dc = CreateSurfaceDC(&surface, POINT{0, 0}, RECT{0, 0, surface.Width(), surface.Height()});
  DrawTestCard(dc, scale);
  DeleteSurfaceDC(dc);
}
