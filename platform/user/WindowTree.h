// The window layer's own state: classes, windows, the tree and the
// per-thread queues. For the files of platform/user only.
//
// Locks: the user lock (recursive) guards classes, windows and the tree;
// the kernel lock (platform/Clock.h) guards the queues. The user lock is
// always taken first, and neither is held while a procedure runs.
#pragma once

#include "platform/Clock.h"
#include "platform/Types.h"
#include "platform/gdi/Surface.h"
#include "platform/user/WindowTypes.h"

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

struct SWindowClass {
  std::u16string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC procedure = nullptr;
  int classExtra = 0;
  int windowExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::u16string menuName;
  int windows = 0;
  std::vector<BYTE> extra;
};

struct SQueuedMessage {
  MSG msg{};
  WCHAR character = 0;  // the character a key stroke typed, if the screen said
};

struct SSendRecord {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result = 0;
  bool done = false;
  SThreadWaiter* sender = nullptr;
};

struct STimer {
  HWND window;
  UINT_PTR id;
  UINT interval;
  uint64_t due;
  TIMERPROC procedure;
};

// A thread's queue. Members are used with the kernel lock held.
class CMessageQueue {
public:
  explicit CMessageQueue(DWORD threadId);
  // Something arrived: notes the kinds as new and wakes the owner.
  void Arrived(UINT kinds);
  // The kinds in the queue now; lowers nextTimer to the earliest timer due.
  UINT PresentKinds(uint64_t now, uint64_t& nextTimer) const;

  DWORD threadId;
  SThreadWaiter* waiter;
  std::deque<SQueuedMessage> posted;
  std::deque<SQueuedMessage> input;
  std::deque<SSendRecord*> sends;
  std::vector<STimer> timers;
  bool quit = false;
  int quitCode = 0;
  bool paintHint = false;
  UINT newKinds = 0;
  uint64_t version = 0;
  bool ended = false;
  UINT_PTR nextThreadTimer = 0x7FFF0000;
};

// One scroll bar of a window (ScrollBar.cpp).
struct SScrollData {
  int minimum = 0;
  int maximum = 0;
  UINT page = 0;
  int position = 0;
  int trackPosition = 0;
  UINT disabledArrows = 0;  // ESB_ flags
  bool everSet = false;
  bool disableNoScroll = false;  // kept shown, disabled, when it cannot scroll
};

class CRegion;

struct CWindow {
  HWND handle = nullptr;
  std::shared_ptr<SWindowClass> windowClass;
  std::shared_ptr<CMessageQueue> queue;
  DWORD threadId = 0;
  WNDPROC procedure = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::u16string title;
  RECT rect{};  // screen coordinates for top-level windows, else the parent's client
  CWindow* parent = nullptr;
  CWindow* owner = nullptr;
  std::vector<CWindow*> children;  // front first
  UINT_PTR id = 0;
  LONG_PTR userData = 0;
  HINSTANCE instance = nullptr;
  std::vector<BYTE> extra;
  CSurface surface;  // top-level windows only
  HRGN shape = nullptr;  // SetWindowRgn's region in window coordinates, owned; null: the whole window
  RECT update{};     // client coordinates; empty when nothing to paint
  bool erase = false;
  bool frameDirty = false;
  bool internalPaint = false;
  bool destroying = false;
  bool created = false;  // WM_NCCREATE answered
  DWORD scrollBars = 0;  // WS_VSCROLL/WS_HSCROLL the frame reserves now (SWP_FRAMECHANGED applies the style)
  SScrollData scroll[2];  // SB_HORZ, SB_VERT
  std::u16string captionButton;  // drawn at the right end of the caption when not empty
  UINT captionCommand = 0;       // sent in WM_COMMAND when it is tapped
};
// The caption button's rectangle in window coordinates (empty when none).
RECT CaptionButtonArea(const CWindow* window);

std::recursive_mutex& UserLock();
using UserGuard = std::lock_guard<std::recursive_mutex>;

// User lock held for all below.
CWindow* WindowOf(HWND window);  // null for a handle that names no window
CWindow* CheckedWindow(HWND window);  // also sets ERROR_INVALID_HANDLE
std::vector<CWindow*>& TopLevelWindows();  // front first, topmost ones before the rest
std::vector<CWindow*>& SiblingsOf(CWindow* window);
CWindow* TopLevelOf(CWindow* window);
bool IsReallyVisible(const CWindow* window);
bool IsDescendant(const CWindow* ancestor, const CWindow* window);
// The frame's widths: left, top (with the caption), right, bottom.
RECT FrameInsets(DWORD style, DWORD exStyle);
// The client area in the window's own coordinates.
RECT ClientArea(const CWindow* window);
// Where the window's top-left corner and its client origin are on screen.
POINT WindowOriginOnScreen(const CWindow* window);
POINT ClientOriginOnScreen(const CWindow* window);
// Where the window's top-left corner lies on its top-level window's surface.
POINT OriginOnTopSurface(const CWindow* window);
// The part of the top-level surface the client area (or the whole window)
// may draw on: clipped by every ancestor's client area.
RECT VisibleClipOnTopSurface(const CWindow* window, bool wholeWindow);
// The clip (top-surface coordinates) cut to the shapes of the window and
// its ancestors: a new region the caller deletes.
HRGN ShapedClip(const CWindow* window, const RECT& clip);
// The screen point lies in the window's shape (true for an unshaped one).
bool ShapeHolds(const CWindow* window, POINT screen);
// Depth-first list of every window from the front.
void CollectWindows(std::vector<CWindow*>& out);
// Tells the screen that the window's top-level window changed.
void ScreenChanged(CWindow* window);
// The thread's queue, made on first use (and the window system installed).
std::shared_ptr<CMessageQueue> ThisThreadQueue();
std::shared_ptr<CMessageQueue> QueueOfThread(DWORD threadId);
// Marks the window's queue as having something to paint (kernel lock taken).
void NotePaint(CWindow* window);
// The class's brush colour value for painting frames and backgrounds.
void DrawFrame(CWindow* window);
// Puts the window at the front of its band of siblings.
void PlaceAtFront(CWindow* window);
// The window's procedure is called by SendMessageW; this calls it with no
// lock held for a window of the calling thread.
LRESULT CallProcedureOf(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Posts an input message to the window's queue (kernel lock taken).
void PostInput(CWindow* window, const SQueuedMessage& message, UINT kind);
// Invalidates in client coordinates (null: all), children it covers too.
void InvalidateWindow(CWindow* window, const RECT* rect, bool erase, bool frame);
// Sets up the window layer's hooks once.
void InstallWindowLayer();
// Removes every window of the thread and its queue (the thread ended).
void EndThreadWindows(DWORD threadId);
// Ends a queue: pending sends answer 0, nothing more arrives.
void EndQueue(const std::shared_ptr<CMessageQueue>& queue);
// Takes a window going away out of focus, activation and capture.
void ForgetWindowInFocus(CWindow* window);
// When the active window is gone or hidden (or is `window`), activates the
// front-most other visible top-level window that can be activated.
void ActivateAnotherThan(CWindow* window);
// The screen moved the activation to `top` (null: to another program's
// window, `other`); WM_ACTIVATE names `other` as the window on the far side.
void ActivateFromScreen(HWND top, HWND other);
void KillTimersOf(CWindow* window);
// Takes a window and everything below it out of the tree, without messages.
void RemoveWindowTree(CWindow* window);
// Handles the messages other threads sent to the calling thread's queue
// (none when it has no queue); no lock held.
void ServeThisThreadSends();
// The handle names a window of this copy of the layer (takes the user lock).
bool IsWindowOfThisProcess(HWND window);
// Scroll bars (ScrollBar.cpp). The bar's rectangle in window coordinates
// (empty when the frame has none); the bars drawn on the top-level surface
// (origin: the window's corner there); the bar under a screen point
// (HTVSCROLL, HTHSCROLL or HTNOWHERE); the bar tracking the pointer with
// the capture (else HTNOWHERE); what the pointer messages on a bar do.
// Fills the rectangle (surface coordinates) with the colour where the
// clip lets it (Paint.cpp).
void FillClipped(CSurface& surface, const RECT& rect, const CRegion& clip, COLORREF colour);
RECT ScrollBarRect(const CWindow* window, int bar);
void DrawScrollBars(CWindow* window, CSurface& surface, POINT origin, const CRegion& clip);
LRESULT ScrollBarHit(const CWindow* window, POINT screen);
LRESULT ScrollTrackHit(const CWindow* window);
LRESULT ScrollBarPointer(HWND window, UINT message, WPARAM hit, LPARAM screenPoint);
