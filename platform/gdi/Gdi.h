// The drawing interface: device contexts over surfaces and the objects
// selected into them, as one include for the layers above.
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/BmpReader.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/FaceTable.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiErrors.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Paint.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/StockObjects.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SystemColors.h"
#include "platform/gdi/Text.h"
