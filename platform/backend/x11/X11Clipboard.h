// The CLIPBOARD selection as the window layer's system clipboard.
// CF_UNICODETEXT goes as UTF8_STRING (and text/plain;charset=utf-8,
// STRING); a registered format as the private target
// "application/x-kestrelon-<name>", another predefined one as
// "application/x-kestrelon-format-<number>". While the process owns the
// selection the backend's event thread serves requests from what was
// published; another owner is asked over the request connection and one
// that does not answer in 500 ms reads as an empty clipboard.
// For platform/backend/x11 only.
#pragma once

#include "platform/backend/ClipboardBridge.h"

#include <X11/Xlib.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

class CX11Clipboard : public CClipboardBridge {
public:
  // `events` is the event thread's connection with its window `owner`;
  // `request` the request connection with its window `requestor`, used
  // under `requestLock`. `onEventThread` runs a call there and waits.
  CX11Clipboard(Display* events, Window owner, Display* request, Window requestor, std::mutex& requestLock,
                std::function<void(std::function<void()>)> onEventThread);

  void Publish(const std::vector<SClipboardItem>& items) override;
  bool TakeForeignChange(std::vector<SClipboardFormat>& formats) override;
  bool Fetch(const SClipboardFormat& format, std::vector<BYTE>& bytes) override;

  // Event thread: a request for the selection, or its loss.
  void OnSelectionRequest(const XSelectionRequestEvent& request);
  void OnSelectionClear(const XSelectionClearEvent& clear);

private:
  // Asks the owner of CLIPBOARD for a target (request lock held); false on
  // refusal or after the time-out.
  bool Convert(Atom target, std::vector<unsigned char>& data, Atom& type);
  Atom TargetOf(const SClipboardFormat& format, Display* display) const;
  bool Serve(Window requestor, Atom target, Atom property);

  Display* m_events;
  Window m_owner;
  Display* m_request;
  Window m_requestor;
  std::mutex& m_requestLock;
  std::function<void(std::function<void()>)> m_onEventThread;

  std::mutex m_lock;  // guards what follows
  std::vector<SClipboardItem> m_published;
  bool m_owning = false;
  Window m_lastForeignOwner = None;
  std::vector<Atom> m_foreignTargets;
};
