// speechtables <tables folder> <output folder>
//
// Reads the text tables of the speech front end (symbols, transitions,
// vocabulary, character names, letter rules, lexicon, abbreviation
// dictionary, character classes, input code) and writes SpeechTableData.h
// and SpeechTableData.cpp. Every check that fails is reported as
// file:line: message and makes the program answer 1.
#include "platform/CodePage.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

int g_errors = 0;

void Fail(const std::string& file, int line, const std::string& message) {
  std::fprintf(stderr, "%s:%d: error: %s\n", file.c_str(), line, message.c_str());
  ++g_errors;
}

struct Line {
  int number;
  std::string text;
};

std::vector<Line> ReadLines(const std::string& path) {
  std::vector<Line> lines;
  std::ifstream in(path);
  if (!in) {
    Fail(path, 0, "cannot open the table");
    return lines;
  }
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    if (!text.empty() && text.back() == '\r')
      text.pop_back();
    if (text.empty() || text.rfind("//", 0) == 0)
      continue;
    lines.push_back({number, text});
  }
  return lines;
}

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  std::string word;
  while (in >> word)
    words.push_back(word);
  return words;
}

std::string Trim(const std::string& text) {
  size_t b = text.find_first_not_of(' ');
  size_t e = text.find_last_not_of(' ');
  return b == std::string::npos ? std::string() : text.substr(b, e - b + 1);
}

// UTF-8 to code page 850, one byte per character; false when a character
// has no byte in 850 or the UTF-8 is damaged.
bool ToOem(const std::string& utf8, std::string* out) {
  out->clear();
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    unsigned unit;
    int extra;
    if (c < 0x80) {
      unit = c;
      extra = 0;
    } else if ((c & 0xE0) == 0xC0) {
      unit = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      unit = c & 0x0F;
      extra = 2;
    } else {
      return false;
    }
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= utf8.size())
        return false;
      unit = (unit << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    i += 1 + extra;
    BYTE b;
    if (!WideToOem850Byte(static_cast<WCHAR>(unit), &b))
      return false;
    out->push_back(static_cast<char>(b));
  }
  return true;
}

std::string CString(const std::string& bytes) {
  std::string out = "\"";
  for (unsigned char c : bytes) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    }
  }
  return out + "\"";
}

// ---- symbols -------------------------------------------------------------

std::string g_dir;
std::map<std::string, int> g_symbolCode;
std::vector<std::string> g_symbolName(112);

void ReadSymbols() {
  std::string file = g_dir + "/symbols.txt";
  int expected = 1;
  for (const Line& line : ReadLines(file)) {
    std::vector<std::string> w = Split(line.text);
    int code = std::atoi(w[0].c_str());
    if (code != expected)
      Fail(file, line.number, "symbol codes must run 1 to 111 in order");
    expected = code + 1;
    if (w.size() > 2)
      Fail(file, line.number, "one name a code");
    if (w.size() == 2) {
      if (w[1].size() > 4)
        Fail(file, line.number, "a symbol name has at most 4 characters");
      if (g_symbolCode.count(w[1]))
        Fail(file, line.number, "symbol name given twice: " + w[1]);
      if (code >= 1 && code <= 111) {
        g_symbolCode[w[1]] = code;
        g_symbolName[code] = w[1];
      }
    }
  }
  if (expected != 112)
    Fail(file, 0, "the symbol table must hold the 111 codes");
}

// Phoneme names to codes; an unknown name fails.
std::string Codes(const std::string& file, int line, const std::vector<std::string>& names,
                  size_t from = 0) {
  std::string codes;
  for (size_t i = from; i < names.size(); ++i) {
    auto it = g_symbolCode.find(names[i]);
    if (it == g_symbolCode.end()) {
      Fail(file, line, "unknown phoneme name: " + names[i]);
      continue;
    }
    codes.push_back(static_cast<char>(it->second));
  }
  return codes;
}

// ---- pool of phoneme strings ---------------------------------------------

std::string g_pool;  // 0-terminated strings

int AddToPool(const std::string& codes) {
  int at = static_cast<int>(g_pool.size());
  g_pool += codes;
  g_pool.push_back(0);
  return at;
}

std::ostringstream g_h, g_cpp;

void WriteSymbols() {
  g_cpp << "const char* const kSpeechSymbolNames[112] = {\n  nullptr,";
  for (int c = 1; c < 112; ++c)
    g_cpp << (c % 8 == 0 ? "\n  " : " ")
          << (g_symbolName[c].empty() ? std::string("nullptr") : CString(g_symbolName[c])) << ",";
  g_cpp << "\n};\n\n";
  // Class rows: segment class (A) and code kind (B).
  auto codesOf = [](const char* names) {
    std::vector<int> codes;
    for (const std::string& n : Split(names))
      codes.push_back(g_symbolCode[n]);
    return codes;
  };
  int rowA[112] = {}, rowB[112] = {};
  for (int c = 24; c <= 33; ++c)
    rowA[c] |= 0x80;
  for (int c = 1; c <= 23; ++c)
    rowA[c] |= 0x01;
  for (int c : codesOf("p t k b bh d dh g gh"))
    rowA[c] |= 0x02;
  for (int c : codesOf("b bh d dh g gh m n ny ng z l r rr j w"))
    rowA[c] |= 0x04;
  for (int c = 24; c <= 33; ++c)
    rowA[c] |= 0x04;
  for (int c : codesOf("t d dh n s z l r rr"))
    rowA[c] |= 0x08;
  rowA[g_symbolCode["ch"]] |= 0x10;
  for (int c : codesOf("m n ny ng"))
    rowA[c] |= 0x20;
  for (int c : codesOf("f s z x"))
    rowA[c] |= 0x40;
  for (int c = 1; c <= 35; ++c)
    rowB[c] = 0x01;
  for (int c = 36; c <= 43; ++c)
    rowB[c] = 0x02;
  for (int c = 44; c <= 59; ++c)
    rowB[c] = 0x04;
  for (int c = 60; c <= 65; ++c)
    rowB[c] = 0x08;
  for (int c = 66; c <= 78; ++c)
    rowB[c] = 0x10;
  for (int c : {66, 67, 68, 70, 71, 72, 73, 74})
    rowB[c] |= 0x80;
  for (int c : {68, 70, 71, 72, 74})
    rowB[c] |= 0x40;
  rowB[79] = 0x20;
  for (const char* name : {"kPhonemeClassA", "kPhonemeClassB"}) {
    const int* row = name[13] == 'A' ? rowA : rowB;
    g_cpp << "const unsigned char " << name << "[112] = {";
    for (int c = 0; c < 112; ++c)
      g_cpp << (c % 16 == 0 ? "\n  " : " ") << row[c] << ",";
    g_cpp << "\n};\n\n";
  }
}

// ---- transitions ---------------------------------------------------------

void WriteTransitions() {
  std::string file = g_dir + "/transitions.txt";
  std::vector<std::string> functions;
  struct Row {
    int state;
    std::string function;
    int next;
  };
  std::vector<Row> rows;
  int expectedState = 0;
  bool closed = false;
  for (const Line& line : ReadLines(file)) {
    std::vector<std::string> w = Split(line.text);
    if (w.size() != 3) {
      Fail(file, line.number, "a transition is: state function next");
      continue;
    }
    int state = std::atoi(w[0].c_str());
    int next = std::atoi(w[2].c_str());
    if (closed)
      Fail(file, line.number, "nothing may follow the closing state 127");
    if (state == 127) {
      if (expectedState != 53)
        Fail(file, line.number, "states 0 to 52 must all come before the closing 127");
      closed = true;
    } else if (state == expectedState) {
      ++expectedState;
    } else if (state != expectedState - 1) {
      Fail(file, line.number, "states must run 0 to 52 in order, each at least once");
    }
    if (next > 52)
      Fail(file, line.number, "a next state must be one of 0 to 52");
    if (std::find(functions.begin(), functions.end(), w[1]) == functions.end())
      functions.push_back(w[1]);
    rows.push_back({state, w[1], next});
  }
  if (!closed)
    Fail(file, 0, "the table must close with state 127");
  if (rows.size() != 113)
    Fail(file, 0, "the table must hold 113 transitions, not " + std::to_string(rows.size()));
  g_h << "enum class NormaliserFunction : unsigned char {\n";
  for (const std::string& f : functions)
    g_h << "  " << f << ",\n";
  g_h << "};\n\nstruct NormaliserTransition {\n  int state;\n  NormaliserFunction function;\n"
         "  int next;\n};\n\ninline constexpr int kNormaliserTransitionCount = "
      << rows.size() << ";\nextern const NormaliserTransition kNormaliserTransitions["
      << rows.size() << "];\n\n";
  g_cpp << "const NormaliserTransition kNormaliserTransitions[" << rows.size() << "] = {\n";
  for (const Row& r : rows)
    g_cpp << "  {" << r.state << ", NormaliserFunction::" << r.function << ", " << r.next
          << "},\n";
  g_cpp << "};\n\n";
}

// ---- vocabulary and character names --------------------------------------

void WriteVocabulary() {
  std::string file = g_dir + "/vocabulary.txt";
  std::vector<std::pair<std::string, int>> words;
  for (const Line& line : ReadLines(file)) {
    size_t eq = line.text.find(" = ");
    if (eq == std::string::npos) {
      Fail(file, line.number, "a word is: name = phoneme names");
      continue;
    }
    std::string name = Trim(line.text.substr(0, eq));
    std::string codes = Codes(file, line.number, Split(line.text.substr(eq + 3)));
    if (codes.empty())
      Fail(file, line.number, "a word needs phonemes");
    for (auto& [n, at] : words)
      if (n == name)
        Fail(file, line.number, "word given twice: " + name);
    words.push_back({name, AddToPool(codes)});
  }
  g_h << "enum class SpeechWord : unsigned char {\n";
  for (auto& [n, at] : words)
    g_h << "  " << n << ",\n";
  g_h << "  Count\n};\n\n// Offsets into kPhonemePool of each word's 0-terminated codes.\n"
         "extern const unsigned short kSpeechWords["
      << words.size() << "];\n";
  g_cpp << "const unsigned short kSpeechWords[" << words.size() << "] = {";
  for (size_t i = 0; i < words.size(); ++i)
    g_cpp << (i % 12 == 0 ? "\n  " : " ") << words[i].second << ",";
  g_cpp << "\n};\n\n";

  file = g_dir + "/charnames.txt";
  std::vector<int> names(256, 0xFFFF);
  for (const Line& line : ReadLines(file)) {
    size_t blank = line.text.find(' ');
    std::string oem;
    if (blank == std::string::npos || !ToOem(line.text.substr(0, blank), &oem) ||
        oem.size() != 1) {
      Fail(file, line.number, "a name is: one character, a blank, phoneme names");
      continue;
    }
    unsigned char c = static_cast<unsigned char>(oem[0]);
    if (names[c] != 0xFFFF)
      Fail(file, line.number, "character named twice");
    names[c] = AddToPool(Codes(file, line.number, Split(line.text.substr(blank + 1))));
  }
  g_h << "// Offsets into kPhonemePool of each character's name; 0xFFFF: none.\n"
         "extern const unsigned short kCharacterNames[256];\n\n";
  g_cpp << "const unsigned short kCharacterNames[256] = {";
  for (int i = 0; i < 256; ++i)
    g_cpp << (i % 12 == 0 ? "\n  " : " ") << names[i] << ",";
  g_cpp << "\n};\n\n";
}

// ---- letter rules --------------------------------------------------------

void WriteRules() {
  std::string file = g_dir + "/rules.txt";
  struct Rule {
    int key;
    int priority;
    std::string pattern;
    int output;
    int line;
  };
  std::vector<Rule> rules;
  for (const Line& line : ReadLines(file)) {
    std::vector<std::string> w = Split(line.text);
    if (w.size() < 4 || w[3] != "->") {
      Fail(file, line.number, "a rule is: key priority pattern -> phoneme names");
      continue;
    }
    std::string key, pattern;
    if (!ToOem(w[0], &key) || key.empty() || key.size() > 2)
      Fail(file, line.number, "a key is one or two letters of code page 850");
    if (!ToOem(w[2], &pattern) || pattern.find('T') == std::string::npos ||
        pattern.find(')') == std::string::npos || pattern.find(')') < pattern.find('T'))
      Fail(file, line.number, "a pattern holds T, then )");
    for (char& c : pattern)
      if (c == '_')
        c = ' ';
    int k = key.empty() ? 0 : static_cast<unsigned char>(key[0]);
    if (key.size() == 2)
      k += 256 * static_cast<unsigned char>(key[1]);
    int priority = std::atoi(w[1].c_str());
    for (const Rule& r : rules)
      if (r.key == k && r.priority >= priority)
        Fail(file, line.number, "a key's rules must come in ascending priority");
    rules.push_back({k, priority, pattern, AddToPool(Codes(file, line.number, w, 4)),
                     line.number});
  }
  std::stable_sort(rules.begin(), rules.end(),
                   [](const Rule& a, const Rule& b) { return a.key < b.key; });
  std::vector<std::pair<int, int>> keys;
  for (size_t i = 0; i < rules.size(); ++i)
    if (i == 0 || rules[i].key != rules[i - 1].key)
      keys.push_back({rules[i].key, static_cast<int>(i)});
  g_h << "struct LetterToSoundRule {\n  unsigned char priority;\n  short next;\n"
         "  const char* pattern;\n  unsigned short output;\n};\n\n"
         "struct LetterRuleKey {\n  unsigned short key;\n  unsigned short firstRule;\n};\n\n"
         "inline constexpr int kLetterRuleCount = "
      << rules.size() << ";\ninline constexpr int kLetterRuleKeyCount = " << keys.size()
      << ";\nextern const LetterToSoundRule kLetterRules[" << rules.size()
      << "];\n// Sorted by key.\nextern const LetterRuleKey kLetterRuleKeys[" << keys.size()
      << "];\n\n";
  g_cpp << "const LetterToSoundRule kLetterRules[" << rules.size() << "] = {\n";
  for (size_t i = 0; i < rules.size(); ++i) {
    bool last = i + 1 == rules.size() || rules[i + 1].key != rules[i].key;
    g_cpp << "  {" << rules[i].priority << ", " << (last ? -1 : static_cast<int>(i + 1)) << ", "
          << CString(rules[i].pattern) << ", " << rules[i].output << "},\n";
  }
  g_cpp << "};\n\nconst LetterRuleKey kLetterRuleKeys[" << keys.size() << "] = {\n";
  for (auto& [k, first] : keys)
    g_cpp << "  {" << k << ", " << first << "},\n";
  g_cpp << "};\n\n";
}

// ---- lexicon -------------------------------------------------------------

void WriteLexicon() {
  std::string file = g_dir + "/lexicon.txt";
  struct Entry {
    std::string word;
    std::vector<std::array<int, 3>> items;
  };
  std::vector<Entry> entries;
  int rows[112][4];
  int rowLength[112] = {};
  for (auto& r : rows)
    std::fill(r, r + 4, 0);
  for (const Line& line : ReadLines(file)) {
    std::vector<std::string> w = Split(line.text);
    if (w.size() >= 3 && w[0] == "row" && w[2] == "=") {
      auto it = g_symbolCode.find(w[1]);
      if (it == g_symbolCode.end() || w.size() > 7) {
        Fail(file, line.number, "a row is: row phoneme = up to four entries");
        continue;
      }
      for (size_t i = 3; i < w.size(); ++i) {
        int value = 255;
        if (w[i] != "255") {
          auto e = g_symbolCode.find(w[i]);
          if (e == g_symbolCode.end()) {
            Fail(file, line.number, "unknown phoneme name: " + w[i]);
            continue;
          }
          value = e->second;
        }
        rows[it->second][i - 3] = value;
      }
      rowLength[it->second] = static_cast<int>(w.size() - 3);
      continue;
    }
    size_t eq = line.text.find(" = ");
    Entry entry;
    if (eq == std::string::npos || !ToOem(Trim(line.text.substr(0, eq)), &entry.word)) {
      Fail(file, line.number, "an entry is: word = items");
      continue;
    }
    std::string items = line.text.substr(eq + 3);
    std::replace(items.begin(), items.end(), ',', ' ');
    std::vector<std::string> t = Split(items);
    for (size_t i = 0; i < t.size();) {
      const std::string& letter = t[i];
      if (letter.size() != 1 || std::string("CVSPTFX").find(letter[0]) == std::string::npos) {
        Fail(file, line.number, "unknown item letter: " + letter);
        break;
      }
      int p = 0, q = 0;
      size_t numbers = letter[0] == 'T' ? 0 : (letter[0] == 'F' || letter[0] == 'X') ? 1 : 2;
      if (i + numbers >= t.size() + 1) {
        Fail(file, line.number, "an item lacks its numbers");
        break;
      }
      if (numbers >= 1)
        p = std::atoi(t[i + 1].c_str());
      if (numbers == 2) {
        if (letter[0] == 'P') {
          const char* inserts[] = {"i", "j", "x", "a", "e", "w"};
          q = -1;
          for (int k = 0; k < 6; ++k)
            if (t[i + 2] == inserts[k])
              q = g_symbolCode[inserts[k]];
          if (q < 0)
            Fail(file, line.number, "P inserts one of i j x a e w");
        } else {
          q = std::atoi(t[i + 2].c_str());
        }
      }
      entry.items.push_back({letter[0], p, q});
      i += 1 + numbers;
    }
    for (const Entry& e : entries)
      if (e.word == entry.word)
        Fail(file, line.number, "word given twice");
    entries.push_back(entry);
  }
  if (entries.size() != 68)
    Fail(file, 0, "the lexicon must hold 68 words, not " + std::to_string(entries.size()));
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.word < b.word; });
  g_h << "struct LexiconItem {\n  char letter;\n  unsigned char first;\n  unsigned char second;\n"
         "};\n\nstruct LexiconEntry {\n  const char* word;\n  unsigned short firstItem;\n"
         "  unsigned char itemCount;\n};\n\ninline constexpr int kLexiconEntryCount = "
      << entries.size()
      << ";\n// Sorted by word (code page 850 bytes).\nextern const LexiconEntry kLexiconEntries["
      << entries.size() << "];\nextern const LexiconItem kLexiconItems[];\n"
      << "// Substitution rows: up to four entries per code; 255 deletes.\n"
         "extern const unsigned char kSubstitutionRows[112][4];\n"
         "extern const unsigned char kSubstitutionRowLength[112];\n\n";
  std::ostringstream items;
  int count = 0;
  g_cpp << "const LexiconEntry kLexiconEntries[" << entries.size() << "] = {\n";
  for (const Entry& e : entries) {
    g_cpp << "  {" << CString(e.word) << ", " << count << ", " << e.items.size() << "},\n";
    for (auto& it : e.items)
      items << "  {'" << static_cast<char>(it[0]) << "', " << it[1] << ", " << it[2] << "},\n";
    count += static_cast<int>(e.items.size());
  }
  g_cpp << "};\n\nconst LexiconItem kLexiconItems[" << count << "] = {\n"
        << items.str() << "};\n\nconst unsigned char kSubstitutionRows[112][4] = {\n";
  for (int c = 0; c < 112; ++c)
    g_cpp << "  {" << rows[c][0] << ", " << rows[c][1] << ", " << rows[c][2] << ", " << rows[c][3]
          << "},\n";
  g_cpp << "};\n\nconst unsigned char kSubstitutionRowLength[112] = {";
  for (int c = 0; c < 112; ++c)
    g_cpp << (c % 16 == 0 ? "\n  " : " ") << rowLength[c] << ",";
  g_cpp << "\n};\n\n";
}

// ---- character classes ---------------------------------------------------

int g_letterNumber[256];

void WriteClasses() {
  std::string file = g_dir + "/charclass.txt";
  int charClass[256] = {}, lower[256], letterRow[256] = {};
  for (int i = 0; i < 256; ++i)
    lower[i] = i;
  for (int c = 'A'; c <= 'Z'; ++c)
    lower[c] = c + 32;
  for (int c = 0; c < 256; ++c) {
    int n = 0;
    if (c >= 'A' && c <= 'Z')
      n = c - 'A' + 1;
    else if (c >= 'a' && c <= 'z')
      n = c - 'a' + 1;
    else if (c >= ' ' && c <= '@')
      n = c + 33;
    else if (c >= '[' && c <= '`')
      n = c - 32;
    else if (c >= '{' && c <= '~')
      n = c - 25;
    else if (c == 127)
      n = 102;
    g_letterNumber[c] = n;
  }
  std::set<std::string> seen;
  for (const Line& line : ReadLines(file)) {
    size_t eq = line.text.find(" = ");
    std::string oem;
    if (eq == std::string::npos || !ToOem(line.text.substr(eq + 3), &oem)) {
      Fail(file, line.number, "a class is: name = characters of code page 850");
      continue;
    }
    std::string name = line.text.substr(0, eq);
    seen.insert(name);
    auto mark = [&](int* table, int bit) {
      for (unsigned char c : oem)
        table[c] |= bit;
    };
    if (name == "punctuation")
      mark(charClass, 0x02);
    else if (name == "digit")
      mark(charClass, 0x04);
    else if (name == "letter")
      mark(charClass, 0x08);
    else if (name == "vowel")
      mark(charClass, 0x10);
    else if (name == "capital")
      mark(charClass, 0x20);
    else if (name == "rule-vowel")
      mark(letterRow, 0x01);
    else if (name == "rule-voiced")
      mark(letterRow, 0x02);
    else if (name == "rule-consonant")
      mark(letterRow, 0x04);
    else if (name == "rule-coronal")
      mark(letterRow, 0x10);
    else if (name == "lowercase") {
      if (oem.size() % 2 != 0)
        Fail(file, line.number, "lower-case pairs come two by two");
      for (size_t i = 0; i + 1 < oem.size(); i += 2)
        lower[static_cast<unsigned char>(oem[i])] = static_cast<unsigned char>(oem[i + 1]);
    } else if (name.rfind("letternumber-", 0) == 0) {
      int n = std::atoi(name.c_str() + 13);
      for (unsigned char c : oem)
        g_letterNumber[c] = n;
    } else {
      Fail(file, line.number, "unknown class: " + name);
    }
  }
  for (const char* need : {"punctuation", "digit", "letter", "vowel", "capital", "lowercase"})
    if (!seen.count(need))
      Fail(file, 0, std::string("missing class: ") + need);
  for (int c = 0; c < 256; ++c) {
    if ((charClass[c] & 0x30) && !(charClass[c] & 0x08))
      Fail(file, 0, "a vowel or capital must be a letter: code " + std::to_string(c));
    if ((charClass[c] & 0x20) && lower[c] == c)
      Fail(file, 0, "a capital needs its small letter: code " + std::to_string(c));
  }
  auto write = [](const char* name, const int* table) {
    g_h << "extern const unsigned char " << name << "[256];\n";
    g_cpp << "const unsigned char " << name << "[256] = {";
    for (int i = 0; i < 256; ++i)
      g_cpp << (i % 16 == 0 ? "\n  " : " ") << table[i] << ",";
    g_cpp << "\n};\n\n";
  };
  g_h << "// Character class (0x02 punctuation, 0x04 digit, 0x08 letter, 0x10 vowel,\n"
         "// 0x20 capital), small letters, the letter row of the rules and the letter\n"
         "// numbers of the abbreviation dictionary, by code page 850 code.\n";
  write("kCharacterClass", charClass);
  write("kLowerCase", lower);
  write("kLetterRuleClass", letterRow);
  write("kLetterNumber", g_letterNumber);
  g_h << "\n";
}

// ---- input code ----------------------------------------------------------

void WriteInputCode() {
  std::string file = g_dir + "/inputcode.txt";
  int table[128];
  for (int b = 0xA1; b <= 0xFF; ++b) {
    WCHAR unit = AnsiByteToWide(static_cast<BYTE>(b));
    BYTE oem = '?';
    WideToOem850Byte(unit, &oem);
    table[b - 0x80] = oem;
  }
  std::vector<bool> listed(128, false);
  for (const Line& line : ReadLines(file)) {
    unsigned from = 0, to = 0;
    if (std::sscanf(line.text.c_str(), "0x%x = 0x%x", &from, &to) != 2 || from < 0x80 ||
        from > 0xFF || to > 0xFF) {
      Fail(file, line.number, "an entry is: 0xNN = 0xNN with a source byte from 0x80");
      continue;
    }
    table[from - 0x80] = static_cast<int>(to);
    listed[from - 0x80] = true;
  }
  for (int b = 0x80; b <= 0xA0; ++b)
    if (!listed[b - 0x80])
      Fail(file, 0, "source byte " + std::to_string(b) + " needs an entry");
  g_h << "// Source bytes 0x80-0xFF to code page 850 under input code 2.\n"
         "extern const unsigned char kInputCodeTable[128];\n\n";
  g_cpp << "const unsigned char kInputCodeTable[128] = {";
  for (int i = 0; i < 128; ++i)
    g_cpp << (i % 16 == 0 ? "\n  " : " ") << table[i] << ",";
  g_cpp << "\n};\n\n";
}

// ---- abbreviation dictionary ---------------------------------------------

void WriteDictionary() {
  std::string file = g_dir + "/dictionary.txt";
  struct Entry {
    std::string key;  // letter numbers
    int output;
    int length;
  };
  std::vector<Entry> entries;
  std::string outputs;
  for (const Line& line : ReadLines(file)) {
    size_t eq = line.text.find(" = ");
    std::string oem;
    if (eq == std::string::npos || !ToOem(line.text.substr(0, eq), &oem) || oem.empty()) {
      Fail(file, line.number, "an entry is: key = output");
      continue;
    }
    Entry entry;
    for (unsigned char c : oem) {
      if (g_letterNumber[c] == 0)
        Fail(file, line.number, "a key character without a letter number");
      entry.key.push_back(static_cast<char>(g_letterNumber[c]));
    }
    std::string text = line.text.substr(eq + 3);
    std::string codes;
    std::vector<std::string> parts;
    for (char& c : text)
      if (c == '[' || c == ']' || c == ',')
        c = ' ';
    for (const std::string& w : Split(text)) {
      bool number = !w.empty() && std::all_of(w.begin(), w.end(), ::isdigit);
      if (number) {
        int c = std::atoi(w.c_str());
        if (c < 80 || c > 101)
          Fail(file, line.number, "a condition code is 80 to 101");
        codes.push_back(static_cast<char>(c));
      } else {
        codes += Codes(file, line.number, {w});
      }
    }
    if (codes.size() > 64)
      Fail(file, line.number, "an output holds at most 64 codes");
    entry.output = static_cast<int>(outputs.size());
    entry.length = static_cast<int>(codes.size());
    outputs += codes;
    for (const Entry& e : entries)
      if (e.key == entry.key)
        Fail(file, line.number, "key given twice");
    entries.push_back(entry);
  }
  if (entries.size() != 207)
    Fail(file, 0, "the dictionary must hold 207 keys, not " + std::to_string(entries.size()));
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.key < b.key; });
  g_h << "struct AbbreviationEntry {\n  const char* key;  // letter numbers\n"
         "  unsigned char keyLength;\n  unsigned short output;\n  unsigned char outputLength;\n"
         "};\n\ninline constexpr int kAbbreviationCount = "
      << entries.size()
      << ";\n// Sorted by key.\nextern const AbbreviationEntry kAbbreviations[" << entries.size()
      << "];\nextern const unsigned char kAbbreviationOutput[];\n\n";
  g_cpp << "const AbbreviationEntry kAbbreviations[" << entries.size() << "] = {\n";
  for (const Entry& e : entries)
    g_cpp << "  {" << CString(e.key) << ", " << e.key.size() << ", " << e.output << ", "
          << e.length << "},\n";
  g_cpp << "};\n\nconst unsigned char kAbbreviationOutput[" << outputs.size() << "] = {";
  for (size_t i = 0; i < outputs.size(); ++i)
    g_cpp << (i % 16 == 0 ? "\n  " : " ") << static_cast<int>(static_cast<unsigned char>(outputs[i]))
          << ",";
  g_cpp << "\n};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: speechtables <tables folder> <output folder>\n");
    return 2;
  }
  g_dir = argv[1];
  g_pool.push_back(0);  // offset 0: the empty string
  g_h << "// Generated by tools/speechtables from speech/tables/; do not edit.\n#pragma once\n\n";
  g_cpp << "// Generated by tools/speechtables from speech/tables/; do not edit.\n"
           "#include \"SpeechTableData.h\"\n\n";
  ReadSymbols();
  g_h << "// Names of the speech symbol codes 0-111 (null: no name).\n"
         "extern const char* const kSpeechSymbolNames[112];\n"
         "extern const unsigned char kPhonemeClassA[112];\nextern const unsigned char "
         "kPhonemeClassB[112];\n\n";
  WriteSymbols();
  WriteTransitions();
  WriteVocabulary();
  WriteRules();
  WriteLexicon();
  WriteClasses();
  WriteInputCode();
  WriteDictionary();
  g_h << "// Every phoneme string of the tables, each ending in 0.\n"
         "extern const unsigned char kPhonemePool["
      << g_pool.size() << "];\n";
  g_cpp << "const unsigned char kPhonemePool[" << g_pool.size() << "] = {";
  for (size_t i = 0; i < g_pool.size(); ++i)
    g_cpp << (i % 16 == 0 ? "\n  " : " ") << static_cast<int>(static_cast<unsigned char>(g_pool[i]))
          << ",";
  g_cpp << "\n};\n";
  if (g_errors > 0)
    return 1;
  std::string out = argv[2];
  std::ofstream h(out + "/SpeechTableData.h"), cpp(out + "/SpeechTableData.cpp");
  h << g_h.str();
  cpp << g_cpp.str();
  return h && cpp ? 0 : 1;
}
