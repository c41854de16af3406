// Writes a small starting corpus for every fuzz target:
//   FuzzSeeds <corpus folder>
// makes <corpus folder>/<target>/seed-N files of sound inputs, built by the
// engine's own writers where it has them, so the fuzzer starts from inputs
// that reach deep into each reader.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/AttrBitSet.h"
#include "engine/base/BlockDyn.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/base/LexArchiveWriter.h"
#include "engine/lexicon/EntryRecord.h"
#include "engine/lexicon/HeaderField.h"
#include "engine/lexicon/RecordFile.h"
#include "engine/model/ContractTable.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/LexItem.h"
#include "engine/model/SentenceContext.h"
#include "platform/FileSystemRoot.h"

namespace fs = std::filesystem;

namespace {

fs::path corpus;

// Named by its contents, so that seeding a corpus again adds nothing.
void Seed(const std::string& target, const std::string& bytes) {
  const fs::path folder = corpus / target;
  fs::create_directories(folder);
  char name[32];
  std::snprintf(name, sizeof name, "seed-%016zx", std::hash<std::string>{}(bytes));
  std::ofstream(folder / name, std::ios::binary) << bytes;
}

std::string Std(const CPoolString& text) {
  return std::string(text.GetText(), text.GetLength());
}

std::string Field(const std::string& payload) {
  return "~" + std::to_string(payload.size()) + "#" + payload;
}

CStringPairListRef Words(std::initializer_list<const char*> texts) {
  CStringPairListRef words;
  for (const char* text : texts)
    words.AppendPair(CPoolString(text), CPoolString());
  return words;
}

CContractTable SampleTable() {
  const CStringPairListRef words = Words({"de", "el", "hablo", "rojo"});
  CContractTable table;
  table.InitFromWords(words);
  table.ReplaceTwoWordText(0, CPoolString("del"), 2, words);
  table.SplitWord2(1, CPoolString("hablo"), CPoolString("habl"), CPoolString("o"), 4);
  table.ReplaceWordText(2, CPoolString("roja"), words);
  return table;
}

CLexItemRef SampleItem(const char* word) {
  CLexItemRef item;
  item.SetWordText(CPoolString(word));
  item.SetText2(CPoolString("second"));
  item.SetWordIndex(3);
  item.SetPartOfSpeech(2);
  item.SetCode3(1035, true);
  item.SetUnknownWord(true);
  return item;
}

void TextSeeds() {
  for (const char* text : {"~2#32@B", "~2#32", "~3#200\"@A@", "~3#128@H", "~2#64@\"@"})
    Seed("BitVectorText", text);
  CAttrBitSet set(0x80000401u);
  Seed("BitVectorText", Std(set.ToText()));

  for (const char* text : {"~1#5~2#i2~2#12~3#sab", "~2#66~2#i1~1#0~6#shello"})
    Seed("ValueTableText", text);
  for (const char* text : {"+name=12, abc , 3x+b", "+a=1,x+b+Feminine", "+v=+w="})
    Seed("NamedValuesText", text);

  const CContractTable table = SampleTable();
  Seed("ContractTableText", Std(table.ToText()));
  Seed("ContractTableText", "~8#contract~1#1~1#0~5#65535~1#0~1#0~1#0~1#1~1#a");

  Seed("LexItemText", Std(SampleItem("casa").ToText()));

  std::string context = Field("") + Field("") + Field("contract") + Field(Std(table.ToText())) +
                        Field(Std(table.ToText())) + Field("2") +
                        Field(Std(SampleItem("la").ToText())) +
                        Field(Std(SampleItem("casa").ToText()));
  Seed("ContextText", context);

  for (const char* text :
       {"Source", "CurNode.2.Parent(100).Source", "Primary.Trans[First].Target",
        "Referents.CPair[First].Trans[Last].Source", "CurNode.Child(4).1.Parent.Trans[3].Target",
        "Trans[Verb].Target", "CPair[2].Trans[Noun].Source"})
    Seed("NodePathText", text);

  for (const char* text : {"~2#ab~0#~3#xyz", "~5#~1#a#~1#b", "\x01" "aXaXa~1#a"})
    Seed("FieldText", text);

  std::string bytes;
  for (int b = 1; b < 256; ++b)
    bytes += static_cast<char>(b);
  Seed("CodePageText", bytes);
  Seed("CodePageText", "Ni\xF1o \x80 caf\xE9");

  for (const char* text : {"\\Program\\DATA\\a..\\b.txt", "..\\x", "a:b\\c.d", "\\\\x\\y\\",
                           "DATA\\..\\..\\etc", "file.tar.gz"})
    Seed("PathText", text);

  static const char kLines[] = "line one\r\nline two\nthree\0four\r\n\r\nend";
  Seed("BufferedFileText", std::string(kLines, sizeof kLines - 1));
}

void PutU16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void MenuSeeds() {
  auto record = [](uint8_t id, uint32_t offset, uint16_t count) {
    std::string r(1, '\0');
    r += static_cast<char>(id);
    PutU16(r, offset & 0xFFFF);
    PutU16(r, offset >> 16);
    PutU16(r, count);
    PutU16(r, 0);
    return r;
  };
  std::string file = record(9, 30, 3) + record(10, 60, 3) + record(0, 0, 0);
  std::string section;
  PutU16(section, 0);
  PutU16(section, 5);
  PutU16(section, 10);
  section += std::string("Noun\0Verb\0Adj.\0", 15);
  file += section;
  file.resize(60, '\0');
  file += section;
  Seed("MenuFile", file);
}

CDictEntryRef Entry(const char* headword, const char* translation, const char* values) {
  CDictEntryRef entry;
  entry.CreateFull(CPoolString(headword), 1, 2, CFeatureSet(), CAttrBitSet(),
                   CPoolString(translation), CPoolString("note"), CPoolString("label"));
  entry.EditValueList().FromText(CPoolString(values));
  entry.SetSenseText(CPoolString("sense"));
  return entry;
}

void SetSample(CEntryRecord& record) {
  CTranslationRef list(1, kLanguageSpanish, kLanguageNone);
  list.AddEntry(Entry("casa", "house", "+Feminine"));
  list.AddEntry(Entry("Casa", "House", "+Proper=1,x"));
  record.SetEntries(list);
}

void RecordSeeds() {
  const char* const versions[] = {"Dravenlok Dictionary Ver. CT1.02", "Dravenlok Dictionary 7.00",
                                  "Dravenlok Dictionary"};
  for (uint8_t pick = 0; pick < 3; ++pick) {
    for (bool block : {false, true}) {
      CEntryRecord plain(kLanguageSpanish, 1);
      CBlockEntryRecord blocked(kLanguageSpanish, 1);
      CEntryRecord& record = block ? blocked : plain;
      record.SetVersion(CPoolString(versions[pick]));
      SetSample(record);
      record.Write();
      std::string bytes(1, static_cast<char>(pick | (block ? 0x08 : 0)));
      bytes.append(reinterpret_cast<const char*>(record.GetData()), record.GetLength());
      Seed("EntryRecordBytes", bytes);
    }
  }
}

void ArchiveSeeds() {
  CLexArchiveWriter writer;
  const std::string one = "first member's bytes", two(300, 'z');
  if (writer.AddMember(CPoolString("one.txt"), one.data(), static_cast<uint32_t>(one.size())) !=
          kLexWriteOk ||
      writer.AddMember(CPoolString("TWO.BIN"), two.data(), static_cast<uint32_t>(two.size())) !=
          kLexWriteOk ||
      writer.AddMember(CPoolString("empty"), nullptr, 0) != kLexWriteOk)
    return;
  CBlockDyn image;
  if (writer.BuildImage(image) == kLexWriteOk)
    Seed("LexArchiveFile", std::string(image.GetData(), image.GetLength()));
}

void StoreSeeds() {
  std::string pattern = (fs::temp_directory_path() / "kseedXXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    return;
  SetFileSystemRoot(pattern.c_str());
  {
    CHeaderFieldList fields;
    fields.Append(CHeaderField(kHeaderVersion, "version", "Dravenlok Dictionary Ver. CT1.02", 1));
    CEntryRecord record(kLanguageSpanish, 1);
    CIsamRecordFile file(&record, fields);
    if (file.Create(CPoolString("\\ESEN.CDS"), CPoolString("\\ESEN.CDD"),
                    CPoolString("\\ESEN.CDI"), 0)) {
      record.SetVersion(file.GetVersionText());
      SetSample(record);
      file.StoreRecord();
      CTranslationRef list(1, kLanguageSpanish, kLanguageNone);
      list.AddEntry(Entry("perro", "dog", "+Masculine"));
      record.SetEntries(list);
      file.StoreRecord();
    }
  }
  SetFileSystemRoot(nullptr);
  std::ifstream in(fs::path(pattern) / "ESEN.CDS", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  if (!bytes.empty())
    Seed("IsamStoreFile", bytes);
  fs::remove_all(pattern);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: FuzzSeeds <corpus folder>\n");
    return 2;
  }
  corpus = argv[1];
  TextSeeds();
  MenuSeeds();
  RecordSeeds();
  ArchiveSeeds();
  StoreSeeds();
  return 0;
}
