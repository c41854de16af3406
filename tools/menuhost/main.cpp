// menuhost: the context-menu server's host (tools/menuhost/MenuHost.h).
#include "tools/menuhost/MenuHost.h"

int main(int argc, char** argv) { return MenuHostMain(argc, argv); }
