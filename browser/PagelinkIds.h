// The resource ids of the context-menu server. Shared by the sources and
// the resource script.
#pragma once

#define IDR_TYPELIB 1
#define IDR_PEXPLHELPER 102
#define IDR_IEMENUEXTENT 103
