// menuhost: a host of the context-menu server, as the device's file list
// and browser load it.
//   menuhost explorer FILE [--item TEXT | --show]
//   menuhost browser [--item TEXT | --show]
//   menuhost register | unregister
// explorer gives the file-list class a site whose data object holds FILE
// as CF_HDROP (a device path, or a POSIX path, which is reached through
// \host\); browser makes the browser's class. Both ask QueryContextMenu
// into a popup menu of the window layer and print the menu; with --item
// the item of that text (as the menu shows it, e.g. "English->Spanish") is
// chosen, with --show a person chooses it on the screen (the X display):
// its verb comes from GetCommandString(GCS_VERBA) and goes to
// InvokeCommand. register and unregister run the library's
// DllRegisterServer and DllUnregisterServer. The device is the one
// platform/DeviceRoot.h finds (KESTRELON_DEVICE_ROOT, or the build's).
// Exit status: 0 done, 1 no item of that text, 2 bad arguments, 3 the
// device, the library or a class is missing or refused.
#pragma once

int MenuHostMain(int argc, char** argv);
