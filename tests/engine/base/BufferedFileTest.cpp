#include "engine/base/BufferedFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/EngineAlloc.h"
#include "engine/base/Errors.h"
#include "engine/base/FileSystem.h"
#include "engine/base/LexArchive.h"
#include "engine/base/LexArchiveWriter.h"
#include "tests/engine/base/FileTestTree.h"

namespace {

class BufferedFileTest : public FileTestTree {
protected:
  void SetUp() override {
    FileTestTree::SetUp();
    StartFileSystem();
  }

  void PutData(const char* name, const std::string& bytes) {
    Put(std::string(kDataPosix) + name, bytes);
  }
  std::string GetData(const char* name) const { return Get(std::string(kDataPosix) + name); }

  // Every line as the engine's readers collect them: until a read comes
  // back empty at the end of the file.
  static std::vector<std::string> ReadLines(CBufferedFile* file) {
    std::vector<std::string> lines;
    CPoolString line;
    for (int guard = 0; guard < 100000; ++guard) {
      file->ReadLine(line);
      if (line.IsEmpty() && file->IsEof())
        break;
      lines.push_back(line.GetText());
    }
    return lines;
  }
};

using LineList = std::vector<std::string>;

}  // namespace

TEST_F(BufferedFileTest, LineEndsInTextAndBinaryMode) {
  struct Case {
    std::string bytes;
    char mode;
    LineList lines;
  };
  const Case cases[] = {
      {"a\r\nb", 't', {"a", "b"}},
      {"a\nb", 't', {"a\nb"}},
      {"a\rb\r\n", 't', {"ab"}},
      {"a\r\n\r\nb\r\n", 't', {"a", "", "b"}},
      {std::string("a\0b", 3), 't', {"a", "b"}},
      {"a\r\nb", 'b', {"a\r", "b"}},
      {"a\nb\n", 'b', {"a", "b"}},
      {"", 't', {}},
  };
  for (const Case& c : cases) {
    PutData("lines.txt", c.bytes);
    CBufferedFile* file = BufferedOpenRead(kAreaData, "lines.txt", c.mode);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetMode(), c.mode == 'b' ? kBufferedModeBinary : kBufferedModeText);
    EXPECT_EQ(ReadLines(file), c.lines) << c.mode << " " << c.bytes;
    DeleteObject(file);
  }
}

TEST_F(BufferedFileTest, LastLineComesWithEndOfFile) {
  PutData("last.txt", "one\r\ntwo");
  CBufferedFile* file = BufferedOpenRead(kAreaData, "last.txt", 't');
  ASSERT_NE(file, nullptr);
  CPoolString line;
  file->ReadLine(line);
  EXPECT_STREQ(line.GetText(), "one");
  EXPECT_FALSE(file->IsEof());
  file->ReadLine(line);
  EXPECT_STREQ(line.GetText(), "two");
  EXPECT_TRUE(file->IsEof());
  DeleteObject(file);
}

TEST_F(BufferedFileTest, LongLineComesInPieces) {
  std::string longLine(30010, 'q');
  longLine[4095] = 'W';  // across the first window
  PutData("long.txt", longLine + "\r\nend\r\n");
  CBufferedFile* file = BufferedOpenRead(kAreaData, "long.txt", 't');
  ASSERT_NE(file, nullptr);
  LineList lines = ReadLines(file);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_GE(lines[0].size(), 30000u);
  EXPECT_EQ(lines[0] + lines[1], longLine);
  EXPECT_EQ(lines[2], "end");
  DeleteObject(file);
}

TEST_F(BufferedFileTest, GetCharAndRead) {
  std::string bytes = "a\r\nb";
  bytes += std::string(5000, 'r');
  PutData("chars.txt", bytes);
  CBufferedFile* file = BufferedOpenRead(kAreaData, "chars.txt", 't');
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->GetChar(), 'a');
  EXPECT_EQ(file->GetChar(), '\n');
  EXPECT_EQ(file->GetChar(), 'b');
  EXPECT_EQ(file->Tell(), 4);

  // Read copies bytes as they are, also past the window.
  file->Seek(0);
  std::string all(6000, '\0');
  EXPECT_EQ(file->Read(all.data(), 6000), 5004);
  EXPECT_EQ(all.substr(0, 5004), bytes);
  EXPECT_TRUE(file->IsEof());
  EXPECT_EQ(file->GetChar(), -1);
  EXPECT_EQ(file->Read(all.data(), 0), 0);
  EXPECT_EQ(file->Read(nullptr, 5), 0);
  DeleteObject(file);
}

TEST_F(BufferedFileTest, TextModeWritesCarriageReturnLineFeed) {
  struct Case {
    char mode;
    std::string bytes;
  };
  for (const auto& [mode, bytes] : {Case{'t', "x\r\nline\r\nyz"}, Case{'b', "x\nline\nyz"}}) {
    CBufferedFile* file = BufferedCreate(kAreaData, "out.txt", mode, 0);
    ASSERT_NE(file, nullptr);
    file->PutChar('x');
    file->NewLine();
    file->WriteLine("line");
    EXPECT_EQ(file->Write("yz", 2), 2);
    EXPECT_EQ(file->Write("nothing", 0), 0);
    DeleteObject(file);
    EXPECT_EQ(GetData("out.txt"), bytes) << mode;
  }
}

TEST_F(BufferedFileTest, WritingInsideAndAfterTheWindow) {
  PutData("rw.bin", "0123456789");
  CBufferedFile* file = BufferedOpenReadWrite(kAreaData, "rw.bin", 'b');
  ASSERT_NE(file, nullptr);
  file->Seek(3);
  file->WriteString("ab");
  EXPECT_EQ(file->GetChar(), '5');
  // Past the end of the file inside the same window: the gap reads as zeros.
  file->Seek(12);
  file->PutChar('z');
  // Far beyond the window: the window moves and the first part is written.
  file->Seek(9000);
  file->PutChar('!');
  file->Close();
  std::string expected = std::string("012ab56789") + '\0' + '\0' + 'z';
  EXPECT_EQ(GetData("rw.bin").substr(0, 13), expected);
  EXPECT_EQ(GetData("rw.bin").size(), 9001u);
  EXPECT_EQ(GetData("rw.bin")[9000], '!');
  DeleteObject(file);
}

TEST_F(BufferedFileTest, MemberOfAnArchiveReadsLikeAFile) {
  CLexArchiveWriter writer;
  std::string options = "Audience=0\r\nAddress=1\r\n";
  ASSERT_EQ(writer.AddMember("opts.bop", options.data(), static_cast<uint32_t>(options.size())),
            kLexWriteOk);
  ASSERT_EQ(writer.AddMember("next.txt", "NEXT", 4), kLexWriteOk);
  ASSERT_EQ(writer.WriteTo(kAreaData, "engspa.lex"), kLexWriteOk);
  ASSERT_EQ(OpenLexArchive("engspa.lex"), 1);

  CBufferedFile* file = BufferedOpenRead(kAreaData, "opts.bop", 't');
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(file->GetUnderlyingFile()->IsDiskFile());
  EXPECT_EQ(ReadLines(file), (LineList{"Audience=0", "Address=1"}));
  DeleteObject(file);
}

TEST_F(BufferedFileTest, ReadingToTheEndAlwaysEnds) {
  // A loop of GetChar until eof ends at the end of a member.
  CLexArchiveWriter writer;
  ASSERT_EQ(writer.AddMember("abc.txt", "abc", 3), kLexWriteOk);
  ASSERT_EQ(writer.WriteTo(kAreaData, "engspa.lex"), kLexWriteOk);
  ASSERT_EQ(OpenLexArchive("engspa.lex"), 1);
  CBufferedFile* file = BufferedOpenRead(kAreaData, "abc.txt", 't');
  ASSERT_NE(file, nullptr);
  std::string read;
  int calls = 0;
  while (!file->IsEof() && calls < 100) {
    int c = file->GetChar();
    if (c >= 0)
      read += static_cast<char>(c);
    ++calls;
  }
  EXPECT_EQ(read, "abc");
  EXPECT_LT(calls, 100);

  // Any status ends such a loop at once.
  file->Seek(0);
  file->ClearStatus();
  file->SetStatus(kFileReadFailed);
  EXPECT_TRUE(file->IsEof());
  EXPECT_EQ(file->GetChar(), -1);
  EXPECT_TRUE(file->IsEof());
  EXPECT_EQ(file->Seek(0), 1);
  DeleteObject(file);
}

TEST_F(BufferedFileTest, MemberEndsAndRewindsLikeADiskFile) {
  // Longer than one window, so that the end is met by a later fetch.
  std::string bytes;
  for (int i = 0; i < 600; ++i)
    bytes += "line " + std::to_string(i) + "\r\n";
  bytes += "last";
  ASSERT_GT(bytes.size(), static_cast<size_t>(kBufferedWindowSize));
  PutData("disk.txt", bytes);
  CLexArchiveWriter writer;
  ASSERT_EQ(writer.AddMember("memb.txt", bytes.data(), static_cast<uint32_t>(bytes.size())),
            kLexWriteOk);
  ASSERT_EQ(writer.AddMember("next.txt", "NEXT", 4), kLexWriteOk);
  ASSERT_EQ(writer.WriteTo(kAreaData, "engspa.lex"), kLexWriteOk);
  ASSERT_EQ(OpenLexArchive("engspa.lex"), 1);

  // What each way of reading to the end and back again gives.
  struct Outcome {
    LineList lines;
    int32_t statusAtEnd = -1;
    bool eofAtEnd = false;
    int32_t seekAnswer = -1;
    LineList linesAgain;
    std::string readAgain;
    std::string charsAgain;
    int32_t statusAfter = -1;
    bool operator==(const Outcome&) const = default;
  };
  auto readTwice = [&](const char* name) {
    Outcome out;
    CBufferedFile* file = BufferedOpenRead(kAreaData, name, 't');
    EXPECT_NE(file, nullptr) << name;
    if (file == nullptr)
      return out;
    out.lines = ReadLines(file);
    out.statusAtEnd = file->GetStatus();
    out.eofAtEnd = file->IsEof();
    out.seekAnswer = file->Seek(0);
    out.linesAgain = ReadLines(file);
    file->Seek(0);
    std::string buffer(bytes.size() + 100, '\0');
    buffer.resize(static_cast<size_t>(file->Read(buffer.data(), static_cast<int32_t>(buffer.size()))));
    out.readAgain = buffer;
    file->Seek(0);
    for (int c = file->GetChar(); c >= 0; c = file->GetChar())
      out.charsAgain += static_cast<char>(c);
    out.statusAfter = file->GetStatus();
    DeleteObject(file);
    return out;
  };

  const Outcome disk = readTwice("disk.txt");
  const Outcome member = readTwice("memb.txt");
  ASSERT_EQ(disk.lines.size(), 601u);
  EXPECT_EQ(disk.lines.back(), "last");
  EXPECT_EQ(disk.statusAtEnd, kFileOk);
  EXPECT_TRUE(disk.eofAtEnd);
  EXPECT_EQ(disk.seekAnswer, 0);
  EXPECT_EQ(disk.linesAgain, disk.lines);
  EXPECT_EQ(disk.readAgain, bytes);
  EXPECT_EQ(disk.statusAfter, kFileOk);

  EXPECT_EQ(member.statusAtEnd, disk.statusAtEnd);
  EXPECT_EQ(member.eofAtEnd, disk.eofAtEnd);
  EXPECT_EQ(member.seekAnswer, disk.seekAnswer);
  EXPECT_EQ(member.lines, disk.lines);
  EXPECT_EQ(member.linesAgain, disk.linesAgain);
  EXPECT_EQ(member.readAgain, disk.readAgain);
  EXPECT_EQ(member.charsAgain, disk.charsAgain);
  EXPECT_EQ(member.statusAfter, disk.statusAfter);
}

TEST_F(BufferedFileTest, WindowWithoutMemoryGivesStatus3000) {
  PutData("w.txt", "data");
  CBufferedFile* file = BufferedOpenRead(kAreaData, "w.txt", 't');
  ASSERT_NE(file, nullptr);
  {
    CAllocationFailureScope refuse(0, -1);
    EXPECT_EQ(file->GetChar(), -1);
  }
  EXPECT_EQ(file->GetStatus(), kerr::kOutOfMemory);
  EXPECT_TRUE(file->IsEof());
  CPoolString line;
  file->ReadLine(line);
  EXPECT_TRUE(line.IsEmpty());
  EXPECT_EQ(file->Write("x", 1), -1);
  DeleteObject(file);
  EXPECT_EQ(GetData("w.txt"), "data");
}

TEST_F(BufferedFileTest, OpenOperationsAndTheirFailures) {
  EXPECT_EQ(BufferedOpenRead(kAreaData, "absent.txt", 't'), nullptr);
  EXPECT_EQ(BufferedOpenReadWrite(kAreaData, "absent.txt", 't'), nullptr);

  // Opened for writing only on first access.
  CBufferedFile* lazy = BufferedOpenWrite(kAreaData, "absent.txt", 't');
  ASSERT_NE(lazy, nullptr);
  EXPECT_TRUE(lazy->IsClosed());
  EXPECT_EQ(lazy->Write("x", 1), -1);
  EXPECT_EQ(lazy->GetStatus(), kFileOpenFailed);
  DeleteObject(lazy);
  EXPECT_FALSE(Exists(std::string(kDataPosix) + "absent.txt"));

  PutData("present.txt", "old");
  lazy = BufferedOpenWrite(kAreaData, "present.txt", 't');
  ASSERT_NE(lazy, nullptr);
  EXPECT_EQ(lazy->Write("N", 1), 1);
  DeleteObject(lazy);
  EXPECT_EQ(GetData("present.txt"), "Nld");

  // Open or create: an existing file is opened and itself registered...
  CBufferedFile* file = BufferedOpenOrCreate(kAreaData, "present.txt", 't');
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(GetOpenFileList()->GetNext(), file);
  // Closing every handle writes the window out and leaves no handle open.
  file->Seek(3);
  file->WriteLine("more");
  FileCloseAllHandles();
  EXPECT_EQ(GetOpenFileHandleCount(), 0u);
  EXPECT_EQ(GetData("present.txt"), "Nldmore\r\n");
  DeleteObject(file);
  // ...a missing one is created in the mode asked for.
  file = BufferedOpenOrCreate(kAreaData, "new.bin", 'b');
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->GetMode(), kBufferedModeBinary);
  file->NewLine();
  DeleteObject(file);
  EXPECT_EQ(GetData("new.bin"), "\n");

  file = BufferedCreate(kAreaData, "gone.txt", 't', 0);
  ASSERT_NE(file, nullptr);
  file->WriteLine("bye");
  file->Remove();
  DeleteObject(file);
  EXPECT_FALSE(Exists(std::string(kDataPosix) + "gone.txt"));
  EXPECT_EQ(GetOpenFileList()->Count(), 1);
}
