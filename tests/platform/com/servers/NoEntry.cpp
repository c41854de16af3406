// A shared library that is no server: it exports no DllGetClassObject.
extern "C" int NoEntryMarker() { return 1; }
