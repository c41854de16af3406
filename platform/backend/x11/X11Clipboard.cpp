#include "platform/backend/x11/X11Clipboard.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <chrono>
#include <cstring>

#include "platform/PathNames.h"

namespace {

constexpr UINT kUnicodeText = 13;  // CF_UNICODETEXT
constexpr int kAnswerMilliseconds = 500;
// Larger data would need the incremental protocol, which is not spoken.
constexpr size_t kLargestServed = 256 * 1024;
const char kPrivatePrefix[] = "application/x-kestrelon-";
const char kFormatPrefix[] = "application/x-kestrelon-format-";

Atom AtomNamed(Display* display, const char* name) { return XInternAtom(display, name, False); }

std::string NameOfAtom(Display* display, Atom atom) {
  char* name = XGetAtomName(display, atom);
  if (name == nullptr)
    return {};
  std::string text(name);
  XFree(name);
  return text;
}

bool IsTextTarget(const std::string& name) {
  return name == "UTF8_STRING" || name == "text/plain;charset=utf-8" || name == "STRING";
}

std::string Utf8OfUnits(const std::vector<BYTE>& bytes) {
  std::u16string units;
  for (size_t at = 0; at + 1 < bytes.size(); at += 2) {
    const char16_t unit = static_cast<char16_t>(bytes[at] | (bytes[at + 1] << 8));
    if (unit == 0)
      break;
    units.push_back(unit);
  }
  std::string out;
  Utf16ToUtf8(units.data(), units.size(), out);
  return out;
}

std::vector<BYTE> UnitsOfText(const std::vector<unsigned char>& data, bool latin1) {
  std::u16string units;
  if (latin1) {
    for (unsigned char c : data)
      units.push_back(static_cast<char16_t>(c));
  } else {
    units = Utf8ToUtf16(std::string(data.begin(), data.end()));
  }
  std::vector<BYTE> bytes;
  for (char16_t unit : units) {
    bytes.push_back(static_cast<BYTE>(unit & 0xFF));
    bytes.push_back(static_cast<BYTE>(unit >> 8));
  }
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

}  // namespace

CX11Clipboard::CX11Clipboard(Display* events, Window owner, Display* request, Window requestor,
                             std::mutex& requestLock, std::function<void(std::function<void()>)> onEventThread)
    : m_events(events), m_owner(owner), m_request(request), m_requestor(requestor), m_requestLock(requestLock),
      m_onEventThread(std::move(onEventThread)) {}

Atom CX11Clipboard::TargetOf(const SClipboardFormat& format, Display* display) const {
  if (format.format == kUnicodeText)
    return AtomNamed(display, "UTF8_STRING");
  std::string name;
  if (!format.name.empty()) {
    std::string utf8;
    Utf16ToUtf8(format.name.data(), format.name.size(), utf8);
    name = kPrivatePrefix + utf8;
  } else {
    name = kFormatPrefix + std::to_string(format.format);
  }
  return AtomNamed(display, name.c_str());
}

void CX11Clipboard::Publish(const std::vector<SClipboardItem>& items) {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_published = items;
    m_owning = true;
    m_lastForeignOwner = None;
  }
  m_onEventThread([this] {
    XSetSelectionOwner(m_events, AtomNamed(m_events, "CLIPBOARD"), m_owner, CurrentTime);
    XSync(m_events, False);
  });
}

bool CX11Clipboard::Serve(Window requestor, Atom target, Atom property) {
  const Atom targets = AtomNamed(m_events, "TARGETS");
  std::lock_guard<std::mutex> guard(m_lock);
  if (target == targets) {
    std::vector<Atom> list{targets};
    for (const SClipboardItem& item : m_published) {
      if (item.format.format == kUnicodeText) {
        list.push_back(AtomNamed(m_events, "UTF8_STRING"));
        list.push_back(AtomNamed(m_events, "text/plain;charset=utf-8"));
        list.push_back(XA_STRING);
      } else {
        list.push_back(TargetOf(item.format, m_events));
      }
    }
    XChangeProperty(m_events, requestor, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(list.data()), static_cast<int>(list.size()));
    return true;
  }
  const std::string name = NameOfAtom(m_events, target);
  for (const SClipboardItem& item : m_published) {
    if (item.format.format == kUnicodeText && IsTextTarget(name)) {
      std::string text = Utf8OfUnits(item.bytes);
      if (name == "STRING") {
        const std::u16string units = Utf8ToUtf16(text);
        text.clear();
        for (char16_t unit : units)
          text.push_back(unit < 0x100 ? static_cast<char>(unit) : '?');
      }
      if (text.size() > kLargestServed)
        return false;
      XChangeProperty(m_events, requestor, property, target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
      return true;
    }
    if (item.format.format != kUnicodeText && TargetOf(item.format, m_events) == target) {
      if (item.bytes.size() > kLargestServed)
        return false;
      XChangeProperty(m_events, requestor, property, target, 8, PropModeReplace, item.bytes.data(),
                      static_cast<int>(item.bytes.size()));
      return true;
    }
  }
  return false;
}

void CX11Clipboard::OnSelectionRequest(const XSelectionRequestEvent& request) {
  XSelectionEvent answer{};
  answer.type = SelectionNotify;
  answer.display = request.display;
  answer.requestor = request.requestor;
  answer.selection = request.selection;
  answer.target = request.target;
  answer.time = request.time;
  // An old client names no property: the target is the property then.
  const Atom property = request.property != None ? request.property : request.target;
  answer.property = Serve(request.requestor, request.target, property) ? property : None;
  XSendEvent(m_events, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&answer));
  XFlush(m_events);
}

void CX11Clipboard::OnSelectionClear(const XSelectionClearEvent&) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_owning = false;
}

bool CX11Clipboard::Convert(Atom target, std::vector<unsigned char>& data, Atom& type) {
  const Atom selection = AtomNamed(m_request, "CLIPBOARD");
  const Atom property = AtomNamed(m_request, "_KESTRELON_CLIPBOARD");
  // Drop an answer that came too late for an earlier question.
  XEvent stale;
  while (XCheckTypedWindowEvent(m_request, m_requestor, SelectionNotify, &stale)) {
  }
  XConvertSelection(m_request, selection, target, property, m_requestor, CurrentTime);
  XFlush(m_request);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerMilliseconds);
  for (;;) {
    XEvent event;
    if (XCheckTypedWindowEvent(m_request, m_requestor, SelectionNotify, &event)) {
      if (event.xselection.target != target)
        continue;
      if (event.xselection.property == None)
        return false;
      break;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0)
      return false;
    pollfd wait{ConnectionNumber(m_request), POLLIN, 0};
    poll(&wait, 1, static_cast<int>(left));
    XEventsQueued(m_request, QueuedAfterReading);
  }
  data.clear();
  long offset = 0;
  for (;;) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* chunk = nullptr;
    if (XGetWindowProperty(m_request, m_requestor, property, offset, 65536, False, AnyPropertyType, &actualType,
                           &format, &count, &after, &chunk) != Success)
      return false;
    type = actualType;
    const size_t unit = format == 32 ? sizeof(long) : static_cast<size_t>(format / 8);
    if (chunk != nullptr) {
      data.insert(data.end(), chunk, chunk + count * unit);
      XFree(chunk);
    }
    offset += static_cast<long>(format == 32 ? count : count * unit / 4);
    if (after == 0 || count == 0)
      break;
  }
  XDeleteProperty(m_request, m_requestor, property);
  // The incremental protocol is not spoken: such an answer reads as none.
  return type != AtomNamed(m_request, "INCR");
}

bool CX11Clipboard::TakeForeignChange(std::vector<SClipboardFormat>& formats) {
  std::lock_guard<std::mutex> request(m_requestLock);
  const Window owner = XGetSelectionOwner(m_request, AtomNamed(m_request, "CLIPBOARD"));
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (owner == None || owner == m_owner || owner == m_lastForeignOwner)
      return false;
    m_lastForeignOwner = owner;
    m_owning = false;
    m_foreignTargets.clear();
  }
  formats.clear();
  std::vector<unsigned char> data;
  Atom type = None;
  if (!Convert(AtomNamed(m_request, "TARGETS"), data, type) || type != XA_ATOM)
    return true;  // an owner that does not answer: an empty clipboard
  std::vector<Atom> targets(data.size() / sizeof(Atom));
  if (!targets.empty())
    std::memcpy(targets.data(), data.data(), targets.size() * sizeof(Atom));
  bool text = false;
  for (Atom target : targets) {
    const std::string name = NameOfAtom(m_request, target);
    if (IsTextTarget(name)) {
      if (!text)
        formats.push_back(SClipboardFormat{kUnicodeText, {}});
      text = true;
    } else if (name.rfind(kFormatPrefix, 0) == 0) {
      const std::string digits = name.substr(sizeof(kFormatPrefix) - 1);
      const unsigned long number = std::strtoul(digits.c_str(), nullptr, 10);
      if (number > 0 && number < 0xC000)
        formats.push_back(SClipboardFormat{static_cast<UINT>(number), {}});
    } else if (name.rfind(kPrivatePrefix, 0) == 0 && name.size() > sizeof(kPrivatePrefix) - 1) {
      formats.push_back(SClipboardFormat{0, Utf8ToUtf16(name.substr(sizeof(kPrivatePrefix) - 1))});
    }
  }
  std::lock_guard<std::mutex> guard(m_lock);
  m_foreignTargets = targets;
  return true;
}

bool CX11Clipboard::Fetch(const SClipboardFormat& format, std::vector<BYTE>& bytes) {
  std::lock_guard<std::mutex> request(m_requestLock);
  std::vector<Atom> offered;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    offered = m_foreignTargets;
  }
  std::vector<unsigned char> data;
  Atom type = None;
  if (format.format == kUnicodeText) {
    for (const char* name : {"UTF8_STRING", "text/plain;charset=utf-8", "STRING"}) {
      const Atom target = AtomNamed(m_request, name);
      bool listed = false;
      for (Atom atom : offered)
        listed = listed || atom == target;
      if (!listed)
        continue;
      if (!Convert(target, data, type))
        return false;
      bytes = UnitsOfText(data, std::strcmp(name, "STRING") == 0);
      return true;
    }
    return false;
  }
  if (!Convert(TargetOf(format, m_request), data, type))
    return false;
  bytes.assign(data.begin(), data.end());
  return true;
}
