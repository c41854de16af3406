#include "platform/com/RegistryScript.h"

#include <new>

#include "platform/Module.h"
#include "platform/PathNames.h"
#include "platform/Resource.h"
#include "platform/com/Com.h"

namespace {

constexpr int kMaxDepth = 32;

struct SToken {
  enum EType { End, Open, Close, Equals, Word, Quoted } type = End;
  std::u16string text;
};

bool IsSpace(char16_t unit) {
  return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n' || unit == 0xFEFF;
}

bool IsHexDigit(char16_t unit) {
  return (unit >= u'0' && unit <= u'9') || (unit >= u'a' && unit <= u'f') ||
         (unit >= u'A' && unit <= u'F');
}

bool SameWord(const std::u16string& a, const char16_t* b) {
  return EqualIgnoringCase(a, std::u16string(b));
}

}  // namespace

class CRegistryScript::CParser {
public:
  CParser(const std::u16string& text, const std::u16string& modulePath)
      : m_text(text), m_module(modulePath) {}

  bool ParseScript(std::vector<SRoot>& roots) {
    while (true) {
      SToken token;
      if (!Next(token))
        return false;
      if (token.type == SToken::End)
        return true;
      if (token.type != SToken::Word)
        return false;
      SRoot root{RootOf(token.text), {}};
      if (root.root == nullptr || !Expect(SToken::Open) || !ParseBlock(root.keys, nullptr, 1))
        return false;
      roots.push_back(std::move(root));
    }
  }

private:
  static HKEY RootOf(const std::u16string& name) {
    if (SameWord(name, u"HKCR") || SameWord(name, u"HKEY_CLASSES_ROOT"))
      return HKEY_CLASSES_ROOT;
    if (SameWord(name, u"HKCU") || SameWord(name, u"HKEY_CURRENT_USER"))
      return HKEY_CURRENT_USER;
    if (SameWord(name, u"HKLM") || SameWord(name, u"HKEY_LOCAL_MACHINE"))
      return HKEY_LOCAL_MACHINE;
    if (SameWord(name, u"HKU") || SameWord(name, u"HKEY_USERS"))
      return HKEY_USERS;
    return nullptr;
  }

  // Keys and values up to the closing brace (already past the opening one).
  bool ParseBlock(std::vector<SKey>& keys, std::vector<SValue>* values, int depth) {
    if (depth > kMaxDepth)
      return false;
    while (true) {
      SToken token;
      if (!Next(token))
        return false;
      if (token.type == SToken::Close)
        return true;
      if (token.type != SToken::Word && token.type != SToken::Quoted)
        return false;
      if (token.type == SToken::Word && SameWord(token.text, u"val")) {
        if (values == nullptr)
          return false;  // a root holds keys only
        SValue value;
        if (!ParseName(value.name) || !Expect(SToken::Equals) || !ParseValue(value))
          return false;
        values->push_back(std::move(value));
        continue;
      }
      SKey key;
      if (token.type == SToken::Word) {
        if (SameWord(token.text, u"NoRemove"))
          key.kind = EKind::NoRemove;
        else if (SameWord(token.text, u"ForceRemove"))
          key.kind = EKind::ForceRemove;
        else if (SameWord(token.text, u"Delete"))
          key.kind = EKind::Delete;
      }
      if (key.kind != EKind::Plain) {
        if (!ParseName(key.name))
          return false;
      } else if (!Expand(token.text, key.name) || !IsKeyName(key.name)) {
        return false;
      }
      SToken after;
      if (!Peek(after))
        return false;
      if (after.type == SToken::Equals) {
        Skip();
        if (key.kind == EKind::Delete || !ParseValue(key.defaultValue))
          return false;
        key.hasDefault = true;
        if (!Peek(after))
          return false;
      }
      if (after.type == SToken::Open) {
        Skip();
        if (key.kind == EKind::Delete || !ParseBlock(key.keys, &key.values, depth + 1))
          return false;
      }
      keys.push_back(std::move(key));
    }
  }

  bool ParseName(std::u16string& name) {
    SToken token;
    if (!Next(token) || (token.type != SToken::Word && token.type != SToken::Quoted))
      return false;
    return Expand(token.text, name) && IsKeyName(name);
  }

  static bool IsKeyName(const std::u16string& name) {
    return !name.empty() && name.find(u'\\') == std::u16string::npos &&
           name.find(u'\0') == std::u16string::npos;
  }

  bool ParseValue(SValue& value) {
    SToken type;
    SToken data;
    if (!Next(type) || type.type != SToken::Word || !Next(data) ||
        (data.type != SToken::Quoted && data.type != SToken::Word))
      return false;
    std::u16string text;
    if (!Expand(data.text, text))
      return false;
    if (SameWord(type.text, u"s")) {
      value.type = REG_SZ;
      value.text = std::move(text);
      return value.text.find(u'\0') == std::u16string::npos;
    }
    if (SameWord(type.text, u"d")) {
      value.type = REG_DWORD;
      return ParseNumber(text, value.number);
    }
    return false;
  }

  static bool ParseNumber(const std::u16string& text, DWORD& number) {
    uint64_t result = 0;
    size_t at = 0;
    unsigned base = 10;
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
      base = 16;
      at = 2;
    }
    if (at == text.size())
      return false;
    for (; at < text.size(); ++at) {
      const char16_t unit = text[at];
      unsigned digit = 0;
      if (unit >= u'0' && unit <= u'9')
        digit = unit - u'0';
      else if (base == 16 && unit >= u'a' && unit <= u'f')
        digit = unit - u'a' + 10;
      else if (base == 16 && unit >= u'A' && unit <= u'F')
        digit = unit - u'A' + 10;
      else
        return false;
      result = result * base + digit;
      if (result > 0xFFFFFFFFu)
        return false;
    }
    number = static_cast<DWORD>(result);
    return true;
  }

  // %MODULE% and %% replaced; any other % fails.
  bool Expand(const std::u16string& text, std::u16string& out) const {
    out.clear();
    for (size_t at = 0; at < text.size(); ++at) {
      if (text[at] != u'%') {
        out.push_back(text[at]);
        continue;
      }
      const size_t end = text.find(u'%', at + 1);
      if (end == std::u16string::npos)
        return false;
      const std::u16string name = text.substr(at + 1, end - at - 1);
      if (name.empty())
        out.push_back(u'%');
      else if (SameWord(name, u"MODULE"))
        out += m_module;
      else
        return false;
      at = end;
    }
    return true;
  }

  bool Expect(SToken::EType type) {
    SToken token;
    return Next(token) && token.type == type;
  }
  bool Peek(SToken& token) {
    const size_t at = m_at;
    const bool ok = Next(token);
    m_at = at;
    return ok;
  }
  void Skip() {
    SToken token;
    Next(token);
  }

  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" at the position.
  bool IsGuidAt(size_t at) const {
    if (m_text.size() - at < 38 || m_text[at + 37] != u'}')
      return false;
    for (size_t i = 1; i < 37; ++i) {
      const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
      if (dash ? m_text[at + i] != u'-' : !IsHexDigit(m_text[at + i]))
        return false;
    }
    return true;
  }

  // The next token; false for a quote that is not closed.
  bool Next(SToken& token) {
    token.text.clear();
    while (m_at < m_text.size() && IsSpace(m_text[m_at]))
      ++m_at;
    if (m_at == m_text.size()) {
      token.type = SToken::End;
      return true;
    }
    const char16_t unit = m_text[m_at];
    if (unit == u'{' || unit == u'}' || unit == u'=') {
      // A class id in braces is a word.
      if (unit == u'{' && IsGuidAt(m_at)) {
        token.type = SToken::Word;
        token.text = m_text.substr(m_at, 38);
        m_at += 38;
        return true;
      }
      ++m_at;
      token.type = unit == u'{' ? SToken::Open : unit == u'}' ? SToken::Close : SToken::Equals;
      return true;
    }
    if (unit == u'\'') {
      token.type = SToken::Quoted;
      ++m_at;
      while (true) {
        if (m_at == m_text.size())
          return false;
        if (m_text[m_at] == u'\'') {
          if (m_at + 1 < m_text.size() && m_text[m_at + 1] == u'\'') {
            token.text.push_back(u'\'');
            m_at += 2;
            continue;
          }
          ++m_at;
          return true;
        }
        token.text.push_back(m_text[m_at++]);
      }
    }
    return ReadWord(token);
  }

  // A run up to a blank, a brace, '=' or a quote.
  bool ReadWord(SToken& token) {
    token.type = SToken::Word;
    while (m_at < m_text.size()) {
      const char16_t unit = m_text[m_at];
      if (IsSpace(unit) || unit == u'=' || unit == u'\'' || unit == u'{' || unit == u'}')
        break;
      token.text.push_back(unit);
      ++m_at;
    }
    return !token.text.empty();
  }

  const std::u16string& m_text;
  const std::u16string& m_module;
  size_t m_at = 0;
};

bool CRegistryScript::Parse(const std::u16string& text, const std::u16string& modulePath) {
  m_roots.clear();
  m_parsed = false;
  try {
    CParser parser(text, modulePath);
    std::vector<SRoot> roots;
    if (!parser.ParseScript(roots))
      return false;
    m_roots = std::move(roots);
  } catch (const std::bad_alloc&) {
    m_roots.clear();
    return false;
  }
  m_parsed = true;
  return true;
}

bool CRegistryScript::ParseBytes(const BYTE* bytes, size_t size, const std::u16string& modulePath) {
  m_roots.clear();
  m_parsed = false;
  if (bytes == nullptr && size != 0)
    return false;
  std::u16string text;
  try {
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
      if (size % 2 != 0)
        return false;
      for (size_t at = 2; at < size; at += 2)
        text.push_back(static_cast<char16_t>(bytes[at] | bytes[at + 1] << 8));
    } else {
      text = Utf8ToUtf16(std::string(reinterpret_cast<const char*>(bytes), size));
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return Parse(text, modulePath);
}

size_t CRegistryScript::KeyCount() const {
  size_t count = 0;
  std::vector<const std::vector<SKey>*> pending;
  for (const SRoot& root : m_roots)
    pending.push_back(&root.keys);
  while (!pending.empty()) {
    const std::vector<SKey>* keys = pending.back();
    pending.pop_back();
    count += keys->size();
    for (const SKey& key : *keys)
      pending.push_back(&key.keys);
  }
  return count;
}

LONG CRegistryScript::SetValue(HKEY key, const SValue& value) {
  const LPCWSTR name = value.name.empty() ? nullptr : value.name.c_str();
  if (value.type == REG_DWORD) {
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value.number),
                          sizeof(DWORD));
  }
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.text.c_str()),
                        static_cast<DWORD>((value.text.size() + 1) * sizeof(WCHAR)));
}

LONG CRegistryScript::RegisterKey(HKEY parent, const SKey& key) {
  if (key.kind == EKind::Delete || key.kind == EKind::ForceRemove) {
    const LONG removed = RegDeleteKeyW(parent, key.name.c_str());
    if (removed != ERROR_SUCCESS && removed != static_cast<LONG>(ERROR_FILE_NOT_FOUND))
      return removed;
    if (key.kind == EKind::Delete)
      return ERROR_SUCCESS;
  }
  HKEY opened = nullptr;
  LONG result = RegCreateKeyExW(parent, key.name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                KEY_ALL_ACCESS, nullptr, &opened, nullptr);
  if (result != ERROR_SUCCESS)
    return result;
  if (key.hasDefault)
    result = SetValue(opened, key.defaultValue);
  for (size_t i = 0; result == ERROR_SUCCESS && i < key.values.size(); ++i)
    result = SetValue(opened, key.values[i]);
  for (size_t i = 0; result == ERROR_SUCCESS && i < key.keys.size(); ++i)
    result = RegisterKey(opened, key.keys[i]);
  RegCloseKey(opened);
  return result;
}

LONG CRegistryScript::UnregisterKey(HKEY parent, const SKey& key) {
  if (key.kind == EKind::Delete)
    return ERROR_SUCCESS;
  if (key.kind == EKind::ForceRemove) {
    const LONG removed = RegDeleteKeyW(parent, key.name.c_str());
    return removed == static_cast<LONG>(ERROR_FILE_NOT_FOUND) ? ERROR_SUCCESS : removed;
  }
  HKEY opened = nullptr;
  LONG result = RegOpenKeyExW(parent, key.name.c_str(), 0, KEY_ALL_ACCESS, &opened);
  if (result != ERROR_SUCCESS)
    return result == static_cast<LONG>(ERROR_FILE_NOT_FOUND) ? ERROR_SUCCESS : result;
  for (size_t i = key.keys.size(); result == ERROR_SUCCESS && i-- > 0;)
    result = UnregisterKey(opened, key.keys[i]);
  for (size_t i = 0; result == ERROR_SUCCESS && i < key.values.size(); ++i) {
    const LONG removed = RegDeleteValueW(opened, key.values[i].name.c_str());
    if (removed != ERROR_SUCCESS && removed != static_cast<LONG>(ERROR_FILE_NOT_FOUND))
      result = removed;
  }
  if (result == ERROR_SUCCESS && key.kind == EKind::Plain && key.hasDefault) {
    const LONG removed = RegDeleteValueW(opened, nullptr);
    if (removed != ERROR_SUCCESS && removed != static_cast<LONG>(ERROR_FILE_NOT_FOUND))
      result = removed;
  }
  DWORD subKeys = 0;
  DWORD values = 0;
  if (result == ERROR_SUCCESS && key.kind == EKind::Plain)
    result = RegQueryInfoKeyW(opened, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values,
                              nullptr, nullptr, nullptr, nullptr);
  RegCloseKey(opened);
  if (result == ERROR_SUCCESS && key.kind == EKind::Plain && subKeys == 0 && values == 0)
    result = RegDeleteKeyW(parent, key.name.c_str());
  return result;
}

HRESULT CRegistryScript::Register() const {
  if (!m_parsed)
    return E_FAIL;
  for (const SRoot& root : m_roots) {
    for (const SKey& key : root.keys) {
      const LONG result = RegisterKey(root.root, key);
      if (result != ERROR_SUCCESS)
        return HRESULT_FROM_WIN32(static_cast<DWORD>(result));
    }
  }
  return S_OK;
}

HRESULT CRegistryScript::Unregister() const {
  if (!m_parsed)
    return E_FAIL;
  for (size_t r = m_roots.size(); r-- > 0;) {
    const SRoot& root = m_roots[r];
    for (size_t i = root.keys.size(); i-- > 0;) {
      const LONG result = UnregisterKey(root.root, root.keys[i]);
      if (result != ERROR_SUCCESS)
        return HRESULT_FROM_WIN32(static_cast<DWORD>(result));
    }
  }
  return S_OK;
}

HRESULT UpdateRegistryFromResource(HMODULE module, UINT id, BOOL doRegister) {
  if (id > 0xFFFF)
    return E_INVALIDARG;
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(static_cast<WORD>(id)), u"REGISTRY");
  if (found == nullptr)
    return E_FAIL;
  const BYTE* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  const DWORD size = SizeofResource(module, found);
  std::u16string modulePath;
  if (module != nullptr && !GetLibraryFileName(module, modulePath))
    return E_FAIL;
  if (module == nullptr) {
    WCHAR path[MAX_PATH + 1];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH)
      return E_FAIL;
    modulePath.assign(path, length);
  }
  CRegistryScript script;
  if (!script.ParseBytes(bytes, size, modulePath))
    return E_FAIL;
  return doRegister ? script.Register() : script.Unregister();
}
