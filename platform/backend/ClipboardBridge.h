// The system clipboard shared with other programs, for a backend that has
// one (an X11 screen serves the CLIPBOARD selection through it). The
// window layer keeps the process's clipboard itself and uses the bridge,
// when one is installed, to offer what the process put there and to read
// what another program put there since.
#pragma once

#include "platform/Types.h"

#include <string>
#include <vector>

// One format of the clipboard: its number and, for a registered format,
// its name (so that the bridge can name it to other programs).
struct SClipboardFormat {
  UINT format = 0;
  std::u16string name;
};

struct SClipboardItem {
  SClipboardFormat format;
  std::vector<BYTE> bytes;  // the data block's bytes
};

class CClipboardBridge {
public:
  virtual ~CClipboardBridge() = default;
  // The process changed the clipboard (when it closed it after emptying):
  // the formats in the order they were set, with copies of their data.
  // The bridge takes the system clipboard and serves these from now on.
  virtual void Publish(const std::vector<SClipboardItem>& items) = 0;
  // Whether another program took the system clipboard since the last
  // Publish or the last call that answered true; then its formats, which
  // replace the process's clipboard.
  virtual bool TakeForeignChange(std::vector<SClipboardFormat>& formats) = 0;
  // The bytes of a format of the foreign clipboard; false when it cannot
  // be had (the other program went away, or refused).
  virtual bool Fetch(const SClipboardFormat& format, std::vector<BYTE>& bytes) = 0;
};

// The installed bridge, or null (the clipboard stays in the process).
CClipboardBridge* CurrentClipboardBridge();
// Installs a bridge (null: none). The caller keeps it.
void InstallClipboardBridge(CClipboardBridge* bridge);
