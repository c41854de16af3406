// The drawing layer's test card: lines, edges, raster operations, shapes,
// a region and text in three faces, drawn through the public calls onto a
// surface of 240 x 320 pixels times scale (pens and sizes scaled too).
// Tests check its pixels; the headless screen's PNG writer turns it into
// the golden picture.
#pragma once

#include "platform/gdi/Surface.h"

void RenderTestCard(CSurface& surface, int scale);
