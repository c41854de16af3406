// opendata: the engine side of the open-data import. It loads a
// language's inflection tables from a folder and generates word forms
// through them, so that the classes the importer picks and the full-form
// index it writes come from the engine's own generation.
//
//   opendata match FOLDER LANGUAGE INPUT OUTPUT
//   opendata forms FOLDER LANGUAGE INPUT OUTPUT
//
// FOLDER holds "<Language>.VER" and ".MOD"; LANGUAGE is the language
// number (1000 English, 1001 Spanish). Input and output are Windows-1252
// text, one line each, fields separated by tabs.
//
// match: each input line is "lemma, part of speech, classes, cells", the
// classes separated by ',' and the cells by ' ', a cell being
// "form.sub-form=text" where the text may list variants separated by '/'
// ('_' stands for a blank). The output line is "lemma, part of speech,
// the first of the classes that gives every cell" (empty for none), and
// when one class was asked and it fails, the first cell it misses as
// "form.sub-form=generated" ("-" when nothing is generated).
//
// forms: each input line is "lemma, part of speech, class"; the output has
// one line "form, lemma, form, sub-form" for each form that
// ListFormsWithCodes gives (every found form that differs from the
// lemma), the source lines of the full-form index.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/FileSystem.h"
#include "engine/base/TextItem.h"
#include "engine/model/EntryRef.h"
#include "engine/morphology/Morphology.h"
#include "engine/morphology/TableFile.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: opendata match FOLDER LANGUAGE INPUT OUTPUT\n"
               "       opendata forms FOLDER LANGUAGE INPUT OUTPUT\n");
  return 2;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(text);
  while (std::getline(in, field, separator))
    fields.push_back(field);
  if (!text.empty() && text.back() == separator)
    fields.emplace_back();
  return fields;
}

// The engine path of a host path: absolute, '\\' for '/'.
CPoolString EnginePath(const std::string& host) {
  std::string path = std::filesystem::absolute(host).lexically_normal().string();
  for (char& c : path)
    if (c == '/')
      c = '\\';
  return CPoolString(path.c_str());
}

// The form of the lemma in (form, sub-form), "-" when none is found.
std::string Generate(CMorphology& morphology, const std::string& lemma, uint8_t partOfSpeech,
                     uint8_t inflectionClass, uint8_t form, uint8_t subForm) {
  CPlainEntryRef reading;
  reading.EditPosByte() = partOfSpeech;
  reading.EditFlagByte() = inflectionClass;
  CPoolString word(lemma.c_str());
  CPoolString prefix;
  bool found = false;
  morphology.GenerateForm(word, reading, form, subForm, found, prefix);
  if (!found)
    return "-";
  return std::string(prefix.GetText()) + word.GetText();
}

struct SCell {
  uint8_t form = 0;
  uint8_t subForm = 0;
  std::vector<std::string> texts;
};

bool ParseCells(const std::string& field, std::vector<SCell>& cells) {
  for (const std::string& item : Split(field, ' ')) {
    if (item.empty())
      continue;
    const size_t dot = item.find('.');
    const size_t equals = item.find('=');
    if (dot == std::string::npos || equals == std::string::npos || dot > equals)
      return false;
    SCell cell;
    cell.form = static_cast<uint8_t>(std::atoi(item.substr(0, dot).c_str()));
    cell.subForm = static_cast<uint8_t>(std::atoi(item.substr(dot + 1, equals - dot - 1).c_str()));
    for (std::string text : Split(item.substr(equals + 1), '/')) {
      for (char& c : text)
        if (c == '_')
          c = ' ';
      cell.texts.push_back(text);
    }
    cells.push_back(cell);
  }
  return true;
}

// The line of one lemma in "match"; false for a line it cannot read.
bool Match(CMorphology& morphology, const std::vector<std::string>& fields, std::string& out) {
  if (fields.size() < 4)
    return false;
  const std::string& lemma = fields[0];
  const auto partOfSpeech = static_cast<uint8_t>(std::atoi(fields[1].c_str()));
  std::vector<SCell> cells;
  if (!ParseCells(fields[3], cells))
    return false;
  const std::vector<std::string> classes = Split(fields[2], ',');
  std::string matching;
  std::string firstMiss;
  for (const std::string& name : classes) {
    const auto inflectionClass = static_cast<uint8_t>(std::atoi(name.c_str()));
    bool all = true;
    for (const SCell& cell : cells) {
      const std::string generated =
          Generate(morphology, lemma, partOfSpeech, inflectionClass, cell.form, cell.subForm);
      bool same = false;
      for (const std::string& text : cell.texts)
        same = same || text == generated;
      if (!same) {
        if (firstMiss.empty())
          firstMiss = std::to_string(cell.form) + "." + std::to_string(cell.subForm) + "=" +
                      generated;
        all = false;
        break;
      }
    }
    if (all) {
      matching = name;
      break;
    }
  }
  out = lemma + "\t" + fields[1] + "\t" + matching;
  if (classes.size() == 1 && matching.empty())
    out += "\t" + firstMiss;
  out += "\n";
  return true;
}

bool Forms(const CMorphologyRef& handle, const std::vector<std::string>& fields,
           std::string& out) {
  if (fields.size() < 3)
    return false;
  CPoolString lemma(fields[0].c_str());
  CTextItemArray items;
  handle.ListFormsWithCodes(lemma, static_cast<uint8_t>(std::atoi(fields[1].c_str())),
                            static_cast<uint8_t>(std::atoi(fields[2].c_str())), CNamedValuesList(),
                            items);
  for (uint32_t i = 0; i < items.GetCount(); ++i) {
    const CTextItem& item = items.At(i);
    out += std::string(item.text.GetText()) + "\t" + fields[0] + "\t" +
           std::to_string(item.codeA) + "\t" + std::to_string(item.codeB) + "\n";
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6)
    return Usage();
  const std::string command = argv[1];
  if (command != "match" && command != "forms")
    return Usage();
  FileSystemStart(EnginePath(argv[2]));
  CTableFile reader;
  CMorphologyRef handle;
  handle.Create(&reader, nullptr, std::atoi(argv[3]));
  if (handle.IsEmpty() || handle.GetError() != 0) {
    std::fprintf(stderr, "opendata: the inflection tables in %s do not load (error %d)\n", argv[2],
                 static_cast<int>(handle.GetError()));
    return 1;
  }
  std::ifstream in(argv[4], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "opendata: cannot read %s\n", argv[4]);
    return 1;
  }
  std::ofstream out(argv[5], std::ios::binary | std::ios::trunc);
  std::string line;
  uint32_t number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty())
      continue;
    std::string answer;
    const std::vector<std::string> fields = Split(line, '\t');
    const bool ok = command == "match" ? Match(*handle.GetMorphology(), fields, answer)
                                       : Forms(handle, fields, answer);
    if (!ok) {
      std::fprintf(stderr, "opendata: %s:%u: a line of %s that cannot be read\n", argv[4], number,
                   command.c_str());
      return 1;
    }
    out << answer;
  }
  out.close();
  if (!out) {
    std::fprintf(stderr, "opendata: cannot write %s\n", argv[5]);
    return 1;
  }
  return 0;
}
