#include "platform/DevicePrograms.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/Error.h"
#include "platform/FileSystemRoot.h"
#include "platform/PathNames.h"

namespace {

enum class EAddressKind { Web, Mail };

struct SDeviceProgram {
  const char16_t* name;  // lower case
  const char* tool;
  EAddressKind kind;
};

// Each program by the names the device knows it by.
constexpr SDeviceProgram kDevicePrograms[] = {
    {u"\\windows\\iexplore.exe", "xdg-open", EAddressKind::Web},
    {u"iexplore.exe", "xdg-open", EAddressKind::Web},
    {u"iexplore", "xdg-open", EAddressKind::Web},
    {u"\\windows\\peghelp.exe", "xdg-open", EAddressKind::Web},
    {u"peghelp.exe", "xdg-open", EAddressKind::Web},
    {u"peghelp", "xdg-open", EAddressKind::Web},
    {u"\\windows\\tmail.exe", "xdg-email", EAddressKind::Mail},
    {u"tmail.exe", "xdg-email", EAddressKind::Mail},
    {u"tmail", "xdg-email", EAddressKind::Mail},
};

std::u16string Lowered(const std::u16string& text) {
  std::u16string lowered = text;
  for (char16_t& unit : lowered)
    if (unit >= u'A' && unit <= u'Z')
      unit = static_cast<char16_t>(unit - u'A' + u'a');
  return lowered;
}

bool StartsWithNoCase(const std::u16string& text, const std::u16string& head) {
  return text.size() >= head.size() && Lowered(text.substr(0, head.size())) == head;
}

std::u16string Trimmed(const std::u16string& text) {
  size_t first = text.find_first_not_of(u" \t");
  if (first == std::u16string::npos)
    return {};
  size_t last = text.find_last_not_of(u" \t");
  return text.substr(first, last - first + 1);
}

// Escapes what may not stand in an address; keeps what already does.
std::string EscapedAddress(const std::string& utf8, bool escapePercent) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char byte : utf8) {
    const bool plain = byte > 0x20 && byte < 0x7F && byte != '"' && byte != '<' && byte != '>' && byte != '\\' &&
                       byte != '^' && byte != '`' && byte != '{' && byte != '|' && byte != '}' &&
                       !(escapePercent && (byte == '%' || byte == '#' || byte == '?'));
    if (plain) {
      out += static_cast<char>(byte);
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

// "file:\Windows\page.htm#part" or "file://\Windows\page.htm": the file
// URL of the mapped file, the part after '#' or '?' kept.
bool FileAddress(const std::u16string& address, std::string& url) {
  std::u16string rest = address.substr(5);
  if (rest.rfind(u"//", 0) == 0)
    rest = rest.substr(2);
  const size_t tail = rest.find_first_of(u"#?");
  std::u16string path = rest.substr(0, tail);
  for (char16_t& unit : path)
    if (unit == u'/')
      unit = u'\\';
  if (path.empty() || path[0] != u'\\')
    return false;
  std::string posix;
  if (!MapToPosixPath(path.c_str(), posix))
    return false;
  std::string suffix;
  if (tail != std::u16string::npos)
    Utf16ToUtf8(rest.data() + tail, rest.size() - tail, suffix);
  url = "file://" + EscapedAddress(posix, true) + EscapedAddress(suffix, false);
  return true;
}

}  // namespace

EDeviceLaunch PrepareDeviceLaunch(const std::u16string& program, const std::u16string& argumentText,
                                  std::vector<std::string>& argv, DWORD& error) {
  const std::u16string name = Lowered(Trimmed(program));
  const SDeviceProgram* found = nullptr;
  for (const SDeviceProgram& entry : kDevicePrograms)
    if (name == entry.name)
      found = &entry;
  if (found == nullptr)
    return EDeviceLaunch::NotADeviceProgram;
  std::u16string address = Trimmed(argumentText);
  // A command line that names the program again before the address.
  const size_t firstSpace = address.find_first_of(u" \t");
  if (firstSpace != std::u16string::npos) {
    std::u16string first = Lowered(address.substr(0, firstSpace));
    if (first.size() >= 2 && first.front() == u'"' && first.back() == u'"')
      first = first.substr(1, first.size() - 2);
    for (const SDeviceProgram& entry : kDevicePrograms)
      if (first == entry.name)
        address = Trimmed(address.substr(firstSpace));
  }
  error = ERROR_INVALID_PARAMETER;
  for (char16_t unit : address)
    if (unit < 0x20 || unit == 0x7F)
      return EDeviceLaunch::Refused;
  std::string url;
  if (found->kind == EAddressKind::Mail) {
    if (!StartsWithNoCase(address, u"mailto:"))
      return EDeviceLaunch::Refused;
    std::string utf8;
    Utf16ToUtf8(address.data(), address.size(), utf8);
    url = EscapedAddress(utf8, false);
  } else if (StartsWithNoCase(address, u"http://") || StartsWithNoCase(address, u"https://")) {
    std::string utf8;
    Utf16ToUtf8(address.data(), address.size(), utf8);
    url = EscapedAddress(utf8, false);
  } else if (StartsWithNoCase(address, u"file:")) {
    if (!FileAddress(address, url)) {
      error = ERROR_FILE_NOT_FOUND;
      return EDeviceLaunch::Refused;
    }
  } else {
    return EDeviceLaunch::Refused;
  }
  argv = {found->tool, url};
  error = ERROR_SUCCESS;
  return EDeviceLaunch::Ready;
}

void LogProcessLaunch(const std::u16string& program, const std::vector<std::string>& argv) {
  const char* logPath = std::getenv("KESTRELON_LAUNCH_LOG");
  if (logPath == nullptr || *logPath == '\0')
    return;
  std::string name;
  Utf16ToUtf8(program.data(), program.size(), name);
  std::string line;
  for (size_t i = 0; i <= argv.size(); ++i) {
    std::string word = i == 0 ? name : argv[i - 1];
    for (char& byte : word)
      if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F)
        byte = '?';
    line += (i == 0 ? "" : "\t") + word;
  }
  line += '\n';
  // One write of the whole line, so that lines of two programs never mix.
  const int file = open(logPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (file < 0)
    return;
  (void)!write(file, line.data(), line.size());
  close(file);
}
