// The input reader: characters of the text (code page 850) read one at a
// time into the input window, with backslash escapes and inline commands.
// A recognised command is replaced by one command mark (127); its 5-byte
// record waits at the top of the window until the normaliser carries it out.
#pragma once

#include "speech/SpeechState.h"

namespace speech {

// The text source: the text, then ".", two blanks and the end (-1).
void SetSourceText(const uint8_t* text, int length);
int ReadSourceChar();
void UnreadSourceChar(int c);

// Resets the window, the command character, the input mode and the options.
void ResetInputReader();
void ResetReadingOptions();

int ReadInputChar();
void UnreadInputChars(int n);
void CompactInputWindow();
void RemoveInputChars(int n);
int ParseInlineCommand();
int ParseShortCommand();
int ReadCommandNumber(int* value);
int PushCommandRecord(int kind, int first, int second);
int ExecuteInlineCommand();
void EmitCommandRecord(const uint8_t* record);

// The bytes of the window at a position (0 outside it).
int WindowByte(int position);

}  // namespace speech
