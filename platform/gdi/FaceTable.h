// The face table: the face names programs ask for, each mapped to font
// files of the system's font packages by path; fonts added at run time
// (AddFontResourceW) join it under their family name. A face the table does
// not know is drawn with DejaVu Sans.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/Types.h"

struct SFaceEntry {
  std::u16string face;     // the name programs ask for
  std::u16string family;   // the family name inside the file
  std::string regularFile; // POSIX path
  std::string boldFile;    // POSIX path, or empty: bold is drawn thicker
  std::string addedFrom;   // for an added font: the file it came from
};

class CFaceTable {
public:
  static CFaceTable& Instance();

  // The entry for a face name (case ignored), or the DejaVu Sans entry.
  SFaceEntry Resolve(const std::u16string& face) const;
  bool Knows(const std::u16string& face) const;
  std::vector<SFaceEntry> Entries() const;
  // Adds the font file (POSIX path) under its family name: answers the
  // number of faces added (0 when FreeType cannot read it).
  int Add(const std::string& file);
  // Removes what Add added from that file.
  bool Remove(const std::string& file);
  // One message naming every font file of the built-in table that is not
  // there; empty when all are.
  std::string MissingFiles() const;

private:
  CFaceTable();
  mutable std::mutex m_lock;
  std::vector<SFaceEntry> m_entries;
};

// Device path of a font file. Answers the number of fonts added, 0 when the
// file is missing or unreadable.
int AddFontResourceW(LPCWSTR path);
BOOL RemoveFontResourceW(LPCWSTR path);
