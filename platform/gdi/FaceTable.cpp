#include "platform/gdi/FaceTable.h"

#include <sys/stat.h>

#include <cstdio>

#include "platform/Error.h"
#include "platform/PathNames.h"
#include "platform/gdi/GlyphCache.h"

namespace {

#define DEJAVU "/usr/share/fonts/truetype/dejavu/"
#define LIBERATION "/usr/share/fonts/truetype/liberation2/"
#define DOULOS "/usr/share/fonts/truetype/doulos/"

struct SBuiltInFace {
  const char16_t* face;
  const char16_t* family;
  const char* regularFile;
  const char* boldFile;  // null: bold drawn thicker
  const char* package;
};

// The faces programs name, first the fallback for every other name.
constexpr SBuiltInFace kBuiltInFaces[] = {
    {u"Tahoma", u"DejaVu Sans", DEJAVU "DejaVuSans.ttf", DEJAVU "DejaVuSans-Bold.ttf", "fonts-dejavu-core"},
    {u"System", u"DejaVu Sans", DEJAVU "DejaVuSans.ttf", DEJAVU "DejaVuSans-Bold.ttf", "fonts-dejavu-core"},
    {u"MS Shell Dlg", u"DejaVu Sans", DEJAVU "DejaVuSans.ttf", DEJAVU "DejaVuSans-Bold.ttf", "fonts-dejavu-core"},
    {u"MS Sans Serif", u"Liberation Sans", LIBERATION "LiberationSans-Regular.ttf",
     LIBERATION "LiberationSans-Bold.ttf", "fonts-liberation2"},
    {u"Arial", u"Liberation Sans", LIBERATION "LiberationSans-Regular.ttf", LIBERATION "LiberationSans-Bold.ttf",
     "fonts-liberation2"},
    {u"Courier New", u"Liberation Mono", LIBERATION "LiberationMono-Regular.ttf",
     LIBERATION "LiberationMono-Bold.ttf", "fonts-liberation2"},
    {u"SILDoulosUnicodeIPA", u"Doulos SIL", DOULOS "DoulosSIL-Regular.ttf", nullptr, "fonts-sil-doulos"},
};

bool FileExists(const char* path) {
  struct stat info {};
  return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

bool PosixPathOf(LPCWSTR path, std::string& posix) {
  if (!path)
    return false;
  SResolvedPath resolved;
  if (ResolveWindowsPath(path, resolved) != ERROR_SUCCESS || !resolved.exists)
    return false;
  posix = resolved.posix;
  return true;
}

}  // namespace

CFaceTable& CFaceTable::Instance() {
  static CFaceTable table;
  return table;
}

CFaceTable::CFaceTable() {
  for (const SBuiltInFace& row : kBuiltInFaces)
    m_entries.push_back(SFaceEntry{row.face, row.family, row.regularFile, row.boldFile ? row.boldFile : "", ""});
  const std::string missing = MissingFiles();
  if (!missing.empty())
    std::fprintf(stderr, "%s\n", missing.c_str());
}

std::string CFaceTable::MissingFiles() const {
  std::string message;
  for (const SBuiltInFace& row : kBuiltInFaces)
    for (const char* file : {row.regularFile, row.boldFile}) {
      if (!file || FileExists(file) || message.find(file) != std::string::npos)
        continue;
      message += message.empty() ? "font files missing (install the font packages):" : ",";
      message += std::string(" ") + file + " (" + row.package + ")";
    }
  return message;
}

SFaceEntry CFaceTable::Resolve(const std::u16string& face) const {
  std::lock_guard<std::mutex> guard(m_lock);
  // Added fonts are found by family name and win over the built-in names.
  for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
    if (EqualIgnoringCase(it->face, face))
      return *it;
  return m_entries.front();
}

bool CFaceTable::Knows(const std::u16string& face) const {
  std::lock_guard<std::mutex> guard(m_lock);
  for (const SFaceEntry& entry : m_entries)
    if (EqualIgnoringCase(entry.face, face))
      return true;
  return false;
}

std::vector<SFaceEntry> CFaceTable::Entries() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_entries;
}

int CFaceTable::Add(const std::string& file) {
  const std::u16string family = ReadFontFamily(file);
  if (family.empty())
    return 0;
  std::lock_guard<std::mutex> guard(m_lock);
  m_entries.push_back(SFaceEntry{family, family, file, "", file});
  return 1;
}

bool CFaceTable::Remove(const std::string& file) {
  bool removed = false;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
      if (!it->addedFrom.empty() && it->addedFrom == file) {
        it = m_entries.erase(it);
        removed = true;
      } else {
        ++it;
      }
    }
  }
  if (removed) {
    CGlyphCache& cache = CGlyphCache::Instance();
    std::lock_guard<std::mutex> guard(cache.Lock());
    cache.Forget(file);
  }
  return removed;
}

int AddFontResourceW(LPCWSTR path) {
  std::string posix;
  if (!PosixPathOf(path, posix)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  return CFaceTable::Instance().Add(posix);
}

BOOL RemoveFontResourceW(LPCWSTR path) {
  std::string posix;
  if (!PosixPathOf(path, posix))
    return FALSE;
  return CFaceTable::Instance().Remove(posix) ? TRUE : FALSE;
}
