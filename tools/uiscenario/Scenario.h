// The script language of uiscenario: one command a line, read whole before
// anything runs.
//
//   start "<command line>"       run a program's entry (its name first)
//   key <text>                   type; {ENTER} {BACK} {TAB} {ESC} {LEFT} ... name keys
//   tap <window> x y             pointer down and up at client x, y
//   hold <window> x y [ms]       pointer down, ms of clock (1000), up
//   drag <window> x y x2 y2      pointer down at x, y, moved to x2, y2, up
//   wait <ms>                    let the clock run
//   pause <ms>                   real milliseconds, the clock standing still
//                                (for a program started outside the clock)
//   post <window> <message> <w> <l>
//   text <window>                print the window's text
//   shot <file>                  write the screen as PNG
//   tree                         print the window tree
//
// A window is "title" in quotes, #id (a control id), or a class name.
// Messages are numbers (decimal or 0x) or WM_ names, WM_USER+n too. Blank
// lines and lines starting with '#' are skipped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class ECommand { Start, Key, Tap, Hold, Drag, Wait, Post, Text, Shot, Tree, Pause };

struct SWindowRef {
  enum class EKind { Title, Id, Class } kind = EKind::Class;
  std::string text;
  int id = 0;
};

struct SScenarioStep {
  int line = 0;
  ECommand command = ECommand::Tree;
  std::string argument;  // start's command line, key's text, shot's file
  SWindowRef window;
  long x = 0, y = 0;
  long x2 = 0, y2 = 0;  // drag's end
  long milliseconds = 0;
  unsigned message = 0;
  int64_t wParam = 0, lParam = 0;
};

// Reads the script; on a line it cannot read answers false with the line's
// number and what is wrong.
bool ReadScenario(const std::string& text, std::vector<SScenarioStep>& steps, int& badLine, std::string& why);
