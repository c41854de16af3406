// The drawing layer's test card: lines, edges, raster operations, shapes,
// a region and text in three faces, drawn through the public calls onto a
// surface of 240 x 320 pixels times scale (pens and sizes scaled too).
// Tests check its pixels; the headless screen's PNG writer turns it into
// the golden picture.
#pragma once

#include "platform/Types.h"
#include "platform/gdi/Surface.h"

// Draws the card on a context whose top-left 240 x 320 pixels times scale
// it covers (white first); the card program paints its window with it.
void DrawTestCard(HDC dc, int scale);
// The card on a surface of its own size.
void RenderTestCard(CSurface& surface, int scale);
