#include "tools/rc/ResourceScript.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

struct SBuiltinName {
  const char* name;
  int64_t value;
};

constexpr SBuiltinName kBuiltinNames[] = {
#define RC_NAME(name, value) {#name, static_cast<int64_t>(value)},
#include "tools/rc/RcNames.def"
#undef RC_NAME
};

bool BuiltinValue(const std::string& name, int64_t& value) {
  for (const SBuiltinName& builtin : kBuiltinNames) {
    if (name == builtin.name) {
      value = builtin.value;
      return true;
    }
  }
  return false;
}

// The headers of the system that scripts include for the names above.
bool IsSystemHeader(const std::string& name) {
  static const char* const kHeaders[] = {"windows.h", "winuser.h", "commctrl.h", "aygshell.h",
                                         "newres.h",  "afxres.h",  "winres.h",   "winresrc.h"};
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* header : kHeaders)
    if (lower == header)
      return true;
  return false;
}

// UTF-8 to UTF-16; false for bytes that are not UTF-8.
bool Utf8ToUtf16(const std::string& text, std::u16string& out) {
  out.clear();
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    uint32_t code = 0;
    size_t extra = 0;
    if (c < 0x80) {
      code = c;
    } else if ((c & 0xE0) == 0xC0) {
      code = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      code = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      code = c & 0x07;
      extra = 3;
    } else {
      return false;
    }
    for (size_t k = 1; k <= extra; ++k) {
      if (i + k >= text.size())
        return false;
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80)
        return false;
      code = (code << 6) | (next & 0x3F);
    }
    i += extra + 1;
    if (code >= 0x10000) {
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
  }
  return true;
}

std::u16string Upper(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'a' && c <= u'z')
      c = static_cast<char16_t>(c - 32);
  return text;
}

void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}
void PutText(std::vector<uint8_t>& out, const std::u16string& text) {
  for (char16_t c : text)
    Put16(out, c);
  Put16(out, 0);
}
// A name or number in a template: 0xFFFF and the number, or the text.
void PutIdOrText(std::vector<uint8_t>& out, bool isId, uint16_t id, const std::u16string& text) {
  if (isId) {
    Put16(out, 0xFFFF);
    Put16(out, id);
  } else {
    PutText(out, text);
  }
}
void Align4(std::vector<uint8_t>& out) {
  while (out.size() % 4 != 0)
    out.push_back(0);
}

std::string Folder(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The predefined control classes by name, and the number a template gives
// each.
bool PredefinedClass(const std::u16string& name, uint16_t& atom) {
  const std::u16string upper = Upper(name);
  static const struct {
    const char16_t* name;
    uint16_t atom;
  } kClasses[] = {{u"BUTTON", 0x80}, {u"EDIT", 0x81},      {u"STATIC", 0x82},
                  {u"LISTBOX", 0x83}, {u"SCROLLBAR", 0x84}, {u"COMBOBOX", 0x85}};
  for (const auto& c : kClasses) {
    if (upper == c.name) {
      atom = c.atom;
      return true;
    }
  }
  return false;
}

constexpr uint32_t kWsChild = 0x40000000;
constexpr uint32_t kWsVisible = 0x10000000;
constexpr uint32_t kWsPopup = 0x80000000;
constexpr uint32_t kWsBorder = 0x00800000;
constexpr uint32_t kWsSysMenu = 0x00080000;
constexpr uint32_t kWsCaption = 0x00C00000;
constexpr uint32_t kWsGroup = 0x00020000;
constexpr uint32_t kWsTabStop = 0x00010000;
constexpr uint32_t kDsSetFont = 0x40;

}  // namespace

CResourceScript::CResourceScript(std::vector<std::string> includeFolders)
    : m_includeFolders(std::move(includeFolders)) {}

bool CResourceScript::Fail(const std::string& file, int line, const std::string& message) {
  if (m_error.empty())
    m_error = file + ":" + std::to_string(line) + ": " + message;
  return false;
}

bool CResourceScript::Fail(const SToken& at, const std::string& message) {
  return Fail(at.file, at.line, message);
}

bool CResourceScript::ReadFile(const std::string& name, const std::string& fromFile,
                               std::string& text, std::string& found) {
  std::vector<std::string> candidates;
  if (!name.empty() && name[0] == '/') {
    candidates.push_back(name);
  } else {
    candidates.push_back(Folder(fromFile) + "/" + name);
    for (const std::string& folder : m_includeFolders)
      candidates.push_back(folder + "/" + name);
  }
  for (const std::string& candidate : candidates) {
    std::ifstream in(candidate, std::ios::binary);
    if (!in)
      continue;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    found = candidate;
    m_filesRead.push_back(candidate);
    return true;
  }
  return false;
}

bool CResourceScript::CompileFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return Fail(path, 0, "cannot open the file");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return CompileText(bytes.str(), path);
}

bool CResourceScript::CompileText(const std::string& text, const std::string& fileName) {
  m_tokens.clear();
  m_next = 0;
  m_resources.clear();
  m_stringBlocks.clear();
  m_error.clear();
  if (!Preprocess(text, fileName, 0))
    return false;
  m_end.kind = SToken::End;
  m_end.file = fileName;
  m_end.line = m_tokens.empty() ? 1 : m_tokens.back().line;
  if (!ParseAll())
    return false;
  for (const auto& [block, strings] : m_stringBlocks) {
    SResource resource;
    resource.typeId = 6;
    resource.nameId = block;
    for (const std::u16string& s : strings) {
      Put16(resource.data, static_cast<uint32_t>(s.size()));
      for (char16_t c : s)
        Put16(resource.data, c);
    }
    m_resources.push_back(std::move(resource));
  }
  return true;
}

// ------------------------------------------------------------ preprocessing

bool CResourceScript::Lex(const std::string& line, const std::string& fileName, int lineNumber,
                          std::vector<SToken>& out) {
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    SToken token;
    token.file = fileName;
    token.line = lineNumber;
    const bool wide = (c == 'L' || c == 'l') && i + 1 < line.size() && line[i + 1] == '"';
    if (c == '"' || wide) {
      if (wide)
        ++i;
      ++i;
      std::string text;
      bool closed = false;
      while (i < line.size()) {
        const char d = line[i++];
        if (d == '"') {
          if (i < line.size() && line[i] == '"') {
            text.push_back('"');
            ++i;
            continue;
          }
          closed = true;
          break;
        }
        if (d == '\\' && i < line.size()) {
          const char e = line[i++];
          switch (e) {
            case 'n': text.push_back('\n'); break;
            case 'r': text.push_back('\r'); break;
            case 't': text.push_back('\t'); break;
            case '0': text.push_back('\0'); break;
            case '\\': text.push_back('\\'); break;
            case '"': text.push_back('"'); break;
            case 'a': text.push_back('\b'); break;
            default: text.push_back('\\'); text.push_back(e); break;
          }
          continue;
        }
        text.push_back(d);
      }
      if (!closed)
        return Fail(fileName, lineNumber, "a string is not closed");
      token.kind = wide ? SToken::WideString : SToken::String;
      token.text = text;
      out.push_back(token);
      continue;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
      size_t end = i;
      int base = 10;
      if (c == '0' && i + 1 < line.size() && (line[i + 1] == 'x' || line[i + 1] == 'X')) {
        base = 16;
        end = i + 2;
      }
      int64_t value = 0;
      size_t digits = 0;
      while (end < line.size() && std::isxdigit(static_cast<unsigned char>(line[end]))) {
        const char d = line[end];
        const int digit = std::isdigit(static_cast<unsigned char>(d)) ? d - '0' : (std::tolower(d) - 'a' + 10);
        if (digit >= base)
          break;
        value = value * base + digit;
        if (value > 0xFFFFFFFFll)
          return Fail(fileName, lineNumber, "a number is too large");
        ++end;
        ++digits;
      }
      if (base == 16 && digits == 0)
        return Fail(fileName, lineNumber, "a hexadecimal number has no digits");
      while (end < line.size() && line[end] != 0 && std::strchr("lLuU", line[end]) != nullptr) {
        if (line[end] == 'l' || line[end] == 'L')
          token.longNumber = true;
        ++end;
      }
      if (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_'))
        return Fail(fileName, lineNumber, "a number is followed by letters");
      token.kind = SToken::Number;
      token.number = value;
      token.text = line.substr(i, end - i);
      out.push_back(token);
      i = end;
      continue;
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t end = i;
      while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_'))
        ++end;
      token.kind = SToken::Name;
      token.text = line.substr(i, end - i);
      out.push_back(token);
      i = end;
      continue;
    }
    if (std::strchr(",|&+-~(){};", c) != nullptr) {
      token.kind = SToken::Punct;
      token.text = std::string(1, c);
      out.push_back(token);
      ++i;
      continue;
    }
    return Fail(fileName, lineNumber, std::string("unexpected character '") + c + "'");
  }
  return true;
}

bool CResourceScript::Expand(std::vector<SToken>& tokens, int depth) {
  if (depth > 32)
    return Fail(tokens.empty() ? m_end : tokens.front(), "a name's definition refers to itself");
  std::vector<SToken> out;
  bool changed = false;
  for (const SToken& token : tokens) {
    auto macro = token.kind == SToken::Name ? m_macros.find(token.text) : m_macros.end();
    if (macro == m_macros.end()) {
      out.push_back(token);
      continue;
    }
    changed = true;
    for (SToken replaced : macro->second) {
      replaced.file = token.file;
      replaced.line = token.line;
      out.push_back(replaced);
    }
  }
  tokens.swap(out);
  return changed ? Expand(tokens, depth + 1) : true;
}

bool CResourceScript::Preprocess(const std::string& text, const std::string& fileName, int depth) {
  if (depth > 16)
    return Fail(fileName, 1, "includes nest too deep");
  const bool header = fileName.size() > 2 && (fileName.substr(fileName.size() - 2) == ".h" ||
                                               (fileName.size() > 4 && fileName.substr(fileName.size() - 4) == ".hpp"));
  // The conditions that hold at each open #if: whether this branch is taken,
  // and whether one was.
  struct SCondition {
    bool active;
    bool taken;
  };
  std::vector<SCondition> conditions;
  auto active = [&] {
    for (const SCondition& c : conditions)
      if (!c.active)
        return false;
    return true;
  };
  std::istringstream lines(text);
  std::string raw;
  int lineNumber = 0;
  bool inComment = false;
  while (std::getline(lines, raw)) {
    ++lineNumber;
    const int first = lineNumber;
    // Lines continued with a backslash join the next.
    while (!raw.empty() && raw.back() == '\\') {
      std::string more;
      if (!std::getline(lines, more))
        break;
      ++lineNumber;
      raw.pop_back();
      raw += more;
    }
    if (!raw.empty() && raw.back() == '\r')
      raw.pop_back();
    // Comments out, strings kept.
    std::string line;
    bool inString = false;
    for (size_t i = 0; i < raw.size(); ++i) {
      if (inComment) {
        if (raw.compare(i, 2, "*/") == 0) {
          inComment = false;
          ++i;
        }
        continue;
      }
      if (inString) {
        line.push_back(raw[i]);
        if (raw[i] == '\\' && i + 1 < raw.size())
          line.push_back(raw[++i]);
        else if (raw[i] == '"')
          inString = false;
        continue;
      }
      if (raw[i] == '"') {
        inString = true;
        line.push_back('"');
      } else if (raw.compare(i, 2, "//") == 0) {
        break;
      } else if (raw.compare(i, 2, "/*") == 0) {
        inComment = true;
        ++i;
        line.push_back(' ');
      } else {
        line.push_back(raw[i]);
      }
    }
    size_t start = line.find_first_not_of(" \t");
    if (start != std::string::npos && line[start] == '#') {
      std::string rest = line.substr(start + 1);
      const size_t wordStart = rest.find_first_not_of(" \t");
      std::string directive;
      std::string argument;
      if (wordStart != std::string::npos) {
        const size_t wordEnd = rest.find_first_of(" \t(", wordStart);
        directive = rest.substr(wordStart, wordEnd == std::string::npos ? std::string::npos : wordEnd - wordStart);
        argument = wordEnd == std::string::npos ? std::string() : rest.substr(wordEnd);
      }
      const size_t argStart = argument.find_first_not_of(" \t");
      argument = argStart == std::string::npos ? std::string() : argument.substr(argStart);
      while (!argument.empty() && (argument.back() == ' ' || argument.back() == '\t'))
        argument.pop_back();
      if (directive == "ifdef" || directive == "ifndef") {
        const bool defined = m_macros.count(argument) != 0 || [&] {
          int64_t v = 0;
          return BuiltinValue(argument, v);
        }();
        const bool holds = directive == "ifdef" ? defined : !defined;
        conditions.push_back({holds, holds});
      } else if (directive == "if") {
        std::vector<SToken> tokens;
        if (!Lex(argument, fileName, first, tokens))
          return false;
        bool holds = false;
        if (tokens.size() == 4 && tokens[0].text == "defined" && tokens[1].text == "(" && tokens[3].text == ")")
          holds = m_macros.count(tokens[2].text) != 0;
        else if (tokens.size() == 2 && tokens[0].text == "defined")
          holds = m_macros.count(tokens[1].text) != 0;
        else {
          if (!Expand(tokens, 0))
            return false;
          if (tokens.size() != 1 || tokens[0].kind != SToken::Number)
            return Fail(fileName, first, "#if needs a number or defined(NAME)");
          holds = tokens[0].number != 0;
        }
        conditions.push_back({holds, holds});
      } else if (directive == "else") {
        if (conditions.empty())
          return Fail(fileName, first, "#else without #if");
        conditions.back().active = !conditions.back().taken;
        conditions.back().taken = true;
      } else if (directive == "endif") {
        if (conditions.empty())
          return Fail(fileName, first, "#endif without #if");
        conditions.pop_back();
      } else if (!active()) {
        continue;
      } else if (directive == "define") {
        const size_t nameEnd = argument.find_first_of(" \t(");
        const std::string name = argument.substr(0, nameEnd);
        if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_'))
          return Fail(fileName, first, "#define needs a name");
        if (nameEnd != std::string::npos && argument[nameEnd] == '(')
          continue;  // function-like macros are no resource's business
        std::vector<SToken> value;
        if (nameEnd != std::string::npos && !Lex(argument.substr(nameEnd), fileName, first, value))
          return false;
        m_macros[name] = value;
      } else if (directive == "undef") {
        m_macros.erase(argument);
      } else if (directive == "include") {
        if (argument.size() < 2 || !((argument.front() == '"' && argument.back() == '"') ||
                                     (argument.front() == '<' && argument.back() == '>')))
          return Fail(fileName, first, "#include needs a file name");
        const std::string name = argument.substr(1, argument.size() - 2);
        std::string included;
        std::string found;
        if (!ReadFile(name, fileName, included, found)) {
          if (IsSystemHeader(name))
            continue;
          return Fail(fileName, first, "cannot find the included file " + name);
        }
        if (!Preprocess(included, found, depth + 1))
          return false;
      } else if (directive == "pragma" || directive == "error" || directive == "line") {
        if (directive == "error")
          return Fail(fileName, first, "#error " + argument);
      } else {
        return Fail(fileName, first, "unknown directive #" + directive);
      }
      continue;
    }
    if (!active() || header)
      continue;
    std::vector<SToken> tokens;
    if (!Lex(line, fileName, first, tokens) || !Expand(tokens, 0))
      return false;
    m_tokens.insert(m_tokens.end(), tokens.begin(), tokens.end());
  }
  if (!conditions.empty())
    return Fail(fileName, lineNumber, "#if without #endif");
  return true;
}

// ------------------------------------------------------------ token helpers

const CResourceScript::SToken& CResourceScript::Peek(size_t ahead) const {
  return m_next + ahead < m_tokens.size() ? m_tokens[m_next + ahead] : m_end;
}

const CResourceScript::SToken& CResourceScript::Next() {
  const SToken& token = Peek();
  if (m_next < m_tokens.size())
    ++m_next;
  return token;
}

bool CResourceScript::IsPunct(const SToken& token, const char* text) const {
  return token.kind == SToken::Punct && token.text == text;
}

bool CResourceScript::IsKeyword(const SToken& token, const char* word) const {
  if (token.kind != SToken::Name)
    return false;
  std::string upper = token.text;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper == word;
}

bool CResourceScript::Expect(const char* punct) {
  if (!IsPunct(Peek(), punct))
    return Fail(Peek(), std::string("expected '") + punct + "'");
  Next();
  return true;
}

bool CResourceScript::ExpectBegin() {
  if (IsPunct(Peek(), "{") || IsKeyword(Peek(), "BEGIN")) {
    Next();
    return true;
  }
  return Fail(Peek(), "expected BEGIN or '{'");
}

bool CResourceScript::IsEnd(const SToken& token) const {
  return IsPunct(token, "}") || IsKeyword(token, "END");
}

bool CResourceScript::SkipComma() {
  if (IsPunct(Peek(), ","))
    Next();
  return true;
}

// A number: terms joined by | & + - with ~, unary - and parentheses.
bool CResourceScript::ParseNumber(int64_t& value) {
  auto primary = [&](auto& self, int64_t& out) -> bool {
    const SToken& token = Next();
    if (token.kind == SToken::Number) {
      out = token.number;
      return true;
    }
    if (IsPunct(token, "(")) {
      if (!ParseNumber(out))
        return false;
      return Expect(")");
    }
    if (IsPunct(token, "~") || IsPunct(token, "-")) {
      int64_t inner = 0;
      if (!self(self, inner))
        return false;
      out = IsPunct(token, "~") ? ~inner : -inner;
      return true;
    }
    if (token.kind == SToken::Name) {
      if (BuiltinValue(token.text, out))
        return true;
      return Fail(token, "unknown name " + token.text);
    }
    return Fail(token, "expected a number");
  };
  if (!primary(primary, value))
    return false;
  while (IsPunct(Peek(), "|") || IsPunct(Peek(), "&") || IsPunct(Peek(), "+") ||
         (IsPunct(Peek(), "-") && !IsPunct(Peek(1), ","))) {
    const std::string op = Next().text;
    int64_t right = 0;
    if (!primary(primary, right))
      return false;
    if (op == "|")
      value |= right;
    else if (op == "&")
      value &= right;
    else if (op == "+")
      value += right;
    else
      value -= right;
  }
  return true;
}

// A style: terms joined by |, a term with NOT clears its bits from what the
// style holds so far (the defaults first).
bool CResourceScript::ParseStyle(uint32_t& style) {
  bool first = true;
  while (first || IsPunct(Peek(), "|")) {
    if (!first)
      Next();
    first = false;
    bool clear = false;
    if (IsKeyword(Peek(), "NOT")) {
      Next();
      clear = true;
    }
    int64_t term = 0;
    // One term at a time, so that NOT binds to it alone.
    const SToken& token = Peek();
    if (token.kind == SToken::Name && !IsKeyword(token, "NOT")) {
      Next();
      if (!BuiltinValue(token.text, term))
        return Fail(token, "unknown name " + token.text);
    } else if (IsPunct(token, "(")) {
      Next();
      if (!ParseNumber(term) || !Expect(")"))
        return false;
    } else if (token.kind == SToken::Number) {
      Next();
      term = token.number;
    } else if (IsPunct(token, "~") || IsPunct(token, "-")) {
      if (!ParseNumber(term))
        return false;
    } else {
      return Fail(token, "expected a style");
    }
    const auto bits = static_cast<uint32_t>(term);
    style = clear ? (style & ~bits) : (style | bits);
  }
  return true;
}

bool CResourceScript::ParseString(std::u16string& text) {
  const SToken& token = Next();
  if (token.kind != SToken::String && token.kind != SToken::WideString)
    return Fail(token, "expected a string");
  if (!Utf8ToUtf16(token.text, text))
    return Fail(token, "a string is not UTF-8");
  return true;
}

bool CResourceScript::ParseIdOrName(bool& isId, uint16_t& id, std::u16string& name) {
  const SToken& token = Peek();
  if (token.kind == SToken::Number || IsPunct(token, "(") || IsPunct(token, "-")) {
    int64_t value = 0;
    if (!ParseNumber(value))
      return false;
    if (value < 0 || value > 0xFFFF)
      return Fail(token, "an id must be 0 to 65535");
    isId = true;
    id = static_cast<uint16_t>(value);
    return true;
  }
  if (token.kind == SToken::Name) {
    int64_t value = 0;
    if (BuiltinValue(token.text, value)) {
      Next();
      isId = true;
      id = static_cast<uint16_t>(value);
      return true;
    }
    Next();
    std::u16string text;
    Utf8ToUtf16(token.text, text);
    if (text.size() > 255)
      return Fail(token, "a name is longer than 255 characters");
    isId = false;
    name = Upper(text);
    return true;
  }
  if (token.kind == SToken::String) {
    std::u16string text;
    if (!ParseString(text))
      return false;
    if (text.empty() || text.size() > 255)
      return Fail(token, "a name must have 1 to 255 characters");
    isId = false;
    name = Upper(text);
    return true;
  }
  return Fail(token, "expected a name or number");
}

// Options between a resource's type and its body that change nothing here.
bool CResourceScript::SkipOptions() {
  while (true) {
    const SToken& token = Peek();
    if (IsKeyword(token, "DISCARDABLE") || IsKeyword(token, "MOVEABLE") || IsKeyword(token, "FIXED") ||
        IsKeyword(token, "PURE") || IsKeyword(token, "IMPURE") || IsKeyword(token, "PRELOAD") ||
        IsKeyword(token, "LOADONCALL")) {
      Next();
      continue;
    }
    if (IsKeyword(token, "LANGUAGE") || IsKeyword(token, "VERSION") || IsKeyword(token, "CHARACTERISTICS")) {
      Next();
      int64_t v = 0;
      if (!ParseNumber(v))
        return false;
      if (IsPunct(Peek(), ",")) {
        Next();
        if (!ParseNumber(v))
          return false;
      }
      continue;
    }
    return true;
  }
}

// ------------------------------------------------------------ statements

bool CResourceScript::ParseAll() {
  while (Peek().kind != SToken::End) {
    const SToken& token = Peek();
    if (IsKeyword(token, "STRINGTABLE")) {
      Next();
      if (!ParseStringTable())
        return false;
      continue;
    }
    if (IsKeyword(token, "LANGUAGE")) {
      if (!SkipOptions())
        return false;
      continue;
    }
    SResource resource;
    if (!ParseIdOrName(resource.nameIsId, resource.nameId, resource.nameName))
      return false;
    const SToken& type = Next();
    bool ok = false;
    if (IsKeyword(type, "DIALOG") || IsKeyword(type, "DIALOGEX")) {
      resource.typeId = 5;
      ok = ParseDialog(resource, IsKeyword(type, "DIALOGEX"));
    } else if (IsKeyword(type, "MENU") || IsKeyword(type, "MENUEX")) {
      if (IsKeyword(type, "MENUEX"))
        return Fail(type, "MENUEX is not supported; use MENU");
      resource.typeId = 4;
      ok = ParseMenu(resource);
    } else if (IsKeyword(type, "BITMAP")) {
      resource.typeId = 2;
      ok = ParseFileResource(resource, true);
    } else if (IsKeyword(type, "ICON")) {
      resource.typeId = 3;
      ok = ParseFileResource(resource, true);
    } else if (IsKeyword(type, "ACCELERATORS")) {
      resource.typeId = 9;
      ok = ParseAccelerators(resource);
    } else if (IsKeyword(type, "RCDATA")) {
      resource.typeId = 10;
      ok = SkipOptions() && ParseRawData(resource);
    } else if (type.kind == SToken::Name || type.kind == SToken::Number || type.kind == SToken::String) {
      // A resource of a type of its own: a named or numbered type, from a
      // file or from raw data.
      if (type.kind == SToken::Number) {
        if (type.number > 0xFFFF)
          return Fail(type, "a type number must be 0 to 65535");
        resource.typeIsId = true;
        resource.typeId = static_cast<uint16_t>(type.number);
      } else {
        std::u16string name;
        Utf8ToUtf16(type.text, name);
        if (name.empty() || name.size() > 255)
          return Fail(type, "a type name must have 1 to 255 characters");
        resource.typeIsId = false;
        resource.typeName = Upper(name);
      }
      if (!SkipOptions())
        return false;
      ok = Peek().kind == SToken::String ? ParseFileResource(resource, false) : ParseRawData(resource);
    } else {
      return Fail(type, "expected a resource type");
    }
    if (!ok)
      return false;
    m_resources.push_back(std::move(resource));
  }
  return true;
}

bool CResourceScript::ParseStringTable() {
  if (!SkipOptions() || !ExpectBegin())
    return false;
  while (!IsEnd(Peek())) {
    const SToken& at = Peek();
    if (at.kind == SToken::End)
      return Fail(at, "STRINGTABLE is not closed");
    int64_t id = 0;
    if (!ParseNumber(id))
      return false;
    if (id < 0 || id > 0xFFFF)
      return Fail(at, "a string id must be 0 to 65535");
    SkipComma();
    std::u16string text;
    if (!ParseString(text))
      return false;
    std::vector<std::u16string>& block = m_stringBlocks[static_cast<uint16_t>((id >> 4) + 1)];
    block.resize(16);
    if (!block[id & 15].empty())
      return Fail(at, "string " + std::to_string(id) + " is defined twice");
    if (text.empty())
      return Fail(at, "string " + std::to_string(id) + " is empty");
    block[id & 15] = text;
  }
  Next();
  return true;
}

bool CResourceScript::ParseDialog(SResource& resource, bool extended) {
  if (!SkipOptions())
    return false;
  int64_t rect[4] = {};
  for (int i = 0; i < 4; ++i) {
    if (i > 0 && !Expect(","))
      return false;
    if (!ParseNumber(rect[i]))
      return false;
  }
  int64_t helpId = 0;
  if (extended && IsPunct(Peek(), ",")) {
    Next();
    if (!ParseNumber(helpId))
      return false;
  }
  uint32_t style = kWsPopup | kWsBorder | kWsSysMenu;
  uint32_t exStyle = 0;
  bool haveCaption = false;
  std::u16string caption;
  bool haveFont = false;
  int64_t pointSize = 0;
  int64_t weight = 0;
  int64_t italic = 0;
  int64_t charset = 1;
  std::u16string face;
  bool menuIsId = false;
  uint16_t menuId = 0;
  std::u16string menuName;
  bool haveMenu = false;
  bool classIsId = false;
  uint16_t classId = 0;
  std::u16string className;
  bool haveClass = false;
  while (!IsPunct(Peek(), "{") && !IsKeyword(Peek(), "BEGIN")) {
    const SToken& option = Next();
    if (IsKeyword(option, "STYLE")) {
      style = 0;
      if (!ParseStyle(style))
        return false;
    } else if (IsKeyword(option, "EXSTYLE")) {
      if (!ParseStyle(exStyle))
        return false;
    } else if (IsKeyword(option, "CAPTION")) {
      if (!ParseString(caption))
        return false;
      haveCaption = true;
    } else if (IsKeyword(option, "FONT")) {
      if (!ParseNumber(pointSize) || !Expect(",") || !ParseString(face))
        return false;
      if (extended && IsPunct(Peek(), ",")) {
        Next();
        if (!ParseNumber(weight))
          return false;
        if (IsPunct(Peek(), ",")) {
          Next();
          if (!ParseNumber(italic))
            return false;
        }
        if (IsPunct(Peek(), ",")) {
          Next();
          if (!ParseNumber(charset))
            return false;
        }
      }
      haveFont = true;
    } else if (IsKeyword(option, "MENU")) {
      if (!ParseIdOrName(menuIsId, menuId, menuName))
        return false;
      haveMenu = true;
    } else if (IsKeyword(option, "CLASS")) {
      if (!ParseIdOrName(classIsId, classId, className))
        return false;
      haveClass = true;
    } else if (IsKeyword(option, "LANGUAGE") || IsKeyword(option, "VERSION") ||
               IsKeyword(option, "CHARACTERISTICS")) {
      --m_next;
      if (!SkipOptions())
        return false;
    } else if (option.kind == SToken::End) {
      return Fail(option, "a dialog has no BEGIN");
    } else {
      return Fail(option, "unknown dialog option " + option.text);
    }
  }
  if (haveCaption)
    style |= kWsCaption;
  if (haveFont)
    style |= kDsSetFont;
  Next();

  // The controls, each as its template item.
  std::vector<std::vector<uint8_t>> items;
  while (!IsEnd(Peek())) {
    const SToken& kind = Next();
    if (kind.kind == SToken::End)
      return Fail(kind, "a dialog is not closed");
    struct SShortForm {
      const char* keyword;
      uint16_t atom;
      uint32_t style;
      bool hasText;
    };
    static const SShortForm kForms[] = {
        {"LTEXT", 0x82, 0x0000 | kWsGroup, true},
        {"CTEXT", 0x82, 0x0001 | kWsGroup, true},
        {"RTEXT", 0x82, 0x0002 | kWsGroup, true},
        {"PUSHBUTTON", 0x80, 0x0000 | kWsTabStop, true},
        {"DEFPUSHBUTTON", 0x80, 0x0001 | kWsTabStop, true},
        {"CHECKBOX", 0x80, 0x0002 | kWsTabStop, true},
        {"AUTOCHECKBOX", 0x80, 0x0003 | kWsTabStop, true},
        {"RADIOBUTTON", 0x80, 0x0004, true},
        {"AUTORADIOBUTTON", 0x80, 0x0009, true},
        {"GROUPBOX", 0x80, 0x0007, true},
        {"EDITTEXT", 0x81, 0x0000 | kWsBorder | kWsTabStop, false},
        {"COMBOBOX", 0x85, 0x0001 | kWsTabStop, false},
        {"LISTBOX", 0x83, 0x0001 | kWsBorder, false},
        {"SCROLLBAR", 0x84, 0x0000, false},
    };
    bool textIsId = false;
    uint16_t textId = 0;
    std::u16string text;
    int64_t id = 0;
    bool itemClassIsId = true;
    uint16_t itemAtom = 0;
    std::u16string itemClass;
    uint32_t itemStyle = kWsChild | kWsVisible;
    uint32_t itemExStyle = 0;
    int64_t box[4] = {};
    auto parseBox = [&]() {
      for (int i = 0; i < 4; ++i) {
        if (!Expect(",") || !ParseNumber(box[i]))
          return false;
      }
      return true;
    };
    auto parseText = [&]() {
      if (Peek().kind == SToken::String || Peek().kind == SToken::WideString)
        return ParseString(text);
      int64_t number = 0;
      if (!ParseNumber(number))
        return false;
      textIsId = true;
      textId = static_cast<uint16_t>(number);
      return true;
    };
    const SShortForm* form = nullptr;
    for (const SShortForm& f : kForms)
      if (IsKeyword(kind, f.keyword))
        form = &f;
    if (form != nullptr) {
      if (form->hasText && (!parseText() || !Expect(",")))
        return false;
      if (!ParseNumber(id) || !parseBox())
        return false;
      itemAtom = form->atom;
      itemStyle |= form->style;
      if (IsPunct(Peek(), ",")) {
        Next();
        if (!ParseStyle(itemStyle))
          return false;
        if (IsPunct(Peek(), ",")) {
          Next();
          if (!ParseStyle(itemExStyle))
            return false;
        }
      }
    } else if (IsKeyword(kind, "CONTROL")) {
      if (!parseText() || !Expect(",") || !ParseNumber(id) || !Expect(","))
        return false;
      const SToken& classToken = Peek();
      if (classToken.kind == SToken::String || classToken.kind == SToken::WideString) {
        if (!ParseString(itemClass))
          return false;
        if (!PredefinedClass(itemClass, itemAtom))
          itemClassIsId = false;
      } else if (classToken.kind == SToken::Name) {
        Next();
        std::u16string name;
        Utf8ToUtf16(classToken.text, name);
        if (!PredefinedClass(name, itemAtom))
          return Fail(classToken, "unknown control class " + classToken.text);
      } else {
        int64_t atom = 0;
        if (!ParseNumber(atom))
          return false;
        itemAtom = static_cast<uint16_t>(atom);
      }
      if (!Expect(",") || !ParseStyle(itemStyle) || !parseBox())
        return false;
      if (IsPunct(Peek(), ",")) {
        Next();
        if (!ParseStyle(itemExStyle))
          return false;
      }
    } else {
      return Fail(kind, "unknown control " + kind.text);
    }
    if (id < -1 || id > 0xFFFF)
      return Fail(kind, "a control id must be -1 to 65535");
    std::vector<uint8_t> item;
    if (extended) {
      Put32(item, 0);
      Put32(item, itemExStyle);
      Put32(item, itemStyle);
    } else {
      Put32(item, itemStyle);
      Put32(item, itemExStyle);
    }
    for (int64_t v : box)
      Put16(item, static_cast<uint32_t>(v) & 0xFFFF);
    if (extended)
      Put32(item, static_cast<uint32_t>(id));
    else
      Put16(item, static_cast<uint32_t>(id) & 0xFFFF);
    PutIdOrText(item, itemClassIsId, itemAtom, itemClass);
    PutIdOrText(item, textIsId, textId, text);
    Put16(item, 0);
    items.push_back(std::move(item));
  }
  Next();
  if (items.size() > 0xFFFF)
    return Fail(Peek(), "a dialog has too many controls");

  std::vector<uint8_t>& out = resource.data;
  if (extended) {
    Put16(out, 1);
    Put16(out, 0xFFFF);
    Put32(out, static_cast<uint32_t>(helpId));
    Put32(out, exStyle);
    Put32(out, style);
  } else {
    Put32(out, style);
    Put32(out, exStyle);
  }
  Put16(out, static_cast<uint32_t>(items.size()));
  for (int64_t v : rect)
    Put16(out, static_cast<uint32_t>(v) & 0xFFFF);
  if (haveMenu)
    PutIdOrText(out, menuIsId, menuId, menuName);
  else
    Put16(out, 0);
  if (haveClass)
    PutIdOrText(out, classIsId, classId, className);
  else
    Put16(out, 0);
  PutText(out, caption);
  if (haveFont) {
    Put16(out, static_cast<uint32_t>(pointSize));
    if (extended) {
      Put16(out, static_cast<uint32_t>(weight));
      out.push_back(static_cast<uint8_t>(italic));
      out.push_back(static_cast<uint8_t>(charset));
    }
    PutText(out, face);
  }
  for (const std::vector<uint8_t>& item : items) {
    Align4(out);
    out.insert(out.end(), item.begin(), item.end());
  }
  return true;
}

bool CResourceScript::ParseMenu(SResource& resource) {
  if (!SkipOptions())
    return false;
  Put16(resource.data, 0);
  Put16(resource.data, 0);
  return ParseMenuItems(resource.data, 0);
}

bool CResourceScript::ParseMenuItems(std::vector<uint8_t>& out, int depth) {
  if (depth > 8)
    return Fail(Peek(), "menus nest too deep");
  if (!ExpectBegin())
    return false;
  // Each item's flags word, so that the last gets the end flag.
  size_t lastFlags = SIZE_MAX;
  constexpr uint16_t kPopup = 0x10;
  constexpr uint16_t kEnd = 0x80;
  while (!IsEnd(Peek())) {
    const SToken& kind = Next();
    if (kind.kind == SToken::End)
      return Fail(kind, "a menu is not closed");
    auto parseFlags = [&](uint16_t& flags) {
      while (IsPunct(Peek(), ",")) {
        Next();
        const SToken& option = Next();
        if (IsKeyword(option, "GRAYED"))
          flags |= 0x0001;
        else if (IsKeyword(option, "INACTIVE"))
          flags |= 0x0002;
        else if (IsKeyword(option, "CHECKED"))
          flags |= 0x0008;
        else if (IsKeyword(option, "MENUBARBREAK"))
          flags |= 0x0020;
        else if (IsKeyword(option, "MENUBREAK"))
          flags |= 0x0040;
        else if (IsKeyword(option, "HELP"))
          flags |= 0x4000;
        else
          return Fail(option, "unknown menu option " + option.text);
      }
      return true;
    };
    if (IsKeyword(kind, "POPUP")) {
      std::u16string text;
      if (!ParseString(text))
        return false;
      uint16_t flags = kPopup;
      if (!parseFlags(flags))
        return false;
      lastFlags = out.size();
      Put16(out, flags);
      PutText(out, text);
      if (!ParseMenuItems(out, depth + 1))
        return false;
    } else if (IsKeyword(kind, "MENUITEM")) {
      lastFlags = out.size();
      if (IsKeyword(Peek(), "SEPARATOR")) {
        Next();
        Put16(out, 0);
        Put16(out, 0);
        Put16(out, 0);
        continue;
      }
      std::u16string text;
      int64_t id = 0;
      if (!ParseString(text) || !Expect(",") || !ParseNumber(id))
        return false;
      if (id < 0 || id > 0xFFFF)
        return Fail(kind, "a menu id must be 0 to 65535");
      uint16_t flags = 0;
      if (!parseFlags(flags))
        return false;
      Put16(out, flags);
      Put16(out, static_cast<uint32_t>(id));
      PutText(out, text);
    } else {
      return Fail(kind, "expected POPUP or MENUITEM");
    }
  }
  Next();
  if (lastFlags == SIZE_MAX)
    return Fail(Peek(), "a menu has no items");
  out[lastFlags] = static_cast<uint8_t>(out[lastFlags] | kEnd);
  return true;
}

bool CResourceScript::ParseAccelerators(SResource& resource) {
  if (!SkipOptions() || !ExpectBegin())
    return false;
  size_t last = SIZE_MAX;
  while (!IsEnd(Peek())) {
    const SToken& at = Peek();
    if (at.kind == SToken::End)
      return Fail(at, "ACCELERATORS is not closed");
    int64_t key = 0;
    bool fromString = false;
    if (at.kind == SToken::String) {
      Next();
      fromString = true;
      if (at.text.size() == 2 && at.text[0] == '^' && std::isalpha(static_cast<unsigned char>(at.text[1])))
        key = std::toupper(static_cast<unsigned char>(at.text[1])) - 0x40;
      else if (at.text.size() == 1)
        key = static_cast<unsigned char>(at.text[0]);
      else
        return Fail(at, "an accelerator key is one character or ^ and a letter");
    } else if (!ParseNumber(key)) {
      return false;
    }
    int64_t command = 0;
    if (!Expect(",") || !ParseNumber(command))
      return false;
    uint16_t flags = 0;
    bool virtualKey = false;
    while (IsPunct(Peek(), ",")) {
      Next();
      const SToken& option = Next();
      if (IsKeyword(option, "VIRTKEY")) {
        flags |= 0x01;
        virtualKey = true;
      } else if (IsKeyword(option, "ASCII")) {
      } else if (IsKeyword(option, "NOINVERT")) {
        flags |= 0x02;
      } else if (IsKeyword(option, "SHIFT")) {
        flags |= 0x04;
      } else if (IsKeyword(option, "CONTROL")) {
        flags |= 0x08;
      } else if (IsKeyword(option, "ALT")) {
        flags |= 0x10;
      } else {
        return Fail(option, "unknown accelerator option " + option.text);
      }
    }
    if (fromString && virtualKey && key >= 'a' && key <= 'z')
      key -= 32;
    last = resource.data.size();
    Put16(resource.data, flags);
    Put16(resource.data, static_cast<uint32_t>(key));
    Put16(resource.data, static_cast<uint32_t>(command));
    Put16(resource.data, 0);
  }
  Next();
  if (last != SIZE_MAX)
    resource.data[last] = static_cast<uint8_t>(resource.data[last] | 0x80);
  return true;
}

// Numbers (16 bits, or 32 with L) and strings (narrow without their NUL,
// wide L"..." as UTF-16), comma-separated.
bool CResourceScript::ParseRawData(SResource& resource) {
  if (!ExpectBegin())
    return false;
  while (!IsEnd(Peek())) {
    const SToken& at = Peek();
    if (at.kind == SToken::End)
      return Fail(at, "the data is not closed");
    if (at.kind == SToken::String) {
      Next();
      resource.data.insert(resource.data.end(), at.text.begin(), at.text.end());
    } else if (at.kind == SToken::WideString) {
      std::u16string text;
      if (!ParseString(text))
        return false;
      for (char16_t c : text)
        Put16(resource.data, c);
    } else {
      const bool wide = at.kind == SToken::Number && at.longNumber;
      int64_t value = 0;
      if (!ParseNumber(value))
        return false;
      if (wide)
        Put32(resource.data, static_cast<uint32_t>(value));
      else
        Put16(resource.data, static_cast<uint32_t>(value) & 0xFFFF);
    }
    SkipComma();
  }
  Next();
  return true;
}

bool CResourceScript::ParseFileResource(SResource& resource, bool bitmap) {
  if (!SkipOptions())
    return false;
  const SToken& nameToken = Next();
  if (nameToken.kind != SToken::String)
    return Fail(nameToken, "expected a file name");
  std::string bytes;
  std::string found;
  if (!ReadFile(nameToken.text, nameToken.file, bytes, found))
    return Fail(nameToken, "cannot open " + nameToken.text);
  if (bitmap && bytes.size() >= 14 && bytes[0] == 'B' && bytes[1] == 'M') {
    // A bitmap resource is the file without its 14-byte file header.
    bytes.erase(0, 14);
  } else if (bitmap) {
    return Fail(nameToken, nameToken.text + " is not a BMP file");
  }
  resource.data.assign(bytes.begin(), bytes.end());
  return true;
}

// ------------------------------------------------------------ output

std::vector<uint8_t> WriteResourceBlob(const std::vector<SResource>& resources) {
  std::vector<uint8_t> out = {'K', 'R', 'S', '1'};
  Put32(out, static_cast<uint32_t>(resources.size()));
  auto putName = [&](bool isId, uint16_t id, const std::u16string& name) {
    if (isId) {
      Put16(out, 0);
      Put16(out, id);
    } else {
      Put16(out, static_cast<uint32_t>(name.size()));
      for (char16_t c : name)
        Put16(out, c);
    }
  };
  for (const SResource& r : resources) {
    putName(r.typeIsId, r.typeId, r.typeName);
    putName(r.nameIsId, r.nameId, r.nameName);
    Put16(out, 0);
    Put32(out, static_cast<uint32_t>(r.data.size()));
    Align4(out);
    out.insert(out.end(), r.data.begin(), r.data.end());
    Align4(out);
  }
  return out;
}

std::string WriteResourceSource(const std::vector<uint8_t>& blob, const std::string& scriptName) {
  std::string out;
  out += "// Made by tools/rc from " + scriptName + "; not to be edited.\n";
  out += "#include \"platform/Resource.h\"\n\nnamespace {\n\nalignas(8) const BYTE kResourceBlob[] = {";
  for (size_t i = 0; i < blob.size(); ++i) {
    if (i % 16 == 0)
      out += "\n   ";
    char hex[8];
    std::snprintf(hex, sizeof hex, " 0x%02X,", blob[i]);
    out += hex;
  }
  out += "\n};\n\nconst CResourceBlobRegistration kRegistration(kResourceBlob, sizeof kResourceBlob);\n\n}  // namespace\n";
  return out;
}
