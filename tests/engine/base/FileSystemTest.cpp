#include "engine/base/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/BufferedFile.h"
#include "engine/base/Diagnostics.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/EngineFile.h"
#include "engine/base/LexArchive.h"
#include "engine/base/LexArchiveWriter.h"
#include "platform/FileSystemRoot.h"
#include "tests/engine/base/FileTestTree.h"

namespace {

class FileSystemTest : public FileTestTree {
protected:
  void SetUp() override {
    FileTestTree::SetUp();
    StartFileSystem();
  }

  // Writes an archive of (name, bytes) members with the archive writer.
  static void WriteArchive(FileArea area, const char* name,
                           const std::vector<std::pair<const char*, std::string>>& members) {
    CLexArchiveWriter writer;
    for (const auto& [member, bytes] : members)
      ASSERT_EQ(writer.AddMember(member, bytes.data(), static_cast<uint32_t>(bytes.size())),
                kLexWriteOk);
    ASSERT_EQ(writer.WriteTo(area, name), kLexWriteOk);
  }

  static std::string ReadAll(CNamedFile* file) {
    std::string bytes(static_cast<size_t>(file->GetSize()), '\0');
    if (!bytes.empty())
      file->Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return bytes;
  }
};

std::string Text(const CPoolString& text) {
  return text.GetText();
}

}  // namespace

TEST_F(FileSystemTest, TwoStartUpsGiveTheAreaTable) {
  CPoolString data = "\\Program Files\\Kv\\DATA";
  SetSwitchQFolder(data);
  SetSharedFolder("\\Shared Stuff");
  struct Case {
    FileArea area;
    const char* folder;
  };
  for (auto [area, folder] :
       {Case{kAreaData, "\\Program Files\\Kv\\DATA\\"},
        Case{kAreaDataFile, "\\Program Files\\Kv\\DATA\\"}, Case{kAreaSwitchD, ""},
        Case{kAreaAsGiven, ""}, Case{kAreaProgram, "\\Program Files\\Kv\\"},
        Case{kAreaDataPlain, "\\Program Files\\Kv\\DATA"},
        Case{kAreaSwitchQ, "\\PROGRAM FILES\\KV\\DATA\\"}, Case{kAreaShared, "\\SHARED STUFF\\"}})
    EXPECT_EQ(Text(GetAreaFolder(area)), folder) << area;
  EXPECT_EQ(Text(GetBaseFolder()), kDataFolder);
  EXPECT_EQ(Text(GetDataFolder()), kDataFolder);
  EXPECT_EQ(Text(GetSwitchQFolder()), "\\PROGRAM FILES\\KV\\DATA\\");
  EXPECT_EQ(Text(GetSharedFolder()), "\\SHARED STUFF\\");
  EXPECT_EQ(Text(GetSwitchDFolder()), "");

  SetDataFolder("\\Elsewhere");
  SetSwitchDFolder("\\Markup\\");
  EXPECT_EQ(Text(GetDataFolder()), "\\Elsewhere\\");
  EXPECT_EQ(Text(GetSwitchDFolder()), "\\Markup\\");
  EXPECT_NE(GetOpenFileList(), nullptr);
}

TEST_F(FileSystemTest, ResolvePathCompletesOnlyBareNames) {
  struct Case {
    FileArea area;
    const char* name;
    const char* path;
  };
  for (auto [area, name, path] :
       {Case{kAreaData, "rules.rul", "\\Program Files\\Kv\\DATA\\rules.rul"},
        Case{kAreaData, "sub\\rules.rul", "sub\\rules.rul"},
        Case{kAreaData, "c:rules.rul", "c:rules.rul"},
        Case{kAreaData, "rules.rul\\", "rules.rul\\"},
        Case{kAreaDataFile, "x", "\\Program Files\\Kv\\DATA\\x"}, Case{kAreaSwitchD, "x", "x"},
        Case{kAreaAsGiven, "x", "x"}, Case{kAreaProgram, "MT.CFG", "\\Program Files\\Kv\\MT.CFG"},
        Case{kAreaDataPlain, "tmp1", "\\Program Files\\Kv\\DATAtmp1"}, Case{8, "x", "x"},
        Case{0xFFFFFFFFu, "x", "x"}}) {
    CPoolString resolved = name;
    FileResolvePath(area, resolved);
    EXPECT_EQ(Text(resolved), path) << area << " " << name;
  }
}

TEST_F(FileSystemTest, ArchiveMembersOpenByBareName) {
  WriteArchive(kAreaData, "engspa.lex", {{"rules.txt", "archived rules"}, {"opts.bop", "o"}});
  ASSERT_EQ(OpenLexArchive("engspa.lex"), 1);
  ASSERT_EQ(GetArchiveCount(), 1u);

  CNamedFile* file = FileOpenRead(kAreaData, "rules.txt");
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(file->IsDiskFile());
  EXPECT_EQ(ReadAll(file), "archived rules");
  EXPECT_EQ(file->GetStatus(), kFileOk);
  DeleteObject(file);

  // Existence in archives: upper-case names, area 0 only.
  struct Case {
    FileArea area;
    const char* name;
    int32_t exists;
  };
  for (auto [area, name, exists] :
       {Case{kAreaData, "RULES.TXT", 1}, Case{kAreaDataFile, "RULES.TXT", 0},
        Case{kAreaData, "rules.txt", 0}, Case{kAreaDataFile, "rules.txt", 0},
        Case{kAreaData, "engspa.lex", 1}, Case{kAreaData, "ENGSPA.LEX", 1},
        Case{kAreaData, "MISSING", 0}, Case{kAreaAsGiven, "", 0},
        Case{kAreaData, "../DATA/engspa.lex", 0}})
    EXPECT_EQ(FileExists(area, name), exists) << area << " " << name;

  // Archives are not searched for sizes, and members are never disk files
  // of the open-file list.
  EXPECT_EQ(FileGetSize(kAreaData, "rules.txt"), -1);
  EXPECT_EQ(GetOpenFileList()->Count(), 1);
}

TEST_F(FileSystemTest, DiskFileWinsOverArchiveMember) {
  WriteArchive(kAreaData, "engspa.lex", {{"both.txt", "from archive"}});
  ASSERT_EQ(OpenLexArchive("engspa.lex"), 1);
  Put(std::string(kDataPosix) + "both.txt", "from disk");
  CNamedFile* file = FileOpenRead(kAreaData, "both.txt");
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(file->IsDiskFile());
  EXPECT_EQ(ReadAll(file), "from disk");
  EXPECT_EQ(GetOpenFileList()->GetNext(), file);
  DeleteObject(file);
  EXPECT_EQ(GetOpenFileList()->Count(), 1);
}

TEST_F(FileSystemTest, ReadFindsMembersOnlyInArchivesOfTheSameFolder) {
  std::filesystem::create_directories(m_root / "Shared");
  WriteArchive(kAreaAsGiven, "\\Shared\\extra.lex", {{"extra.txt", "extra"}});
  ASSERT_EQ(OpenLexArchive("\\Shared\\extra.lex"), 1);

  EXPECT_EQ(FileOpenRead(kAreaData, "extra.txt"), nullptr);
  // The folder is compared without regard to case.
  CNamedFile* file = FileOpenRead(kAreaAsGiven, "\\SHARED\\Extra.txt");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(ReadAll(file), "extra");
  DeleteObject(file);

  // Opening for update looks in every archive; the member cannot be written.
  file = FileOpenUpdate(kAreaData, "extra.txt");
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(file->IsDiskFile());
  file->Write("x", 1);
  EXPECT_EQ(file->GetStatus(), kFileWriteFailed);
  DeleteObject(file);

  EXPECT_EQ(FileOpenReadWrite(kAreaData, "extra.txt"), nullptr);
  EXPECT_EQ(FileOpenUpdate(kAreaData, "none.txt"), nullptr);
}

TEST_F(FileSystemTest, OpeningBeyondTheHandleLimitRecyclesTheOldestFile) {
  Put(std::string(kDataPosix) + "one", "1111122222");
  Put(std::string(kDataPosix) + "two", "abcdefghij");
  Put(std::string(kDataPosix) + "three", "xyz");
  SetOpenHandleLimit(2);

  CNamedFile* one = FileOpenRead(kAreaData, "one");
  CNamedFile* two = FileOpenRead(kAreaData, "two");
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  char buffer[8] = {};
  one->Read(buffer, 5);
  two->Read(buffer, 3);

  CNamedFile* three = FileOpenRead(kAreaData, "three");
  ASSERT_NE(three, nullptr);
  EXPECT_TRUE(one->IsClosed());
  EXPECT_FALSE(two->IsClosed());
  EXPECT_EQ(GetOpenFileHandleCount(), 2u);
  // Front to back: the newest file, then the recycled one, then the rest.
  CListNode* head = GetOpenFileList();
  EXPECT_EQ(head->Next(1), three);
  EXPECT_EQ(head->Next(2), one);
  EXPECT_EQ(head->Next(3), two);

  // The recycled file continues where it was, taking the handle of the
  // file now open longest (two).
  std::fill(std::begin(buffer), std::end(buffer), 0);
  one->Read(buffer, 5);
  EXPECT_EQ(one->GetStatus(), kFileOk);
  EXPECT_EQ(std::string(buffer, 5), "22222");
  EXPECT_TRUE(two->IsClosed());
  EXPECT_EQ(head->Next(1), two);
  EXPECT_EQ(one->Tell(), 10);

  two->Read(buffer, 3);
  EXPECT_EQ(std::string(buffer, 3), "def");
  EXPECT_LE(GetOpenFileHandleCount(), 2u);

  FileCloseAllHandles();
  EXPECT_EQ(GetOpenFileHandleCount(), 0u);
  EXPECT_TRUE(one->IsClosed() && two->IsClosed() && three->IsClosed());
  three->Read(buffer, 3);
  EXPECT_EQ(std::string(buffer, 3), "xyz");

  DeleteObject(one);
  DeleteObject(two);
  DeleteObject(three);
  EXPECT_EQ(head->Count(), 1);
}

TEST_F(FileSystemTest, SizeDeleteMoveAndFolderQueries) {
  Put(std::string(kDataPosix) + "sized.bin", std::string(1234, 'z'));
  EXPECT_EQ(FileGetSize(kAreaData, "SIZED.BIN"), 1234);
  EXPECT_EQ(FileGetSize(kAreaData, "missing"), -1);
  EXPECT_EQ(FileGetSize(kAreaAsGiven, ""), -1);

  EXPECT_EQ(FileMove(kAreaData, "sized.bin", "moved.bin"), 1);
  EXPECT_TRUE(Exists(std::string(kDataPosix) + "moved.bin"));
  EXPECT_EQ(FileMove(kAreaData, "sized.bin", "again.bin"), 0);
  EXPECT_EQ(FileMove(kAreaAsGiven, "", "x"), 0);

  EXPECT_EQ(FileDelete(kAreaData, "moved.bin"), 1);
  EXPECT_FALSE(Exists(std::string(kDataPosix) + "moved.bin"));
  EXPECT_EQ(FileDelete(kAreaData, "moved.bin"), 0);
  EXPECT_EQ(FileDelete(kAreaAsGiven, ""), 0);

  Put(std::string(kDataPosix) + "plain", "p");
  EXPECT_EQ(FileIsFolder(kAreaProgram, "DATA"), 1);
  EXPECT_EQ(FileIsFolder(kAreaData, "plain"), 0);
  EXPECT_EQ(FileIsFolder(kAreaData, "nothing"), 0);
  EXPECT_EQ(DiskFileAccess(CPoolString(kDataFolder) + "plain", 2), 0);
  EXPECT_EQ(DiskFileAccess("\\Program Files\\Kv\\DATA", 0), 0);
  EXPECT_EQ(DiskFileAccess("\\Program Files\\Kv\\DATA", 2), -1);
}

TEST_F(FileSystemTest, EmptyNameNamesNoFileInAnyArea) {
  Put(std::string(kDataPosix) + "x", "x");
  for (FileArea area : {kAreaData, kAreaDataFile, kAreaAsGiven, kAreaProgram, kAreaDataPlain}) {
    EXPECT_EQ(FileExists(area, ""), 0) << area;
    EXPECT_EQ(FileIsFolder(area, ""), 0) << area;
    EXPECT_EQ(FileGetSize(area, ""), -1) << area;
    EXPECT_EQ(FileDelete(area, ""), 0) << area;
    EXPECT_EQ(FileMove(area, "", "moved"), 0) << area;
    EXPECT_EQ(FileMove(area, "x", ""), 0) << area;
  }
  EXPECT_EQ(Get(std::string(kDataPosix) + "x"), "x");
  EXPECT_EQ(FileIsFolder(kAreaProgram, "DATA"), 1);
}

TEST_F(FileSystemTest, OneDirectorySearchAtATime) {
  Put("Shared/b.lex", "");
  Put("Shared/A.LEX", "");
  Put("Shared/readme.txt", "");
  EXPECT_EQ(FileFindClose(), -1);

  CPoolString name;
  std::vector<std::string> found;
  for (FileFindFirst("\\shared\\*.lex", name); !name.IsEmpty(); FileFindNext(name))
    found.push_back(name.GetText());
  EXPECT_EQ(found, (std::vector<std::string>{"A.LEX", "b.lex"}));
  EXPECT_EQ(FileFindClose(), 1);
  EXPECT_EQ(FileFindClose(), -1);

  // A second search ends the first.
  FileFindFirst("\\shared\\*.lex", name);
  EXPECT_EQ(Text(name), "A.LEX");
  FileFindFirst("\\shared\\*.txt", name);
  EXPECT_EQ(Text(name), "readme.txt");
  FileFindNext(name);
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_EQ(FileFindClose(), 1);

  FileFindFirst("\\shared\\*.none", name);
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_EQ(FileFindClose(), -1);
}

TEST_F(FileSystemTest, CreateEmptiesAndOpenUpdateWrites) {
  Put(std::string(kDataPosix) + "out.txt", "old contents");
  CNamedFile* file = FileCreate(kAreaData, "out.txt", 0);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->GetSize(), 0);
  file->Write("new", 3);
  DeleteObject(file);
  EXPECT_EQ(Get(std::string(kDataPosix) + "out.txt"), "new");

  file = FileOpenUpdate(kAreaData, "out.txt");
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(file->IsDiskFile());
  EXPECT_FALSE(file->GetShare());
  file->Seek(1);
  file->Write("EW!", 3);
  DeleteObject(file);
  EXPECT_EQ(Get(std::string(kDataPosix) + "out.txt"), "nEW!");

  file = FileOpenUpdate(kAreaDataFile, "out.txt");
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(file->GetShare());
  DeleteObject(file);
  // A folder that does not exist cannot hold a new file.
  EXPECT_EQ(FileCreate(kAreaAsGiven, "\\nowhere\\x", 0), nullptr);
}

namespace {

void PrintToStandardError(const char* text) {
  std::fprintf(stderr, "%s\n", text);
}

}  // namespace

// A library never ends its host: the start reports and answers 0.
TEST(FileSystemStartDeathTest, NoMemoryForTheOpenFileListFailsTheStart) {
  // A fresh process, so that this is the first start-up.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        int answer = 7;
        if (GetOpenFileList() == nullptr) {
          SetMessageHandler(&PrintToStandardError);
          CPoolString folder = "\\Program Files\\Kv";
          CAllocationFailureScope refuse(0, -1);
          answer = FileSystemStart(folder);
        }
        std::exit(answer == 0 ? 5 : 6);
      },
      ::testing::ExitedWithCode(5), "Out of memory!!!");
}

using FileSystemExitDeathTest = FileSystemTest;

TEST_F(FileSystemExitDeathTest, ArchivesStillRegisteredAtExitCloseCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        WriteArchive(kAreaData, "engspa.lex", {{"a.txt", "a"}});
        if (OpenLexArchive("engspa.lex") == 1 && GetArchiveCount() == 1)
          std::exit(0);
        std::exit(5);
      },
      ::testing::ExitedWithCode(0), "");
}

namespace {

TEST_F(FileSystemTest, WithoutASharedFolderTheSharedAreaOpensNothing) {
  Put("orva.txt", "ES:1\r\n");
  ASSERT_EQ(Text(GetAreaFolder(kAreaShared)), "");
  EXPECT_EQ(FileOpenRead(kAreaShared, CPoolString("orva.txt")), nullptr);
  EXPECT_EQ(BufferedOpenRead(kAreaShared, CPoolString("orva.txt"), 't'), nullptr);
  // A complete name is still used as it is, and a shared folder is read.
  CNamedFile* whole = FileOpenRead(kAreaShared, CPoolString("\\orva.txt"));
  EXPECT_NE(whole, nullptr);
  DeleteObject(whole);
  SetSharedFolder(CPoolString("\\"));
  CNamedFile* shared = FileOpenRead(kAreaShared, CPoolString("orva.txt"));
  EXPECT_NE(shared, nullptr);
  DeleteObject(shared);
}

}  // namespace

// Unloading the library: what the engine left behind (an archive, a disk
// file still open) is closed and the open-file list freed; a new start
// works as the first did, and the file left over reads on where it was.
TEST_F(FileSystemTest, ReleaseClosesAndFreesEverythingAndStartsAfresh) {
  WriteArchive(kAreaData, "engspa.lex", {{"rules.txt", "archived rules"}});
  ASSERT_EQ(OpenLexArchive("engspa.lex"), 1);
  Put(std::string(kDataPosix) + "left", "abcdef");
  CNamedFile* left = FileOpenRead(kAreaData, "left");
  ASSERT_NE(left, nullptr);
  char buffer[4] = {};
  left->Read(buffer, 2);
  ASSERT_EQ(GetOpenFileHandleCount(), 2u) << "the archive's and this one";

  FileSystemRelease();
  EXPECT_EQ(GetOpenFileList(), nullptr);
  EXPECT_EQ(GetArchiveCount(), 0u);
  EXPECT_EQ(GetOpenFileHandleCount(), 0u);
  EXPECT_TRUE(left->IsClosed());
  EXPECT_STREQ(GetDataFolder().GetText(), "");
  FileSystemRelease();

  StartFileSystem();
  ASSERT_NE(GetOpenFileList(), nullptr);
  EXPECT_EQ(GetOpenFileList()->Count(), 1);
  ASSERT_EQ(OpenLexArchive("engspa.lex"), 1);
  CNamedFile* member = FileOpenRead(kAreaData, "rules.txt");
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(ReadAll(member), "archived rules");
  DeleteObject(member);
  left->Read(buffer, 2);
  EXPECT_EQ(left->GetStatus(), kFileOk);
  EXPECT_EQ(std::string(buffer, 2), "cd");
  DeleteObject(left);
  EXPECT_EQ(GetOpenFileHandleCount(), 1u) << "the archive's";
}
