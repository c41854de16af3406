// wintool: lists the session's windows, sends and posts to them, reads
// their text and saves their surfaces (tools/wintool/WinTool.h).
#include "tools/wintool/WinTool.h"

int main(int argc, char** argv) { return WinToolMain(argc, argv); }
