// The diagnostic log: the start and end of the program with time stamps.
// UTF-16 little-endian; each opening adds U+FEFF and the line
// "Log started", each line is "dd.mm.yy hh:mm:ss| " (local time), the
// message and "\r\n". A path that cannot be opened (or an empty one)
// leaves the log closed and every write does nothing.
#pragma once

#include "platform/Time.h"
#include "platform/Types.h"

void DiagLogOpen(LPCWSTR path);
// One time-stamped line; the format is wsprintfW's (platform/Format.h) and
// the message is cut at 1023 characters.
void DiagLogWrite(LPCWSTR format, ...);
// Writes "Log stopped" and closes the log.
void DiagLogClose();
bool DiagLogIsOpen();
// The stamp "dd.mm.yy hh:mm:ss| " of a time (19 characters and a NUL).
void FormatDiagLogStamp(const SYSTEMTIME& time, WCHAR stamp[20]);
