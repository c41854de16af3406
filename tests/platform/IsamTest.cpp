#include "platform/Isam.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/FileSystemRoot.h"
#include "tests/platform/CrashHelper.h"

namespace fs = std::filesystem;

namespace {

constexpr DWORD kKeyLength = 40;

std::vector<BYTE> Key(const std::string& text) {
  std::vector<BYTE> key(kKeyLength, ' ');
  std::memcpy(key.data(), text.data(), std::min<size_t>(text.size(), kKeyLength));
  return key;
}

std::string KeyText(const BYTE* key) {
  std::string text(reinterpret_cast<const char*>(key), kKeyLength);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::vector<BYTE> Resource(uint32_t type, const std::string& name, const std::string& value) {
  std::vector<BYTE> bytes = {
      BYTE(type), BYTE(type >> 8), BYTE(type >> 16), BYTE(type >> 24), 0, 0, 0, 0};
  bytes.insert(bytes.end(), name.begin(), name.end());
  bytes.push_back(0);
  bytes.insert(bytes.end(), value.begin(), value.end());
  bytes.push_back(0);
  bytes.push_back(0);  // one byte past the value, ignored
  return bytes;
}

// Numbers of one record file (data, index, superfile or -1).
struct Files {
  int32_t data = -1, index = -1, super = -1;
};

class IsamTest : public ::testing::Test {
protected:
  void SetUp() override {
    IsamStartInstance(30, 1000, 4);
    std::string pattern = (fs::temp_directory_path() / "kisamXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    SetFileSystemRoot(m_root.c_str());
    fs::create_directories(m_root / "data");
  }
  void TearDown() override {
    IsamSetStepFailure(-1, ISAM_OK);
    for (int32_t n : m_open)
      IsamCloseFile(n);
    SetFileSystemRoot(nullptr);
    fs::permissions(m_root, fs::perms::owner_all);
    fs::remove_all(m_root);
  }

  int32_t Number() {
    int32_t n = IsamFreeFileNumber();
    EXPECT_GE(n, 0);
    return n;
  }
  void Close(int32_t& n) {
    if (n < 0)
      return;
    EXPECT_EQ(IsamCloseFile(n), ISAM_OK);
    std::erase(m_open, n);
    n = -1;
  }
  void Close(Files& f) {
    Close(f.index);
    Close(f.data);
    Close(f.super);
  }
  int32_t Track(int32_t n) {
    m_open.push_back(n);
    return n;
  }

  // A data file and its index (standing alone or members), not committed.
  Files CreatePair(const char* data, const char* index) {
    Files f;
    f.data = Track(Number());
    EXPECT_EQ(IsamCreateDataFile(f.data, data), ISAM_OK);
    f.index = Track(Number());
    EXPECT_EQ(IsamCreateIndexFile(f.index, f.data, index, kKeyLength, 0), ISAM_OK);
    return f;
  }
  // A standalone record file with one resource, committed.
  Files CreateAlone(const char* data, const char* index) {
    Files f = CreatePair(data, index);
    auto res = Resource(66000, "version", "V1");
    EXPECT_EQ(IsamAddResource(f.data, res.data(), DWORD(res.size())), ISAM_OK);
    EXPECT_EQ(IsamCommitTransaction(f.data), ISAM_OK);
    return f;
  }
  // A data file and its index (standing alone or members), opened.
  Files OpenPair(const char* data, const char* index, DWORD mode) {
    Files f;
    f.data = Track(Number());
    EXPECT_EQ(IsamOpenDataFile(f.data, data, mode), ISAM_OK);
    f.index = Track(Number());
    EXPECT_EQ(IsamOpenIndexFile(f.index, f.data, index), ISAM_OK);
    return f;
  }

  void Write(const Files& f, const std::string& key, const std::string& bytes,
             DWORD* position = nullptr) {
    auto k = Key(key);
    DWORD pos = 0;
    ASSERT_EQ(IsamWriteRecord(f.data, f.index, k.data(), bytes.data(), DWORD(bytes.size()), &pos),
              ISAM_OK);
    EXPECT_NE(pos, 0u);
    if (position != nullptr)
      *position = pos;
  }
  std::string Read(const Files& f, DWORD position) {
    DWORD length = 0;
    if (IsamRecordLength(f.data, position, &length) != ISAM_OK)
      return "<none>";
    std::string bytes(length, '\0');
    EXPECT_EQ(IsamReadRecord(f.data, position, bytes.data(), length), ISAM_OK);
    return bytes;
  }
  // The record of a key, or "<none>".
  std::string ReadKey(const Files& f, const std::string& key) {
    auto k = Key(key);
    DWORD pos = IsamFindKey(f.index, ISAM_EQUAL, k.data(), nullptr);
    return pos == 0 ? "<none>" : Read(f, pos);
  }

  fs::path m_root;
  std::vector<int32_t> m_open;
};

TEST_F(IsamTest, PositioningFollowsByteOrderOfKeys) {
  Files f = CreateAlone("\\data\\T.CDD", "\\data\\T.CDI");
  for (const char* key : {"DOG", "CAT", "ZEBRA", "APPLE", "\xC9LAN"})
    Write(f, key, std::string("record of ") + key);

  struct Case {
    IsamSeek how;
    const char* target;
    const char* found;
  };
  for (auto [how, target, found] : {Case{ISAM_EQUAL, "CAT", "CAT"},
                                    {ISAM_EQUAL, "CA", ""},
                                    {ISAM_AT_OR_AFTER, "CA", "CAT"},
                                    {ISAM_AT_OR_AFTER, "ZZ", "\xC9LAN"},
                                    {ISAM_AT_OR_AFTER, "\xFF", ""},
                                    {ISAM_AT_OR_BEFORE, "DZ", "DOG"},
                                    {ISAM_AT_OR_BEFORE, "A", ""},
                                    {ISAM_AFTER, "DOG", "ZEBRA"},
                                    {ISAM_AFTER, "ZEBRA", "\xC9LAN"},
                                    {ISAM_BEFORE, "CAT", "APPLE"},
                                    {ISAM_BEFORE, "APPLE", ""},
                                    {ISAM_FIRST, "", "APPLE"},
                                    {ISAM_LAST, "", "\xC9LAN"}}) {
    auto k = Key(target);
    BYTE out[kKeyLength] = {};
    IsamClearError();
    DWORD pos = IsamFindKey(f.index, how, k.data(), out);
    EXPECT_EQ(IsamLastError(), ISAM_OK);
    if (*found == 0) {
      EXPECT_EQ(pos, 0u) << how << target;
    } else {
      ASSERT_NE(pos, 0u) << how << target;
      EXPECT_EQ(KeyText(out), found) << how << target;
      EXPECT_EQ(Read(f, pos), std::string("record of ") + found);
    }
  }
  DWORD count = 0;
  ASSERT_EQ(IsamKeyCount(f.index, &count), ISAM_OK);
  EXPECT_EQ(count, 5u);
  BYTE out[kKeyLength];
  ASSERT_EQ(IsamKeyAt(f.index, 2, out, nullptr), ISAM_OK);
  EXPECT_EQ(KeyText(out), "DOG");
  EXPECT_EQ(IsamKeyAt(f.index, 5, out, nullptr), ISAM_NO_KEY);
}

TEST_F(IsamTest, WriteReplacesTheRecordOfAKeyAtANewPosition) {
  Files f = CreateAlone("\\data\\T.CDD", "\\data\\T.CDI");
  DWORD first = 0, second = 0;
  Write(f, "KEY", "old", &first);
  Write(f, "KEY", "the new record", &second);
  EXPECT_NE(first, second);
  EXPECT_EQ(Read(f, first), "<none>");
  EXPECT_EQ(ReadKey(f, "KEY"), "the new record");
  DWORD count = 0;
  ASSERT_EQ(IsamKeyCount(f.index, &count), ISAM_OK);
  EXPECT_EQ(count, 1u);

  char small[4];
  EXPECT_EQ(IsamReadRecord(f.data, second, small, sizeof small), ISAM_BUFFER_TOO_SMALL);

  auto k = Key("KEY");
  auto other = Key("OTHER");
  EXPECT_EQ(IsamDeleteRecord(f.data, f.index, other.data(), second), ISAM_NO_KEY);
  EXPECT_EQ(IsamDeleteRecord(f.data, f.index, k.data(), second), ISAM_OK);
  EXPECT_EQ(IsamDeleteRecord(f.data, f.index, k.data(), second), ISAM_NO_RECORD);
  EXPECT_EQ(ReadKey(f, "KEY"), "<none>");
}

TEST_F(IsamTest, ReopensReadOnlyWithItsResources) {
  Files f = CreateAlone("\\data\\T.CDD", "\\data\\T.CDI");
  Write(f, "A", "alpha");
  auto update = Resource(66000, "version", "V2");
  EXPECT_EQ(IsamUpdateResource(f.data, update.data(), DWORD(update.size())), ISAM_OK);
  auto absent = Resource(66009, "none", "x");
  EXPECT_EQ(IsamUpdateResource(f.data, absent.data(), DWORD(absent.size())), ISAM_NO_RESOURCE);
  auto again = Resource(66000, "version", "V3");
  EXPECT_EQ(IsamAddResource(f.data, again.data(), DWORD(again.size())), ISAM_RESOURCE_EXISTS);
  Close(f);

  // Names are found without regard to case.
  Files r = OpenPair("\\DATA\\t.cdd", "\\data\\t.cdi", ISAM_READ_ONLY_MODE);
  EXPECT_EQ(ReadKey(r, "A"), "alpha");
  const BYTE request[] = {0xD0, 0x01, 0x01, 0x00, 0, 0, 0, 0, 'v', 'e', 'r', 's', 'i', 'o', 'n', 0};
  BYTE result[64];
  DWORD length = 0;
  ASSERT_EQ(IsamGetResource(r.data, request, sizeof request, result, sizeof result, &length),
            ISAM_OK);
  const BYTE expected[] = {0xD0, 0x01, 0x01, 0x00, 0,   0, 0,   0,   'v', 'e',
                           'r',  's',  'i',  'o',  'n', 0, 'V', '2', 0};
  ASSERT_EQ(length, sizeof expected);
  EXPECT_EQ(std::memcmp(result, expected, sizeof expected), 0);
  EXPECT_EQ(IsamGetResource(r.data, request, sizeof request, result, 10, &length),
            ISAM_BUFFER_TOO_SMALL);
  const BYTE missing[] = {0xD1, 0x01, 0x01, 0x00, 0, 0, 0, 0, 'x', 0};
  EXPECT_EQ(IsamGetResource(r.data, missing, sizeof missing, result, sizeof result, &length),
            ISAM_NO_RESOURCE);
  const BYTE unterminated[] = {0xD0, 0x01, 0x01, 0x00, 0, 0, 0, 0, 'v'};
  EXPECT_EQ(
      IsamGetResource(r.data, unterminated, sizeof unterminated, result, sizeof result, &length),
      ISAM_BAD_RESOURCE);

  auto k = Key("B");
  EXPECT_EQ(IsamWriteRecord(r.data, r.index, k.data(), "b", 1, nullptr), ISAM_READ_ONLY);
  Close(r);

  // A file without write permission opens read-only only.
  fs::permissions(m_root / "data" / "T.CDD", fs::perms::owner_read);
  int32_t n = Number();
  EXPECT_EQ(IsamOpenDataFile(n, "\\data\\T.CDD", ISAM_READ_WRITE), ISAM_ACCESS_DENIED);
  EXPECT_EQ(IsamOpenDataFile(Track(n), "\\data\\T.CDD", ISAM_READ_ONLY_MODE), ISAM_OK);
}

// Reads under a hold share one read transaction; a change, through the
// same connection or another one to the file, must still go through at
// once and be seen by the reads after it.
TEST_F(IsamTest, HeldReadsGiveWayToChanges) {
  Files f = CreateAlone("\\data\\H.CDD", "\\data\\H.CDI");
  Write(f, "A", "alpha");
  Close(f);
  Files w = OpenPair("\\data\\H.CDD", "\\data\\H.CDI", ISAM_READ_WRITE);
  Files r = OpenPair("\\data\\H.CDD", "\\data\\H.CDI", ISAM_READ_ONLY_MODE);

  IsamHoldReads(true);
  IsamHoldReads(true);  // holds nest
  EXPECT_EQ(ReadKey(r, "A"), "alpha");
  EXPECT_EQ(ReadKey(w, "A"), "alpha");
  Write(w, "B", "beta");
  EXPECT_EQ(ReadKey(r, "B"), "beta");
  EXPECT_EQ(ReadKey(w, "B"), "beta");
  ASSERT_EQ(IsamBeginTransaction(w.data), ISAM_OK);
  Write(w, "C", "gamma");
  EXPECT_EQ(ReadKey(w, "C"), "gamma");
  EXPECT_EQ(IsamCommitTransaction(w.data), ISAM_OK);
  EXPECT_EQ(ReadKey(r, "C"), "gamma");
  IsamHoldReads(false);
  EXPECT_EQ(ReadKey(r, "A"), "alpha");
  IsamHoldReads(false);

  // With the hold over, a reader holds nothing between its reads.
  Write(w, "D", "delta");
  EXPECT_EQ(ReadKey(r, "D"), "delta");
  Close(r);
  Close(w);
}

TEST_F(IsamTest, OpeningFailuresTellTheirCause) {
  int32_t n = Number();
  EXPECT_EQ(IsamOpenDataFile(n, "\\data\\MISSING.CDD", ISAM_READ_WRITE), ISAM_NO_FILE);
  EXPECT_EQ(IsamOpenDataFile(n, "\\nofolder\\X.CDD", ISAM_READ_WRITE), ISAM_NO_FILE);
  EXPECT_EQ(IsamOpenSuperfile(n, "\\data\\MISSING.CDS", ISAM_READ_WRITE), ISAM_NO_FILE);
  {
    std::FILE* junk = std::fopen((m_root / "data" / "JUNK.CDD").c_str(), "wb");
    std::fputs("not a store", junk);
    std::fclose(junk);
  }
  EXPECT_EQ(IsamOpenDataFile(n, "\\data\\JUNK.CDD", ISAM_READ_WRITE), ISAM_BAD_FILE);

  Files f = CreateAlone("\\data\\T.CDD", "\\data\\T.CDI");
  int32_t m = Track(Number());
  EXPECT_EQ(IsamOpenSuperfile(m, "\\data\\T.CDD", ISAM_READ_WRITE), ISAM_WRONG_KIND);
  EXPECT_EQ(IsamOpenIndexFile(m, f.data, "\\data\\OTHER.CDI"), ISAM_NO_FILE);
  EXPECT_EQ(IsamOpenDataFile(f.data, "\\data\\T.CDD", ISAM_READ_WRITE), ISAM_NUMBER_IN_USE);
  int32_t c = Number();
  EXPECT_EQ(IsamCreateDataFile(c, "\\data\\T.CDD"), ISAM_FILE_EXISTS);
  EXPECT_EQ(IsamCreateDataFile(c, "\\nofolder\\X.CDD"), ISAM_CANNOT_CREATE);
}

TEST_F(IsamTest, CreationThatIsNotCommittedLeavesNothing) {
  int32_t d = Number();
  ASSERT_EQ(IsamCreateDataFile(d, "\\data\\NEW.CDD"), ISAM_OK);
  int32_t i = Number();
  ASSERT_EQ(IsamCreateIndexFile(i, d, "NEW.CDI", kKeyLength, 12), ISAM_OK);
  IsamCloseFile(d);
  IsamCloseFile(i);
  EXPECT_FALSE(fs::exists(m_root / "data" / "NEW.CDD"));

  // A crash inside the creation leaves a file that counts as absent and can
  // be created again.
  bool killed = RunAndKill(
      [](const std::function<void()>& ready) {
        int32_t n = IsamFreeFileNumber();
        IsamCreateDataFile(n, "\\data\\NEW.CDD");
        int32_t x = IsamFreeFileNumber();
        IsamCreateIndexFile(x, n, "NEW.CDI", kKeyLength, 0);
        ready();
        pause();
      },
      1000);
  EXPECT_TRUE(killed);
  int32_t n = Number();
  EXPECT_EQ(IsamOpenDataFile(n, "\\data\\NEW.CDD", ISAM_READ_WRITE), ISAM_NO_FILE);
  Files f = CreateAlone("\\data\\NEW.CDD", "\\data\\NEW.CDI");
  Write(f, "K", "v");
  Close(f);
  Files r = OpenPair("\\data\\NEW.CDD", "\\data\\NEW.CDI", ISAM_READ_WRITE);
  EXPECT_EQ(ReadKey(r, "K"), "v");
}

TEST_F(IsamTest, SuperfileStaysOpenWhileAMemberIs) {
  int32_t super = Track(Number());
  ASSERT_EQ(IsamCreateSuperfile(super, "\\data\\S.CDS"), ISAM_OK);
  Files a = CreatePair("\\data\\S.CDS!S.CDD", "\\data\\S.CDS!S.CDI");
  ASSERT_EQ(IsamCommitTransaction(super), ISAM_OK);
  Write(a, "A", "in S.CDD");

  // A second member, created in a transaction of the open superfile.
  Files b = CreatePair("\\data\\S.CDS!S.CID", "S.CII");
  ASSERT_EQ(IsamCommitTransaction(b.data), ISAM_OK);
  Write(b, "A", "in S.CID");
  int32_t dup = Number();
  EXPECT_EQ(IsamCreateDataFile(dup, "\\data\\S.CDS!S.CID"), ISAM_FILE_EXISTS);

  Close(super);
  EXPECT_EQ(ReadKey(a, "A"), "in S.CDD");
  EXPECT_EQ(ReadKey(b, "A"), "in S.CID");
  Close(a);
  Close(b);

  super = Track(Number());
  ASSERT_EQ(IsamOpenSuperfile(super, "\\data\\s.cds", ISAM_READ_ONLY_MODE), ISAM_OK);
  Files r = OpenPair("\\data\\S.CDS!S.CID", "\\data\\S.CDS!S.CII", ISAM_READ_ONLY_MODE);
  EXPECT_EQ(ReadKey(r, "A"), "in S.CID");
  int32_t n = Number();
  EXPECT_EQ(IsamOpenDataFile(n, "\\data\\S.CDS!S.CDD", ISAM_READ_WRITE), ISAM_ACCESS_DENIED);
  EXPECT_EQ(IsamOpenDataFile(n, "\\data\\S.CDS!NONE", ISAM_READ_ONLY_MODE), ISAM_NO_FILE);
  EXPECT_EQ(IsamOpenDataFile(n, "\\data\\OTHER.CDS!S.CDD", ISAM_READ_ONLY_MODE), ISAM_NOT_OPEN);
}

TEST_F(IsamTest, LocksKeepOtherFileNumbersOut) {
  Files a = CreateAlone("\\data\\T.CDD", "\\data\\T.CDI");
  DWORD pos = 0;
  Write(a, "K", "one", &pos);
  Files b = OpenPair("\\data\\T.CDD", "\\data\\T.CDI", ISAM_READ_WRITE);

  EXPECT_EQ(IsamLock(a.data, ISAM_LOCK, pos), ISAM_OK);
  EXPECT_EQ(IsamLock(b.data, ISAM_LOCK, pos), ISAM_LOCKED);
  auto k = Key("K");
  EXPECT_EQ(IsamWriteRecord(b.data, b.index, k.data(), "two", 3, nullptr), ISAM_LOCKED);
  EXPECT_EQ(IsamDeleteRecord(b.data, b.index, k.data(), pos), ISAM_LOCKED);
  EXPECT_EQ(IsamLock(b.data, ISAM_UNLOCK, pos), ISAM_NOT_LOCKED);
  EXPECT_EQ(ReadKey(b, "K"), "one");
  EXPECT_EQ(IsamLock(a.data, ISAM_UNLOCK_ALL, 0), ISAM_OK);
  EXPECT_EQ(IsamWriteRecord(b.data, b.index, k.data(), "two", 3, nullptr), ISAM_OK);
  EXPECT_EQ(IsamLock(a.data, ISAM_LOCK, 12345), ISAM_NO_RECORD);
}

TEST_F(IsamTest, AbortedTransactionUndoesItsWrites) {
  Files f = CreateAlone("\\data\\T.CDD", "\\data\\T.CDI");
  Write(f, "K", "before");
  ASSERT_EQ(IsamBeginTransaction(f.index), ISAM_OK);
  EXPECT_EQ(IsamBeginTransaction(f.data), ISAM_IN_TRANSACTION);
  Write(f, "K", "inside");
  Write(f, "L", "inside");
  EXPECT_EQ(ReadKey(f, "K"), "inside");
  ASSERT_EQ(IsamAbortTransaction(f.data), ISAM_OK);
  EXPECT_EQ(ReadKey(f, "K"), "before");
  EXPECT_EQ(ReadKey(f, "L"), "<none>");
}

TEST_F(IsamTest, FailureHalfWayThroughAWriteLeavesTheOldRecord) {
  Files f = CreateAlone("\\data\\T.CDD", "\\data\\T.CDI");
  Write(f, "K", "old");
  auto k = Key("K");
  // Steps of a write: look up the key, delete the old record, insert the new.
  IsamSetStepFailure(2, ISAM_WRITE_FAILED);
  EXPECT_EQ(IsamWriteRecord(f.data, f.index, k.data(), "new", 3, nullptr), ISAM_WRITE_FAILED);
  EXPECT_EQ(ReadKey(f, "K"), "old");

  // Inside a transaction only the failed write is undone.
  ASSERT_EQ(IsamBeginTransaction(f.data), ISAM_OK);
  Write(f, "L", "kept");
  IsamSetStepFailure(2, ISAM_WRITE_FAILED);
  EXPECT_EQ(IsamWriteRecord(f.data, f.index, k.data(), "new", 3, nullptr), ISAM_WRITE_FAILED);
  ASSERT_EQ(IsamCommitTransaction(f.data), ISAM_OK);
  EXPECT_EQ(ReadKey(f, "K"), "old");
  EXPECT_EQ(ReadKey(f, "L"), "kept");
  IsamSetStepFailure(-1, ISAM_OK);
}

// The child replaces one record in a loop, alternating between two records
// of different lengths, and is killed at a random moment: afterwards the
// key has one of the two records, whole.
TEST_F(IsamTest, KilledWriterLeavesTheOldRecordOrTheNewOne) {
  Files f = CreateAlone("\\data\\T.CDD", "\\data\\T.CDI");
  const std::string small(300, 'a');
  const std::string large(70000, 'b');
  Write(f, "KEY", small);
  Close(f);

  std::mt19937 random(12345);
  int killedWhileWriting = 0;
  for (int round = 0; round < 12; ++round) {
    long delay = std::uniform_int_distribution<long>(0, 30000)(random);
    bool killed = RunAndKill(
        [&](const std::function<void()>& ready) {
          int32_t d = IsamFreeFileNumber();
          if (IsamOpenDataFile(d, "\\data\\T.CDD", ISAM_READ_WRITE) != ISAM_OK)
            _exit(2);
          int32_t i = IsamFreeFileNumber();
          if (IsamOpenIndexFile(i, d, "T.CDI") != ISAM_OK)
            _exit(3);
          auto k = Key("KEY");
          for (int n = 0;; ++n) {
            const std::string& bytes = n % 2 ? small : large;
            if (IsamWriteRecord(d, i, k.data(), bytes.data(), DWORD(bytes.size()), nullptr) !=
                ISAM_OK)
              _exit(4);
            ready();
          }
        },
        delay);
    ASSERT_TRUE(killed) << round;
    ++killedWhileWriting;
    Files r = OpenPair("\\data\\T.CDD", "\\data\\T.CDI", ISAM_READ_WRITE);
    std::string found = ReadKey(r, "KEY");
    EXPECT_TRUE(found == small || found == large)
        << "round " << round << ": " << found.size() << " bytes";
    DWORD count = 0;
    EXPECT_EQ(IsamKeyCount(r.index, &count), ISAM_OK);
    EXPECT_EQ(count, 1u);
    Close(r);
  }
  EXPECT_EQ(killedWhileWriting, 12);
}

}  // namespace
