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
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/AttrBitSet.h"
#include "engine/base/BlockDyn.h"
#include "engine/base/FileSystem.h"
#include "engine/base/LanguageNumbers.h"
#include "engine/base/LexArchiveWriter.h"
#include "engine/lexicon/EntryRecord.h"
#include "engine/markup/QsxDocument.h"
#include "engine/lexicon/HeaderField.h"
#include "engine/lexicon/RecordFile.h"
#include "engine/model/ContractTable.h"
#include "engine/model/DictEntryRecord.h"
#include "engine/model/LexItem.h"
#include "engine/model/SentenceContext.h"
#include "engine/morphology/TableWriter.h"
#include "engine/rules/OperandPool.h"
#include "engine/rules/RuleFileRecord.h"
#include "engine/rules/RuleProcedure.h"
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

  // Spanish text in code page 850 with inline commands and phonetic input.
  for (const char* text : {"El Sr. N\xA3\xA4" "ez pag\xA2 $1.250,50 el 3 de mayo a las 10:30.",
                           "~n2,1]123 ~p] a ' s u ~t] ~//]x\n~%HM3 (555) 123-4567 EE UU",
                           "frente\n  a ~x]nada~t] ~c35]#n13,1]1,234.5 J.M. \\~n2]"})
    Seed("SpeechFrontText", text);

  // Capacity (two bytes), a flag byte, a spare byte, then UTF-16 units.
  for (const char16_t* text : {u"One. Two.", u"Mr. Smith came.\r\n\r\nEnd", u"a\tb?!"}) {
    std::string input("\x40\x00\x00\x00", 4);
    for (const char16_t* unit = text; *unit != 0; ++unit) {
      input += static_cast<char>(*unit & 0xFF);
      input += static_cast<char>(*unit >> 8);
    }
    Seed("ApiTranslateText", input);
  }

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


std::string Bytes(const CBlockDyn& block) {
  return std::string(block.GetData(), block.GetLength());
}

// A pattern procedure: a group-node test, a constant push, a jump and a
// return, with two node paths and three values in its pool.
void SetSampleProcedure(CRuleProcedure& procedure) {
  procedure.SetKind(kKindDepthTraverse);
  procedure.SetName(CPoolString("np"));
  CNodePath primary;
  primary.Steps().AppendStep(kStepChild, 0, 2);
  primary.SetSelector(kSelectPrimary);
  primary.SetSide(kSideTarget);
  CNodePath reading;
  reading.SetTransIndex(kTransFirst);
  reading.SetPairIndex(2);
  reading.SetPartOfSpeech(3);
  COperandPool& pool = procedure.GetPool();
  pool.AddPath(primary);
  pool.AddPath(reading);
  pool.AddValue(CRuleValue::FromInt(1051));
  pool.AddValue(CRuleValue::FromString(CPoolString("np")));
  pool.AddValue(CRuleValue::FromInt(-2));
  for (uint8_t byte : {0x16, 0x00, 0x00, 0x00, 0x6B, 0x00, 0xBE, 0x0D, 0x00, 0xD3, 0x01, 0x00,
                       0xC1, 0xD3, 0x02, 0x00, 0xC1})
    procedure.AppendCode(byte);
}

void RuleSeeds() {
  CRuleProcedure procedure;
  SetSampleProcedure(procedure);
  const CBlockDyn image = procedure.SaveImage();
  Seed("RuleImageBytes", std::string(1, '\0') + Bytes(image));
  Seed("RuleImageBytes", std::string(1, '\1') + Bytes(procedure.GetPool().ToImage()));
  CRuleProcedure single;
  single.SetKind(kKindSingleInstruction);
  single.SetName(CPoolString("qqq"));
  single.AppendCode(0xC1);
  Seed("RuleImageBytes", std::string(1, '\0') + Bytes(single.SaveImage()));

  auto seedRecord = [](uint8_t pick, CRuleFileRecord& record) {
    record.Write();
    Seed("RuleRecordBytes", std::string(1, static_cast<char>(pick)) +
                                std::string(reinterpret_cast<const char*>(record.GetData()),
                                            record.GetLength()));
  };
  CRuleNameRecord name;
  name.SetText(CPoolString("main"));
  seedRecord(0, name);
  CRuleSourceRecord source;
  source.SetKind(kKindDepthTraverse);
  source.SetRulesetName(CPoolString("main"));
  source.SetText(CPoolString("np ==> Noun { Return; }"));
  seedRecord(1, source);
  CRuleImageRecord imageRecord;
  imageRecord.SetKind(kKindDepthTraverse);
  imageRecord.SetCompileCode(101);
  imageRecord.SetRulesetName(CPoolString("main"));
  imageRecord.SetImage(image);
  seedRecord(2, imageRecord);
  CKeyedRuleRecord keyed;
  for (const char* key : {"_key#1", "_key#2", ""}) {
    CKeyedRuleEntry entry;
    entry.ruleKey = CPoolString(key);
    entry.stage = 3;
    keyed.GetRuleList().Append(entry);
  }
  seedRecord(3, keyed);

  for (const char* text :
       {"np ==> Noun Adj { if (Primary.Trans[First].Target != \"a~233\") Return; } // end\n",
        "/* head\nnote */ x==>y; a&&b||c; 12abc 007 \"a\\\"b\" Question Noun if\n",
        "a // one\n// two\nb = c.d[1] + (e / 2) < f > g, h: i; {j} \\ !k != l == m\n"})
    Seed("RuleScannerText", text);
}

// Spanish nouns and verbs with inflection codes; the same tables serve as
// seeds of each language.
constexpr char kTableSource[] =
    "language Spanish\n"
    "names Verb Participles|Present\n"
    "names Noun Forms\n"
    "paradigm Unknown 1\n"
    "paradigm Verb 1\n"
    "features 1:31 2:63\n"
    "form 1\n"
    "step ar$ ; ando ; ado ; ada ; ados ; adas\n"
    "form 2\n"
    "step ar$ ; o ; as ; a ; amos ; ais ; an\n"
    "step e,ar$ ; ie,o ; ie,as ; ie,a ; ; ; ie,an\n"
    "code V1 ; +ar\n"
    "paradigm Noun 1\n"
    "form 1\n"
    "step $ ; ; ; s\n"
    "code N1 ; M:+o\n"
    "code N1f ; F:+a\n"
    "paradigm Noun 2\n"
    "form 1\n"
    "step z$ ; ; ; ces\n"
    "code N2 ; &S,^z;!luz\n";

void TableSeeds() {
  CTableWriter writer;
  CBlockDyn tables;
  CBlockDyn codes;
  if (!writer.ReadSource(kTableSource, sizeof kTableSource - 1) || !writer.BuildImage(tables) ||
      !writer.BuildModuleImage(codes)) {
    std::fprintf(stderr, "FuzzSeeds: the table writer refused its source\n");
    return;
  }
  for (char language = 0; language < 3; ++language) {
    Seed("InflectionTables", std::string(1, static_cast<char>(2 * language)) + Bytes(tables));
    Seed("InflectionTables", std::string(1, static_cast<char>(2 * language + 1)) + Bytes(codes));
  }
}

void OptionSeeds() {
  Seed("OptionFileText",
       "OptionFile\r\n1\r\n0\r\n"
       "optionDescription:\r\noptionName:\r\n{\r\nUnfound Word Marker\r\n1000\r\n}\r\n"
       "optionValues:\r\n"
       "group\r\n{\r\nNone\r\n1000\r\n}\r\n"
       "group\r\n{\r\n*\r\n1000\r\n}\r\n"
       "end\r\ndefaultIndex:\r\n0, 1\r\nend\r\n");
  Seed("OptionFileText",
       "OptionFile\n3\n7\n"
       "optionDescription:\noptionName:\n{\nAddress\n1000\nTratamiento\n1001\n}\n"
       "optionValues:\ngroup\n{\nFormal\n1000\nFormal\n1001\n}\n"
       "group\n{\n  Familiar \n1000\nFamiliar\t\n1001\n}\nend\ndefaultIndex:\n4294967295\n"
       "optionDescription:\noptionName:\n{\nGender\n1000\n}\noptionValues:\nend\n"
       "defaultIndex:\n2, 0\nend\ntrailing text\n");
}

void RegistrySeeds() {
  Seed("RegistryStore",
       "# written by hand\r\n"
       "\n"
       "hkey_current_user\tSoftware\\Tool\tWidth\treg_dword\t0x2A\r\n"
       "HKEY_CURRENT_USER\t\\Software\\\\Tool\\\tBytes\tREG_BINARY\t0a0B  ff\n"
       "HKEY_CURRENT_USER\tSoftware\\Tool\t\tREG_SZ\tunnamed\n"
       "HKEY_CLASSES_ROOT\t\tMTAPI\\Servers\\SharedPath\tREG_SZ\t"
       "\\Storage Card\\Kv %F0%9F%98%80\xF0\x9F\x98\x80%uD800\n"
       "HKEY_CURRENT_USER\tSoftware\\Tool\tWidth\tREG_DWORD\t7\n"
       "HKEY_LOCAL_MACHINE\tSoftware\\Empty\n"
       "HKEY_USERS\tSoftware\\Bad\tN\tREG_DWORD\t99999999999\n"
       "HKEY_USERS\tSoftware\\Bad\tB\tREG_BINARY\t0g\n");
}

}  // namespace

// Marked-up documents written by the markup's writer: styles, dh records,
// an object of two chunks, text and codes of every category.
void MarkupSeeds() {
  std::string pattern = (fs::temp_directory_path() / "kseedXXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    return;
  SetFileSystemRoot(pattern.c_str());
  FileSystemStart(CPoolString("\\"));
  for (int variant = 0; variant < 3; ++variant) {
    CQsxDocument document(CPoolString("\\seed.qsx"), true);
    document.SetTitle(CPoolString("seed"));
    CQsxCodeSet codes;
    codes.FromText(CPoolString("<sa0l1><cf1s\"Tahoma\">"));
    document.DefineBaseStyle(1, CPoolString("Normal"), codes);
    if (variant > 0) {
      std::vector<uint8_t> bytes(variant == 1 ? 5000 : 40);
      for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7);
      document.WriteObjectFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), 0, 1);
      document.GetDhTable().GetNumberOf(CQsxDhRecord(CPoolString("record")));
      document.WriteFormat(1, CPoolString("auto"), codes);
    }
    document.StoreStyleSheet();
    document.AppendText(CPoolString("Hello "));
    CQsxCodeSet body;
    body.FromText(CPoolString("<cb1l1><sb0l0n0000n0000><pa1n1024><xa1><ez1>"));
    for (uint16_t i = 0; i < body.Count(); ++i) {
      document.WriteCode(body.GetAt(i));
      document.AppendText(CPoolString("word "));
    }
    if (document.Save()) {
      std::ifstream in(fs::path(pattern) / "seed.qsx", std::ios::binary);
      Seed("QsxDocumentFile", std::string(std::istreambuf_iterator<char>(in), {}));
    }
  }
  FileSystemShutdown();
  SetFileSystemRoot(nullptr);
  std::error_code ignored;
  fs::remove_all(pattern, ignored);
}

// Dialog templates of both forms, laid out as the resource compiler writes
// them: a captioned popup with a font, a push button and a text.
void DialogSeeds() {
  auto words = [](std::initializer_list<unsigned> values) {
    std::string out;
    for (unsigned value : values) {
      out.push_back(static_cast<char>(value & 0xFF));
      out.push_back(static_cast<char>((value >> 8) & 0xFF));
    }
    return out;
  };
  // DIALOG: style WS_POPUP|WS_CAPTION|DS_SETFONT, two items, "D", 8 "S".
  std::string plain = words({0x0040, 0x80C0, 0, 0, 2, 0, 0, 100, 40, 0, 0, 'D', 0, 8, 'S', 0});
  plain += words({0x0001, 0x5001, 0, 0, 2, 2, 40, 12, 1, 0xFFFF, 0x0080, 'O', 'K', 0, 0});
  plain += words({0});
  plain += words({0x0001, 0x5000, 0, 0, 2, 20, 60, 8, 7, 0xFFFF, 0x0082, 'T', 0, 2, 0xAAAA});
  Seed("DialogTemplateBytes", plain);
  // DIALOGEX: version 1, the same head with weight, italic and charset.
  std::string extended = words({1, 0xFFFF, 0, 0, 0, 0, 0x0040, 0x80C0, 1, 0, 0, 100, 40, 0, 0, 0, 8, 400, 0x0100,
                                'S', 0});
  extended += words({0});
  extended += words({0, 0, 0, 0, 0x0003, 0x5001, 2, 2, 90, 10, 520, 0, 0xFFFF, 0x0080, 'C', 0, 0});
  Seed("DialogTemplateBytes", extended);
}

// Product files: both keys, a speaking and a silent edition, a line end.
void ProductSeeds() {
  Seed("ProductInfo", "ProductID=MT-RUDI-ENES-T-1114\r\n");
  Seed("ProductInfo", "softid=mt-rudi-eses-nt-2007");
}

// The file list's dropped-file block: two wide names, one byte name.
void DropFilesSeeds() {
  std::string header("\x14\0\0\0" "\0\0\0\0\0\0\0\0" "\0\0\0\0" "\x01\0\0\0", 20);
  const std::string names("\\\0a\0 \0b\0.\0t\0\0\0\\\0c\0\0\0\0\0", 22);
  Seed("DropFilesBlock", header + names);
  std::string narrow = header;
  narrow[16] = 0;
  Seed("DropFilesBlock", narrow + std::string("\\x.txt\0\0", 8));
}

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
  RuleSeeds();
  TableSeeds();
  OptionSeeds();
  RegistrySeeds();
  MarkupSeeds();
  DialogSeeds();
  ProductSeeds();
  DropFilesSeeds();
  return 0;
}
