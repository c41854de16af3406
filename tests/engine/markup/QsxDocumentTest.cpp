#include "engine/markup/QsxDocument.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/markup/QsxPtTable.h"
#include "platform/FileSystemRoot.h"
#include "tests/engine/markup/MarkupFileTree.h"

namespace {

class CStringSink : public CQsxSink {
public:
  void Write(const uint8_t* bytes, uint16_t count) override {
    m_text.append(reinterpret_cast<const char*>(bytes), count);
  }
  std::string m_text;
};

std::string Std(const CPoolString& text) {
  return std::string(text.GetText(), text.GetLength());
}

CQsxCodeSet Codes(const char* text) {
  CQsxCodeSet codes;
  codes.FromText(CPoolString(text));
  return codes;
}

std::vector<uint8_t> Bytes(size_t n, uint32_t seed) {
  std::vector<uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    bytes[i] = static_cast<uint8_t>(seed >> 16);
  }
  return bytes;
}

// Everything a reader sees of a document: the header codes, the dh
// records, the style entries, the objects' bytes and the body items.
struct Seen {
  std::vector<std::string> header;
  std::vector<std::string> dh;
  std::vector<std::string> styles;
  std::vector<std::vector<uint8_t>> objects;
  std::vector<std::string> body;
  bool operator==(const Seen&) const = default;
};

class QsxDocumentTest : public MarkupFileTree {
protected:
  // Writes a document made by `make` to the file name and answers its bytes.
  std::string Write(const std::string& name, const std::function<void(CQsxDocument&)>& make) {
    CQsxDocument document(Name(name), true);
    EXPECT_EQ(document.GetError(), 0);
    make(document);
    EXPECT_TRUE(document.Save());
    EXPECT_EQ(document.GetError(), 0);
    return Get(name);
  }

  Seen Read(const std::string& name) {
    Seen seen;
    CQsxDocument document(Name(name), false);
    EXPECT_TRUE(document.Rewind());
    CQsxCode code;
    while (document.ReadHeader(code))
      seen.header.push_back(Std(code.ToText()));
    EXPECT_EQ(document.GetError(), 0);
    EXPECT_EQ(document.GetReadState(), kQsxInBody);
    for (uint16_t i = 0; i < document.GetDhTable().GetCount(); ++i)
      seen.dh.push_back(Std(document.GetDhTable().GetCodeAt(i).ToText()));
    CQsxStyleSheet& sheet = document.GetStyleSheet();
    for (uint16_t i = 0; i < sheet.GetCount(); ++i)
      seen.styles.push_back(Std(sheet.GetEntryAt(static_cast<int16_t>(i)).ToText()));
    CQsxObjectStore& objects = document.GetObjects();
    for (uint16_t i = 0; i < objects.GetCount(); ++i) {
      std::vector<uint8_t> bytes;
      CBlockDyn chunk;
      for (bool more = objects.BeginRead(i, chunk); more; more = objects.ReadNextChunk(chunk))
        bytes.insert(bytes.end(), chunk.GetData(), chunk.GetData() + chunk.GetLength());
      seen.objects.push_back(bytes);
    }
    // A d code or style entry in the body ends ReadNext with false; reading
    // goes on after it.
    for (;;) {
      bool more = document.ReadNext();
      int16_t kind = document.GetLastKind();
      if (!more && kind != kQsxItemDCode && kind != kQsxItemStyleEntry)
        break;
      seen.body.push_back(std::to_string(kind) + ":" +
                          (kind == 0 ? Std(document.GetText())
                           : more    ? Std(document.GetCodes().ToText())
                                     : Std(document.GetItemSource())));
    }
    EXPECT_EQ(document.GetLastKind(), kQsxItemEnd);
    EXPECT_FALSE(document.IsMalformed());
    return seen;
  }

  // Reads the file and writes it to another through CopyFrom.
  std::string Copy(const std::string& from, const std::string& to) {
    CQsxDocument source(Name(from), false);
    CQsxDocument target(Name(to), true);
    EXPECT_TRUE(target.CopyFrom(source));
    EXPECT_TRUE(target.Save());
    return Get(to);
  }
};

constexpr char kHead[] = "<dx0s\"QSX file\"><da0s\"T\">";

// --- Writing ---

TEST_F(QsxDocumentTest, TitleAndTextGiveTheHeaderAndTheText) {
  EXPECT_EQ(Write("a.qsx",
                  [](CQsxDocument& d) {
                    d.SetTitle(CPoolString("T"));
                    d.AppendText(CPoolString("Hello"));
                  }),
            std::string(kHead) + "Hello");
}

TEST_F(QsxDocumentTest, WritingOutTwiceGivesTheSameText) {
  CQsxDocument document(Name("a.qsx"), true);
  document.SetTitle(CPoolString("T"));
  document.AppendText(CPoolString("a"));
  document.WriteCode(Codes("<cb1>").GetAt(0));
  document.AppendChar('b');
  document.AppendChar('\0');
  CStringSink first;
  CStringSink second;
  ASSERT_TRUE(document.WriteDocument(&first));
  ASSERT_TRUE(document.WriteDocument(&second));
  EXPECT_EQ(first.m_text, std::string(kHead) + "a<cb1>b");
  EXPECT_EQ(second.m_text, first.m_text);
}

TEST_F(QsxDocumentTest, FormatsBecomeStylesWrittenOnlyWhenStored) {
  CQsxDocument document(Name("a.qsx"), true);
  document.SetTitle(CPoolString("T"));
  ASSERT_TRUE(document.WriteFormat(1, CPoolString("auto"), Codes("<cb1l1>")));
  ASSERT_TRUE(document.WriteFormat(1, CPoolString("auto"), Codes("<cb1l1>")));
  EXPECT_EQ(document.GetStyleSheet().GetCount(), 1);
  CStringSink before;
  ASSERT_TRUE(document.WriteDocument(&before));
  EXPECT_EQ(before.m_text, std::string(kHead) + "<pa1n1024><pa1n1024>");
  ASSERT_TRUE(document.StoreStyleSheet());
  CStringSink after;
  ASSERT_TRUE(document.WriteDocument(&after));
  EXPECT_EQ(after.m_text, std::string(kHead) + "<de0n1024n1024n0001s\"auto\"l0><cb1l1><df0>" +
                              "<pa1n1024><pa1n1024>");
}

TEST_F(QsxDocumentTest, StyleEntriesTakeTheCodesWrittenWhileOpen) {
  CQsxDocument document(Name("a.qsx"), true);
  document.SetTitle(CPoolString("T"));
  EXPECT_FALSE(document.EndStyleEntry());
  ASSERT_TRUE(document.BeginStyleEntry(1024, 1024));
  EXPECT_FALSE(document.BeginStyleEntry(1025, 1024));
  document.WriteCode(Codes("<cb1>").GetAt(0));
  document.WriteBodyCode(Codes("<ci1>").GetAt(0));
  document.WriteStyleCode(7);
  ASSERT_TRUE(document.EndStyleEntry());
  CStringSink sink;
  ASSERT_TRUE(document.WriteDocument(&sink));
  EXPECT_EQ(sink.m_text, std::string(kHead) + "<de0n1024n1024><cb1><pa1n0007><df0><ci1>");
}

TEST_F(QsxDocumentTest, TheOrderOfAWrittenDocumentIsFixed) {
  // The parts given body first, then styles, dh records and objects.
  std::vector<uint8_t> object = Bytes(5000, 1);
  CQsxDocument document(Name("a.qsx"), true);
  document.AppendText(CPoolString("body"));
  document.WriteBodyCode(Codes("<cb1>").GetAt(0));
  document.DefineBaseStyle(1, CPoolString("Normal"), Codes("<sa0l1>"));
  document.StoreStyleSheet();
  CQsxDhRecord record(CPoolString("x"));
  document.WriteDh(4200, record);
  document.GetDhTable().GetNumberOf(CQsxDhRecord(CPoolString("y")));
  document.WriteObjectFromMemory(object.data(), 5000, 0, 9);
  document.SetTitle(CPoolString("T"));
  CStringSink sink;
  ASSERT_TRUE(document.WriteDocument(&sink));
  const std::string& out = sink.m_text;
  size_t objects = out.find("<eq0l1n0000n0009b");
  size_t secondChunk = out.find("<eq0l0n0000n0009b");
  size_t table = out.find("<dh0n4096s\"y\"s\"\"n0024s\"\">");
  size_t dh = out.find("<dh0n4200s\"x\"s\"\"n0024s\"\">");
  size_t styles = out.find("<de0n1024n1024n0001s\"Normal\"l1><sa0l1><df0>");
  size_t body = out.find("body<cb1>");
  EXPECT_EQ(out.find(kHead), 0u);
  EXPECT_EQ(objects, std::string(kHead).size());
  ASSERT_NE(secondChunk, std::string::npos);
  EXPECT_LT(objects, secondChunk);
  EXPECT_LT(secondChunk, table);
  EXPECT_LT(table, dh);
  EXPECT_LT(dh, styles);
  EXPECT_LT(styles, body);
  EXPECT_EQ(body + 9, out.size());
}

TEST_F(QsxDocumentTest, EscapesOfByteStrings) {
  const uint8_t bytes[] = {'a', '<', 255, '"', 0, 'z'};
  CPoolString text = QsxEscapeBytes(bytes, 6);
  EXPECT_STREQ(text.GetText(), "a\\060\\255\\034\\000z");
  uint8_t back[8] = {};
  EXPECT_EQ(QsxUnescapeBytes(text, back, 8), 6u);
  EXPECT_EQ(std::vector<uint8_t>(back, back + 6), std::vector<uint8_t>(bytes, bytes + 6));
  EXPECT_TRUE(text.IsEmpty());
  CPoolString partly("ab\\065c");
  EXPECT_EQ(QsxUnescapeBytes(partly, back, 3), 3u);
  EXPECT_EQ(back[2], 65);
  EXPECT_STREQ(partly.GetText(), "c");
  EXPECT_STREQ(QsxThreeDigits(1234).GetText(), "234");
}

// --- Round trips ---

struct RoundTripCase {
  const char* what;
  std::function<void(CQsxDocument&)> make;
};

TEST_F(QsxDocumentTest, ReadThenWriteGivesTheSameBytesAndWriteThenReadTheSameDocument) {
  auto object = [](size_t n) {
    return [n](CQsxDocument& d) {
      std::vector<uint8_t> bytes = Bytes(n, static_cast<uint32_t>(n));
      d.WriteObjectFromMemory(bytes.data(), static_cast<uint32_t>(n), 0, 5);
      d.AppendText(CPoolString("after"));
    };
  };
  const RoundTripCase cases[] = {
      {"text only", [](CQsxDocument& d) { d.AppendText(CPoolString("plain text\r\nline 2")); }},
      {"styles based on styles",
       [](CQsxDocument& d) {
         d.DefineStyle(2, 1, CPoolString("Heading"), Codes("<sb0l1n0002n0000>"));
         d.DefineBaseStyle(1, CPoolString("Normal"), Codes("<sa0l0><sc0n0005>"));
         d.DefineStyle(3, 1, CPoolString("Quote"), Codes("<si0v+00000100>"));
         d.StoreStyleSheet();
         d.WriteStyleCode(1024);
         d.AppendText(CPoolString("x"));
       }},
      {"automatic styles",
       [](CQsxDocument& d) {
         d.DefineBaseStyle(1, CPoolString("Normal"), Codes("<cf1s\"Tahoma\"><ca1n0010>"));
         d.WriteFormat(1, CPoolString("a"), Codes("<cf1s\"Tahoma\"><ca1n0012>"));
         d.AppendText(CPoolString("big"));
         d.WriteFormat(1, CPoolString("a"), Codes("<cf1s\"Tahoma\"><ca1n0010>"));
         d.StoreStyleSheet();
       }},
      {"pt and dh tables",
       [](CQsxDocument& d) {
         CQsxPtTable pt;
         pt.SetCount(2);
         pt.SetPosition(0, 100);
         pt.SetKind(0, 1);
         pt.SetPosition(1, -3);
         pt.SetKind(1, 2);
         CQsxDhRecord first(CPoolString("one"));
         first.m_third = CPoolString("3");
         d.GetDhTable().GetNumberOf(first);
         d.GetDhTable().GetNumberOf(CQsxDhRecord(CPoolString("two")));
         d.WriteDh(5000, CQsxDhRecord(CPoolString("kind")));
         d.WriteBodyCode(pt.ToCode());
         d.AppendText(CPoolString("tabbed"));
       }},
      {"every code category",
       [](CQsxDocument& d) {
         d.WriteObjectCode(Codes("<ex0n0001>").GetAt(0));
         d.AppendText(CPoolString("a"));
         for (const char* group : {"<sa0l1><sZ0>", "<sb0l0n0000n0000>", "<pb0>", "<pa1n0004>",
                                   "<cb1l1><ci1l0>", "<xa1>", "<ez1>", "<dq0>"}) {
           CQsxCodeSet codes = Codes(group);
           for (uint16_t i = 0; i < codes.Count(); ++i)
             d.WriteCode(codes.GetAt(i));
           d.AppendText(CPoolString("b"));
         }
       }},
      {"an empty object", object(0)},
      {"an object of 1 byte", object(1)},
      {"an object of 4096 bytes", object(4096)},
      {"an object of 4097 bytes", object(4097)},
      {"an object of 1 MB", object(1 << 20)},
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string written = Write("a.qsx", [&](CQsxDocument& d) {
      d.SetTitle(CPoolString("T"));
      c.make(d);
    });
    EXPECT_EQ(Copy("a.qsx", "b.qsx"), written);
    Seen first = Read("a.qsx");
    Seen second = Read("b.qsx");
    EXPECT_EQ(first, second);
    EXPECT_EQ(FileCount(), 2u);  // no temporary file left
  }
}

TEST_F(QsxDocumentTest, WhatIsWrittenIsWhatIsRead) {
  std::vector<uint8_t> bytes = Bytes(9000, 3);
  Write("a.qsx", [&](CQsxDocument& d) {
    d.SetTitle(CPoolString("Title"));
    d.WriteObjectFromMemory(bytes.data(), 9000, 0, 1);
    d.GetDhTable().GetNumberOf(CQsxDhRecord(CPoolString("r")));
    d.DefineBaseStyle(1, CPoolString("Normal"), Codes("<sa0l1>"));
    d.StoreStyleSheet();
    d.AppendText(CPoolString("Hello "));
    d.WriteCode(Codes("<sa0l1>").GetAt(0));
    d.WriteStyleCode(1024);
    d.AppendText(CPoolString("world"));
  });
  Seen seen = Read("a.qsx");
  EXPECT_EQ(seen.header, (std::vector<std::string>{"<dx0s\"QSX file\">", "<da0s\"Title\">"}));
  EXPECT_EQ(seen.dh, (std::vector<std::string>{"<dh0n4096s\"r\"s\"\"n0024s\"\">"}));
  EXPECT_EQ(seen.styles,
            (std::vector<std::string>{"<de0n1024n1024n0001s\"Normal\"l1><sa0l1><df0>"}));
  EXPECT_EQ(seen.objects, (std::vector<std::vector<uint8_t>>{bytes}));
  // The p code after an s code comes switched off.
  EXPECT_EQ(seen.body,
            (std::vector<std::string>{"0:Hello ", "2:<sa0l1>", "3:<pa0n1024>", "0:world"}));
}

// --- Reading ---

TEST_F(QsxDocumentTest, AnEmptyFileHasNoHeaderAndNoBody) {
  Put("e.qsx", "");
  CQsxDocument document(Name("e.qsx"), false);
  CQsxCode code;
  EXPECT_FALSE(document.ReadHeader(code));  // before Rewind
  EXPECT_EQ(document.GetReadState(), kQsxNotReading);
  ASSERT_TRUE(document.Rewind());
  EXPECT_FALSE(document.ReadHeader(code));
  EXPECT_EQ(document.GetReadState(), kQsxInBody);
  EXPECT_FALSE(document.ReadNext());
  EXPECT_EQ(document.GetLastKind(), kQsxItemEnd);
  EXPECT_TRUE(document.AtEnd());
  EXPECT_FALSE(document.IsMalformed());
}

TEST_F(QsxDocumentTest, AMissingFileIsRefused) {
  CQsxDocument document;
  EXPECT_FALSE(document.OpenRead(Name("absent.qsx")));
  EXPECT_EQ(document.GetError(), 501);
  EXPECT_FALSE(document.Rewind());
}

TEST_F(QsxDocumentTest, TheCurrentStyleFollowsPaCodes) {
  Put("s.qsx", "<de0n0004n0004n0001s\"s\"l1><cb1l1><df0><sa0l1><pa1n0004>x<pb0><pa1n0009>");
  CQsxDocument document(Name("s.qsx"), false);
  ASSERT_TRUE(document.Rewind());
  CQsxCode code;
  EXPECT_FALSE(document.ReadHeader(code));
  ASSERT_TRUE(document.ReadNext());
  EXPECT_EQ(document.GetLastKind(), kQsxItemSGroup);
  ASSERT_TRUE(document.ReadNext());
  EXPECT_STREQ(document.GetCodes().ToText().GetText(), "<pa0n0004>");
  EXPECT_EQ(document.GetCurrentStyle(), 4);
  EXPECT_EQ(document.GetCurrentStyleKind(), 1);
  EXPECT_STREQ(document.ResolveCurrentStyle().ToText().GetText(), "<cb1l1>");
  ASSERT_TRUE(document.ReadNext());
  ASSERT_TRUE(document.ReadNext());  // '<pb0>', the pa code cut off
  EXPECT_EQ(document.GetCurrentStyle(), 4);
  ASSERT_TRUE(document.ReadNext());
  EXPECT_EQ(document.GetCurrentStyle(), 9);
  EXPECT_FALSE(document.ReadNext());
}

struct BadInputCase {
  const char* what;
  std::string input;
  int32_t error;     // the document's error word after reading
  bool malformed;    // reading ended at a malformed item
  int32_t objects;   // objects that can be taken out
  int32_t styles;    // style entries taken in
};

// Every state of the tokenizer cut or broken, in the header and in the
// body: each ends reading with its error word, nothing half-read kept, and
// the copy refused.
TEST_F(QsxDocumentTest, BadInputEndsReadingCleanly) {
  std::vector<uint8_t> chunk = Bytes(4096, 1);
  std::string eq =
      Std(QsxObjectCode(CQsxParam(kQsxLogical, 1), 0, 0, chunk.data(), 4096).ToText());
  std::string eq2 = Std(QsxObjectCode(CQsxParam(kQsxLogical, 0), 0, 0, chunk.data(), 10).ToText());
  std::vector<uint8_t> big = Bytes(4097, 2);
  std::string eqBig =
      Std(QsxObjectCode(CQsxParam(kQsxLogical, 0), 0, 0, big.data(), 4097).ToText());
  std::string eq1 = Std(QsxObjectCode(CQsxParam(kQsxLogical, 0), 1, 0, chunk.data(), 10).ToText());
  const BadInputCase cases[] = {
      {"a cut after '<'", std::string(kHead) + "<", 0, true, 0, 0},
      {"a cut after the category", std::string(kHead) + "text<c", 0, true, 0, 0},
      {"a cut after the letter", std::string(kHead) + "<cb", 0, true, 0, 0},
      {"a cut in the parameters", std::string(kHead) + "<cb1l", 0, true, 0, 0},
      {"a cut after a code of a group", std::string(kHead) + "<cb1><", 0, true, 0, 0},
      {"a bad switch", std::string(kHead) + "<cb2>", 0, true, 0, 0},
      {"an unknown code", std::string(kHead) + "<q!1n0001>x", 0, false, 0, 0},
      {"a parameter of the wrong tag", std::string(kHead) + "<cb1z0001>x", 0, false, 0, 0},
      {"an unclosed style entry", std::string(kHead) + "<de0n1024><cb1>", 0, true, 0, 0},
      {"a style entry broken by text", std::string(kHead) + "<de0n1024>t<df0>", 0, true, 0, 0},
      {"a style entry cut in its end", std::string(kHead) + "<de0n1024><df", 0, true, 0, 0},
      {"a df code without its switch", std::string(kHead) + "<de0n1024><dfx>", 0, true, 0, 0},
      {"a style based on itself", std::string(kHead) + "<de0n0005n0005><cb1><df0>x", 0, false, 0,
       1},
      {"a style based on a missing number", std::string(kHead) + "<de0n0005n0777><cb1><df0>x", 0,
       false, 0, 1},
      {"two styles based on each other",
       std::string(kHead) + "<de0n0005n0006><cb1><df0><de0n0006n0005><ci1><df0>x", 0, false, 0, 2},
      {"a dh record past the table", std::string(kHead) + "<dh0n9999s\"a\">x", 0, false, 0, 0},
      {"an eq chunk of 4097 bytes", std::string(kHead) + eq + eqBig + "x", 503, false, 0, 0},
      {"an eq series missing a chunk", std::string(kHead) + eq + eq2 + eq2 + "x", 503, false, 0,
       0},
      {"an eq chunk of an object not begun", std::string(kHead) + eq1 + "x", 0, false, 0, 0},
      {"an eq code cut", std::string(kHead) + eq.substr(0, 1000), 0, true, 0, 0},
      {"a good object", std::string(kHead) + eq + eq2 + "x", 0, false, 1, 0},
  };
  for (const BadInputCase& c : cases) {
    SCOPED_TRACE(c.what);
    Put("bad.qsx", c.input);
    CQsxDocument document(Name("bad.qsx"), false);
    ASSERT_TRUE(document.Rewind());
    CQsxCode code;
    int header = 0;
    while (document.ReadHeader(code) && header < 100)
      ++header;
    int body = 0;
    while (document.GetError() == 0 && document.ReadNext() && body < 100)
      ++body;
    EXPECT_LT(header + body, 100);
    EXPECT_EQ(document.GetError(), c.error);
    EXPECT_EQ(document.IsMalformed(), c.malformed);
    int32_t whole = 0;
    for (uint16_t i = 0; i < document.GetObjects().GetCount(); ++i) {
      CBlockDyn chunk;
      whole += document.GetObjects().BeginRead(i, chunk) ? 1 : 0;
    }
    EXPECT_EQ(whole, c.objects);
    EXPECT_EQ(document.GetStyleSheet().GetCount(), c.styles);
    // Resolution ends for every style.
    for (uint16_t i = 0; i < document.GetStyleSheet().GetCount(); ++i)
      document.GetStyleSheet().ResolveStyle(
          document.GetStyleSheet().GetEntryAt(static_cast<int16_t>(i)).GetNumber(), i % 2 == 0);
    // A copy refuses what the reader refuses, and leaves no file.
    {
      CQsxDocument source(Name("bad.qsx"), false);
      CQsxDocument target(Name("out.qsx"), true);
      bool copied = target.CopyFrom(source);
      EXPECT_EQ(copied, c.error == 0 && !c.malformed);
      if (copied) {
        EXPECT_TRUE(target.Save());
      }
    }
    EXPECT_EQ(Exists("out.qsx"), c.error == 0 && !c.malformed);
    std::filesystem::remove(m_root / "work" / "out.qsx");
  }
  EXPECT_EQ(FileCount(), 1u);
}

// Documents the writer would not write: the copy keeps their parts in
// their order, and a copy of the copy is the same.
TEST_F(QsxDocumentTest, CopiesOfOddDocumentsKeepTheirOrder) {
  std::vector<uint8_t> chunk = Bytes(10, 1);
  std::string eq =
      Std(QsxObjectCode(CQsxParam(kQsxLogical, 1), 0, 0, chunk.data(), 10).ToText());
  const std::string style = "<de0n0001n0001n0001s\"a\"l1><cb1><df0>";
  const std::string dh = "<dh0n0005s\"a\"s\"\"n0024s\"\">";
  const std::pair<std::string, std::string> cases[] = {
      // A text of a NUL first: everything after it is body.
      {std::string("\0", 1) + kHead + eq + "x", "<dx0s\"QSX file\"><da0s\"\">" + std::string(kHead) + eq + "x"},
      // Parts of the header out of their order, and codes among them.
      {std::string(kHead) + style + dh + eq + "<dz0>" + "<ez0>x",
       std::string(kHead) + style + dh + eq + "<dz0><ez0>x"},
      {std::string(kHead) + "<ez0>" + dh + "<dz0>" + eq + style + "x",
       std::string(kHead) + "<ez0>" + dh + "<dz0>" + eq + style + "x"},
      // No dx0, a second da0, and a body that begins with header codes.
      {"<da0s\"T\"><da0s\"U\">x<dq0>" + eq,
       std::string(kHead) + "<da0s\"U\">x<dq0>" + eq},
  };
  for (const auto& [input, output] : cases) {
    SCOPED_TRACE(input);
    Put("odd.qsx", input);
    EXPECT_EQ(Copy("odd.qsx", "a.qsx"), output);
    EXPECT_EQ(Copy("a.qsx", "b.qsx"), output);
  }
}

// A full disk in the temporary folder or under the output: for every n,
// the document refuses the n-th write, reports it, and leaves no output
// file and no temporary file behind.
TEST_F(QsxDocumentTest, AFailedWriteLeavesNoFileBehind) {
  std::vector<uint8_t> bytes = Bytes(200000, 5);
  std::string text(100000, 't');
  long refused = 0;
  for (long n = 0;; ++n) {
    SCOPED_TRACE(n);
    bool saved = false;
    int32_t error = 0;
    {
      CWriteFailureScope refuse(n, 1);
      CQsxDocument document(Name("out.qsx"), true);
      document.SetTitle(CPoolString("T"));
      document.WriteObjectFromMemory(bytes.data(), 200000, 0, 0);
      for (int i = 0; i < 20; ++i) {
        document.AppendText(CPoolString(text.c_str()));
        document.WriteCode(Codes("<cb1>").GetAt(0));
      }
      saved = document.Save();
      error = document.GetError();
      refused = GetRefusedWrites();
    }
    if (refused == 0) {
      EXPECT_TRUE(saved);
      EXPECT_EQ(FileCount(), 1u);
      break;
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(error, kFileWriteFailed);
    EXPECT_EQ(FileCount(), 0u);
    ASSERT_LT(n, 200);
  }
}

}  // namespace
