#include "engine/lexicon/RecordFile.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "platform/FileSystemRoot.h"
#include "platform/Isam.h"
#include "tests/platform/CrashHelper.h"

namespace fs = std::filesystem;

namespace {

// A record of the form {16-bit length, characters}.
class CTextRecord : public CRecordBuffer {
public:
  uint8_t* GetData() override { return m_data; }
  uint32_t GetLength() override { return m_length; }
  void Clear() override { text.clear(); }
  CPoolString GetKey() override { return key; }
  void SetKey(const CPoolString& k) override { key = k; }
  void Read() override {
    const uint32_t stored = GetStoredLength();
    if (stored < 2) {
      SetError(kRecordMalformed);
      return;
    }
    uint32_t n = m_data[0] | m_data[1] << 8;
    if (2 + n > stored) {
      SetError(kRecordMalformed);
      return;
    }
    text.assign(reinterpret_cast<const char*>(m_data) + 2, n);
  }
  void Write() override {
    if (refuseWrite) {
      SetError(kRecordTooLong);
      return;
    }
    uint8_t* bytes = Reserve(static_cast<uint32_t>(2 + text.size()));
    if (bytes == nullptr)
      return;
    bytes[0] = static_cast<uint8_t>(text.size());
    bytes[1] = static_cast<uint8_t>(text.size() >> 8);
    std::memcpy(bytes + 2, text.data(), text.size());
    m_length = static_cast<uint32_t>(2 + text.size());
  }
  // Raw bytes to store as they are.
  void WriteRaw(const std::string& bytes) {
    std::memcpy(Reserve(static_cast<uint32_t>(bytes.size())), bytes.data(), bytes.size());
    m_length = static_cast<uint32_t>(bytes.size());
  }

  CPoolString key;
  std::string text;
  bool refuseWrite = false;

private:
  uint32_t m_length = 0;
};

// The record whose Write stores prepared bytes.
class CRawRecord : public CTextRecord {
public:
  void Write() override { WriteRaw(raw); }
  std::string raw;
};

CHeaderFieldList DictionaryFields(const char* version, const char* journal, const char* abbr,
                                  const char* desc) {
  CHeaderFieldList list;
  list.Append(CHeaderField(kHeaderVersion, "version", version, 1));
  list.Append(CHeaderField(kHeaderJournal, "journal", journal, 0));
  list.Append(CHeaderField(kHeaderAbbr, "abbr", abbr, 0));
  list.Append(CHeaderField(kHeaderDesc, "desc", desc, 0));
  return list;
}

class RecordFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "krecXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    SetFileSystemRoot(m_root.c_str());
    fs::create_directories(m_root / "Data");
  }
  void TearDown() override {
    IsamSetStepFailure(-1, ISAM_OK);
    SetFileSystemRoot(nullptr);
    fs::remove_all(m_root);
  }

  // Creates "\Data\<base>.CDD/.CDI" (or the members of "\Data\<base>.CDS")
  // holding the given records.
  void Make(const char* superfile, const char* data, const char* index,
            const CHeaderFieldList& fields,
            std::initializer_list<std::pair<const char*, const char*>> records) {
    CTextRecord record;
    CIsamRecordFile file(&record, fields);
    ASSERT_TRUE(file.Create(superfile, data, index, 0)) << file.GetError();
    for (auto [key, text] : records) {
      record.key = key;
      record.text = text;
      file.StoreRecord();
      ASSERT_EQ(file.GetError(), 0) << key;
    }
  }
  void Store(CRecordFile& file, CTextRecord& record, const char* key, const char* text) {
    record.key = key;
    record.text = text;
    file.StoreRecord();
  }
  std::string ReadCurrent(CRecordFile& file, CTextRecord& record) {
    file.ReadRecord();
    return file.GetError() == 0 ? record.text : "<error " + std::to_string(file.GetError()) + ">";
  }

  fs::path m_root;
};

TEST_F(RecordFileTest, CreatedFileReopensReadOnlyAndAnswersPositioning) {
  Make("", "\\Data\\enSp.cdd", "\\Data\\enSp.cdi",
       DictionaryFields("Dravenlok Dictionary Ver. CT1.02", "1", "n.|v.", "Main"),
       {{"DOG", "perro"}, {"CAT", "gato"}, {"HOUSE", "casa"}, {"ZEBRA", "cebra"}});
  // Upper-cased names.
  EXPECT_TRUE(fs::exists(m_root / "Data" / "ENSP.CDD"));
  fs::permissions(m_root / "Data" / "ENSP.CDD", fs::perms::owner_read);

  CTextRecord record;
  CIsamRecordFile file("", "\\Data\\ensp.CDD", "\\Data\\ensp.CDI", &record,
                       DictionaryFields("", "preset", "preset", "preset"));
  ASSERT_EQ(file.GetError(), 0);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_TRUE(file.IsReadOnly());
  EXPECT_EQ(file.GetName().Compare("ENSP.CDD"), kCompareEqual);
  EXPECT_STREQ(file.GetHeaderField(kHeaderVersion).GetText(), "Dravenlok Dictionary Ver. CT1.02");
  EXPECT_STREQ(file.GetVersionText().GetText(), "Dravenlok Dictionary Ver. CT1.02");
  EXPECT_STREQ(file.GetHeaderField(kHeaderJournal).GetText(), "1");
  EXPECT_STREQ(file.GetHeaderFieldByName("abbr").GetText(), "n.|v.");
  EXPECT_STREQ(file.GetHeaderField(kHeaderDesc).GetText(), "Main");
  EXPECT_TRUE(file.GetHeaderFieldByName("Abbr").IsEmpty());
  EXPECT_TRUE(file.GetHeaderField(66009).IsEmpty());
  EXPECT_EQ(file.GetCount(), 4);

  file.Find("HOUSE");
  ASSERT_EQ(file.GetError(), 0);
  EXPECT_EQ(ReadCurrent(file, record), "casa");
  file.Find("HOUS");
  EXPECT_EQ(file.GetError(), krf::kKeyAbsent);
  EXPECT_EQ(file.GetCurrentPosition(), 0u);

  // Keys longer than 40 characters are their first 40.
  const std::string longDog = "DOG" + std::string(38, 'A');
  const std::string longHouse = "HOUSE" + std::string(35, ' ') + "X";
  const std::string longZebra = "ZEBRA" + std::string(35, ' ') + "X";
  file.Find(longDog.c_str());
  EXPECT_EQ(file.GetError(), krf::kKeyAbsent);
  EXPECT_EQ(file.GetCurrentPosition(), 0u);
  file.Find(longHouse.c_str());
  EXPECT_EQ(file.GetError(), 0);
  EXPECT_EQ(ReadCurrent(file, record), "casa");

  struct Step {
    const char* op;
    const char* arg;
    int32_t error;
    const char* key;
  };
  for (auto [op, arg, error, key] : {Step{"seek", longDog.c_str(), 0, "HOUSE"},
                                     {"seek", longHouse.c_str(), 0, "HOUSE"},
                                     {"seek", longZebra.c_str(), 0, "ZEBRA"},
                                     {"seek", "DOH", 0, "HOUSE"},
                                     {"next", "", 0, "ZEBRA"},
                                     {"next", "", krf::kNoKeyToMoveTo, "ZEBRA"},
                                     {"seek", "ZZZ", 0, "ZEBRA"},
                                     {"first", "", 0, "CAT"},
                                     {"previous", "", krf::kNoKeyBefore, "CAT"},
                                     {"next", "", 0, "DOG"},
                                     {"last", "", 0, "ZEBRA"},
                                     {"previous", "", 0, "HOUSE"},
                                     {"seek", "  CAT  ", 0, "CAT"}}) {
    std::string o = op;
    if (o == "seek")
      file.Seek(arg);
    else if (o == "next")
      file.Next();
    else if (o == "previous")
      file.Previous();
    else if (o == "first")
      file.First();
    else
      file.Last();
    EXPECT_EQ(file.GetError(), error) << op << " " << arg;
    EXPECT_STREQ(file.GetCurrentKey().GetText(), key) << op << " " << arg;
  }
  file.Seek("HOUSE");
  EXPECT_EQ(ReadCurrent(file, record), "casa");
  EXPECT_STREQ(record.key.GetText(), "HOUSE");

  CPoolString key;
  file.GetKeyAt(key, 1);
  EXPECT_EQ(file.GetError(), 0);
  EXPECT_STREQ(key.GetText(), ("DOG" + std::string(37, ' ')).c_str());
  file.GetKeyAt(key, 4);
  EXPECT_EQ(file.GetError(), krf::kKeyAbsent);
  EXPECT_TRUE(key.IsEmpty());

  // Deleting through a read-only file fails and changes nothing.
  file.DeleteRecord();
  EXPECT_EQ(file.GetError(), krf::kDeleteFailed);
  EXPECT_EQ(file.GetCount(), 4);
}

TEST_F(RecordFileTest, DeleteRemovesTheRecordAndItsKey) {
  Make("", "\\Data\\T.CDD", "\\Data\\T.CDI", EmptyHeaderFieldList(),
       {{"A", "1"}, {"B", "2"}, {"C", "3"}});
  CTextRecord record;
  CIsamRecordFile file("", "\\Data\\T.CDD", "\\Data\\T.CDI", &record, EmptyHeaderFieldList());
  ASSERT_TRUE(file.IsOpen());
  EXPECT_FALSE(file.IsReadOnly());
  file.Find("B");
  ASSERT_EQ(ReadCurrent(file, record), "2");
  file.DeleteRecord();
  EXPECT_EQ(file.GetError(), 0);
  EXPECT_EQ(file.GetCount(), 2);
  file.Find("B");
  EXPECT_EQ(file.GetError(), krf::kKeyAbsent);
  file.First();
  file.Next();
  EXPECT_STREQ(file.GetCurrentKey().GetText(), "C");

  // The key must be the record's: the buffer's key decides what is deleted.
  record.key = "A";
  file.DeleteRecord();
  EXPECT_EQ(file.GetError(), krf::kDeleteNoKey);
  EXPECT_EQ(file.GetCount(), 2);
}

TEST_F(RecordFileTest, MissingFileGivesError25) {
  CTextRecord record;
  CIsamRecordFile alone("", "\\Data\\NONE.CDD", "\\Data\\NONE.CDI", &record,
                        EmptyHeaderFieldList());
  EXPECT_EQ(alone.GetError(), krf::kFileAbsent);
  EXPECT_FALSE(alone.IsOpen());
  CIsamRecordFile member("\\Data\\NONE.CDS", "\\Data\\NONE.CDD", "\\Data\\NONE.CDI", &record,
                         EmptyHeaderFieldList());
  EXPECT_EQ(member.GetError(), krf::kFileAbsent);
  EXPECT_FALSE(member.IsOpen());
  // Operations on a closed file fail instead of doing anything.
  alone.Find("A");
  EXPECT_EQ(alone.GetError(), krf::kKeyAbsent);
  alone.Seek("A");
  EXPECT_EQ(alone.GetError(), krf::kNoKeyToMoveTo);
  alone.ReadRecord();
  EXPECT_EQ(alone.GetError(), krf::kReadNoRecord);
  Store(alone, record, "A", "x");
  EXPECT_NE(alone.GetError(), 0);
}

TEST_F(RecordFileTest, HeaderFieldsRequiredOptionalAndUpdated) {
  CHeaderFieldList noVersion;
  noVersion.Append(CHeaderField(kHeaderModifiable, "modifiable", "", 0));
  Make("", "\\Data\\R.RGD", "\\Data\\R.RGI", noVersion, {});

  CTextRecord record;
  {
    // A required field that the file lacks: not open, and no error word.
    CIsamRecordFile file("", "\\Data\\R.RGD", "\\Data\\R.RGI", &record,
                         DictionaryFields("v", "", "", ""));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetError(), 0);
  }
  CHeaderFieldList ruleFields;
  ruleFields.Append(CHeaderField(kHeaderVersion, "version", "preset version", 0));
  ruleFields.Append(CHeaderField(kHeaderModifiable, "modifiable", "preset", 0));
  {
    CIsamRecordFile file("", "\\Data\\R.RGD", "\\Data\\R.RGI", &record, ruleFields);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_STREQ(file.GetHeaderField(kHeaderVersion).GetText(),
                 "preset version");  // optional: preset stays
    EXPECT_TRUE(file.GetVersionText().IsEmpty());
    EXPECT_TRUE(file.GetHeaderField(kHeaderModifiable).IsEmpty());  // stored empty value
    EXPECT_TRUE(file.UpdateHeaderField(CHeaderField(kHeaderModifiable, "modifiable", "0", 0)));
    EXPECT_TRUE(file.GetHeaderField(kHeaderModifiable).IsEmpty());
    EXPECT_FALSE(file.UpdateHeaderField(CHeaderField(kHeaderVersion, "version", "x", 0)));
    EXPECT_EQ(file.GetError(), krf::kHeaderMissing);
    file.ClearError();
    EXPECT_TRUE(file.UpdateHeaderField(CHeaderField(kHeaderVersion, "", "x", 0)));
    EXPECT_FALSE(file.UpdateHeaderField(
        CHeaderField(kHeaderModifiable, "modifiable", std::string(4000, 'x').c_str(), 0)));
    EXPECT_EQ(file.GetError(), krf::kHeaderRefused);
  }
  CIsamRecordFile file("", "\\Data\\R.RGD", "\\Data\\R.RGI", &record, ruleFields);
  EXPECT_STREQ(file.GetHeaderField(kHeaderModifiable).GetText(), "0");
}

TEST_F(RecordFileTest, HeaderFieldIsStoredAsItsResourceBytes) {
  CHeaderFieldList fields;
  fields.Append(CHeaderField(kHeaderVersion, "version", "CT1.02", 1));
  Make("", "\\Data\\H.CDD", "\\Data\\H.CDI", fields, {});
  int32_t data = IsamFreeFileNumber();
  ASSERT_EQ(IsamOpenDataFile(data, "\\Data\\H.CDD", ISAM_READ_ONLY_MODE), ISAM_OK);
  const uint8_t request[] = {0xD0, 0x01, 0x01, 0x00, 0,   0,   0,   0,
                             'v',  'e',  'r',  's',  'i', 'o', 'n', 0};
  uint8_t result[64] = {};
  DWORD length = 0;
  EXPECT_EQ(IsamGetResource(data, request, sizeof request, result, sizeof result, &length),
            ISAM_OK);
  const uint8_t expected[] = {0xD0, 0x01, 0x01, 0x00, 0,   0,   0,   0,   'v', 'e', 'r', 's',
                              'i',  'o',  'n',  0,    'C', 'T', '1', '.', '0', '2', 0};
  ASSERT_EQ(length, sizeof expected);
  EXPECT_EQ(std::memcmp(result, expected, sizeof expected), 0);
  IsamCloseFile(data);
}

TEST_F(RecordFileTest, StoreReplacesAndRefusesWhatItCannotStoreWhole) {
  Make("", "\\Data\\T.CDD", "\\Data\\T.CDI", EmptyHeaderFieldList(), {});
  CTextRecord record;
  CIsamRecordFile file("", "\\Data\\T.CDD", "\\Data\\T.CDI", &record, EmptyHeaderFieldList());
  ASSERT_TRUE(file.IsOpen());

  Store(file, record, "abc", "first");
  Store(file, record, "abc   ", "second");
  EXPECT_EQ(file.GetError(), 0);
  EXPECT_EQ(file.GetCount(), 1);
  file.Find("abc");
  EXPECT_EQ(ReadCurrent(file, record), "second");

  // A key of more than 40 characters is its first 40: texts that differ
  // only past the 40th character name one record.
  std::string forty(40, 'K');
  Store(file, record, forty.c_str(), "forty");
  EXPECT_EQ(file.GetError(), 0);
  Store(file, record, (forty + "X").c_str(), "forty-one");
  EXPECT_EQ(file.GetError(), 0);
  EXPECT_STREQ(file.GetCurrentKey().GetText(), forty.c_str());
  file.Find(forty.c_str());
  EXPECT_EQ(ReadCurrent(file, record), "forty-one");
  Store(file, record, (forty + "    ").c_str(), "forty again");
  EXPECT_EQ(file.GetError(), 0);
  file.Find((forty + "YZ").c_str());
  EXPECT_EQ(file.GetError(), 0);
  EXPECT_EQ(ReadCurrent(file, record), "forty again");
  EXPECT_EQ(file.GetCount(), 2);

  // A record the buffer cannot build leaves the old one.
  record.refuseWrite = true;
  Store(file, record, "abc", "third");
  EXPECT_EQ(file.GetError(), krf::kRecordNotBuilt);
  record.refuseWrite = false;
  EXPECT_STREQ(file.GetCurrentKey().GetText(), "abc");
  EXPECT_EQ(ReadCurrent(file, record), "second");  // not the record of forty
  file.Find("abc");
  EXPECT_EQ(ReadCurrent(file, record), "second");
  EXPECT_EQ(file.GetCount(), 2);

  // Committed at once: another record file sees it without any unload.
  CTextRecord other;
  CIsamRecordFile reader("", "\\Data\\T.CDD", "\\Data\\T.CDI", &other, EmptyHeaderFieldList());
  reader.Find("abc");
  EXPECT_EQ(ReadCurrent(reader, other), "second");
}

TEST_F(RecordFileTest, RecordWhoseLengthsRunPastItsBytesIsAnError) {
  Make("", "\\Data\\T.CDD", "\\Data\\T.CDI", EmptyHeaderFieldList(), {});
  CRawRecord writer;
  CIsamRecordFile file("", "\\Data\\T.CDD", "\\Data\\T.CDI", &writer, EmptyHeaderFieldList());
  writer.key = "BAD";
  writer.raw = std::string(
      "\x10\x00"
      "abc",
      5);  // claims 16 characters, holds 3
  file.StoreRecord();
  ASSERT_EQ(file.GetError(), 0);

  CTextRecord reader;
  CIsamRecordFile readFile("", "\\Data\\T.CDD", "\\Data\\T.CDI", &reader, EmptyHeaderFieldList());
  // A large buffer from an earlier use must not let the parser run on.
  reader.Reserve(1000);
  readFile.Find("BAD");
  readFile.ReadRecord();
  EXPECT_EQ(readFile.GetError(), krf::kRecordDamaged);
  EXPECT_TRUE(reader.text.empty());
}

TEST_F(RecordFileTest, LocksGuardRecordsAgainstOtherRecordFiles) {
  Make("", "\\Data\\T.CDD", "\\Data\\T.CDI", EmptyHeaderFieldList(), {{"K", "one"}});
  CTextRecord a, b;
  CIsamRecordFile fa("", "\\Data\\T.CDD", "\\Data\\T.CDI", &a, EmptyHeaderFieldList());
  CIsamRecordFile fb("", "\\Data\\T.CDD", "\\Data\\T.CDI", &b, EmptyHeaderFieldList());
  fa.UnlockRecord();
  EXPECT_EQ(fa.GetError(), krf::kNotLocked);  // no current position

  fa.Find("K");
  fa.LockRecord();
  ASSERT_EQ(fa.GetError(), 0);
  EXPECT_EQ(a.text, "one");
  EXPECT_EQ(fa.GetLockedPosition(), fa.GetCurrentPosition());
  fb.Find("K");
  fb.LockRecord();
  EXPECT_EQ(fb.GetError(), krf::kLocked);
  Store(fb, b, "K", "two");
  EXPECT_EQ(fb.GetError(), krf::kLocked);
  fb.Find("K");
  EXPECT_EQ(ReadCurrent(fb, b), "one");
  fb.DeleteRecord();
  EXPECT_EQ(fb.GetError(), krf::kLocked);

  // The lock holder may replace its record; the lock goes with the old one.
  Store(fa, a, "K", "three");
  EXPECT_EQ(fa.GetError(), 0);
  EXPECT_EQ(fa.GetLockedPosition(), 0u);
  fb.Find("K");
  EXPECT_EQ(ReadCurrent(fb, b), "three");
  fa.ReadRecord();
  EXPECT_EQ(fa.GetError(), 0);  // the current position is the new record's
  fa.LockRecord();
  fa.UnlockRecord();
  EXPECT_EQ(fa.GetError(), 0);
  fb.LockRecord();
  EXPECT_EQ(fb.GetError(), 0);
}

TEST_F(RecordFileTest, SuperfileMembersOpenByNameAndByNumberAndCloseInAnyOrder) {
  CHeaderFieldList fields = DictionaryFields("CT1.01", "", "", "Users");
  Make("\\Data\\User.CDS", "\\Data\\user.cdd", "\\Data\\user.cdi", fields, {{"A", "in CDD"}});
  EXPECT_TRUE(fs::exists(m_root / "Data" / "User.CDS"));
  EXPECT_FALSE(fs::exists(m_root / "Data" / "USER.CDD"));

  for (bool mainFirst : {true, false}) {
    CTextRecord record, memberRecord;
    auto* main = new CIsamRecordFile("\\Data\\User.CDS", "\\Data\\user.cdd", "\\Data\\user.cdi",
                                     &record, fields);
    ASSERT_TRUE(main->IsOpen()) << main->GetError();
    EXPECT_GE(main->GetSuperfileNumber(), 0);
    EXPECT_STREQ(main->GetHeaderField(kHeaderDesc).GetText(), "Users");
    main->Find("A");
    EXPECT_EQ(ReadCurrent(*main, record), "in CDD");

    CIsamRecordFile* member = nullptr;
    if (mainFirst) {
      // The index member is created once, then opened by number.
      CIsamRecordFile creator(&memberRecord, EmptyHeaderFieldList());
      ASSERT_TRUE(creator.CreateMember(main->GetSuperfileNumber(), "\\Data\\User.CDS!user.cid",
                                       "\\Data\\User.CDS!user.cii", 1));
      EXPECT_FALSE(creator.CreateMember(main->GetSuperfileNumber(), "\\Data\\User.CDS!user.cid",
                                        "\\Data\\User.CDS!user.cii", 1));
    }
    member =
        new CIsamRecordFile(main->GetSuperfileNumber(), "\\Data\\User.CDS!user.cid",
                            "\\Data\\User.CDS!user.cii", &memberRecord, EmptyHeaderFieldList());
    ASSERT_TRUE(member->IsOpen()) << member->GetError();
    EXPECT_STREQ(member->GetName().GetText(), "\\DATA\\USER.CDS!USER.CID");
    if (mainFirst)
      Store(*member, memberRecord, "WORD", "index entry");
    EXPECT_EQ(member->GetError(), 0);

    if (mainFirst) {
      delete main;  // the member keeps working
      member->Find("WORD");
      EXPECT_EQ(ReadCurrent(*member, memberRecord), "index entry");
      delete member;
    } else {
      delete member;  // the superfile stays open for the main file
      main->Find("A");
      EXPECT_EQ(ReadCurrent(*main, record), "in CDD");
      CTextRecord again;
      CIsamRecordFile reopened(main->GetSuperfileNumber(), "\\Data\\User.CDS!user.cid",
                               "\\Data\\User.CDS!user.cii", &again, EmptyHeaderFieldList());
      reopened.Find("WORD");
      EXPECT_EQ(ReadCurrent(reopened, again), "index entry");
      delete main;
    }
  }
}

TEST_F(RecordFileTest, FailedCreateLeavesNoFileBehind) {
  CTextRecord record;
  CHeaderFieldList tooLong;
  tooLong.Append(CHeaderField(kHeaderVersion, "version", "CT1.02", 1));
  tooLong.Append(CHeaderField(kHeaderDesc, "desc", std::string(5000, 'd').c_str(), 0));
  {
    CIsamRecordFile file(&record, tooLong);
    EXPECT_FALSE(file.Create("", "\\Data\\NEW.CDD", "\\Data\\NEW.CDI", 0));
    EXPECT_EQ(file.GetError(), krf::kHeaderRefused);
    EXPECT_FALSE(file.IsOpen());
    CIsamRecordFile super(&record, tooLong);
    EXPECT_FALSE(super.Create("\\Data\\NEW.CDS", "\\Data\\NEW.CDD", "\\Data\\NEW.CDI", 0));
  }
  EXPECT_FALSE(fs::exists(m_root / "Data" / "NEW.CDD"));
  EXPECT_FALSE(fs::exists(m_root / "Data" / "NEW.CDS"));

  CIsamRecordFile file(&record, DictionaryFields("CT1.02", "", "", ""));
  EXPECT_TRUE(file.Create("", "\\Data\\NEW.CDD", "\\Data\\NEW.CDI", 0));
  CIsamRecordFile again(&record, DictionaryFields("CT1.02", "", "", ""));
  EXPECT_FALSE(again.Create("", "\\Data\\new.cdd", "\\Data\\new.cdi", 0));
  EXPECT_EQ(again.GetError(), krf::kCreateExists);
  CIsamRecordFile nowhere(&record, EmptyHeaderFieldList());
  EXPECT_FALSE(nowhere.Create("", "\\Missing\\X.CDD", "\\Missing\\X.CDI", 0));
  EXPECT_EQ(nowhere.GetError(), krf::kCreateFailed);

  // A member that cannot be made whole leaves no member either.
  CIsamRecordFile super(&record, DictionaryFields("CT1.02", "", "", ""));
  ASSERT_TRUE(super.Create("\\Data\\NEW.CDS", "\\Data\\NEW2.CDD", "\\Data\\NEW2.CDI", 0));
  const int32_t superNumber = super.GetSuperfileNumber();
  CIsamRecordFile badMember(&record, tooLong);
  EXPECT_FALSE(
      badMember.CreateMember(superNumber, "\\Data\\NEW.CDS!m.cid", "\\Data\\NEW.CDS!m.cii", 0));
  CIsamRecordFile absent(superNumber, "\\Data\\NEW.CDS!m.cid", "\\Data\\NEW.CDS!m.cii", &record,
                         EmptyHeaderFieldList());
  EXPECT_FALSE(absent.IsOpen());
  EXPECT_EQ(absent.GetError(), krf::kFileAbsent);
  CIsamRecordFile goodMember(&record, EmptyHeaderFieldList());
  EXPECT_TRUE(
      goodMember.CreateMember(superNumber, "\\Data\\NEW.CDS!m.cid", "\\Data\\NEW.CDS!m.cii", 0));
}

TEST_F(RecordFileTest, StoreResultsMapOntoErrorWords) {
  struct Case {
    int32_t result, open, create;
  };
  for (auto [result, open, create] : {Case{0, 0, 0},
                                      {ISAM_NO_FILE, 25, 112},
                                      {ISAM_BAD_FILE, 26, 113},
                                      {ISAM_ACCESS_DENIED, 27, 114},
                                      {ISAM_CANNOT_CREATE, 116, 36},
                                      {ISAM_FILE_EXISTS, 118, 37},
                                      {ISAM_WRONG_KIND, 24, 38},
                                      {ISAM_NOT_OPEN, 148, 148},
                                      {ISAM_BUSY, 186, 186}}) {
    EXPECT_EQ(CIsamRecordFile::MapOpenError(result), open) << result;
    EXPECT_EQ(CIsamRecordFile::MapCreateError(result), create) << result;
  }
}

TEST_F(RecordFileTest, EveryFailedStoreResultIsAnError) {
  Make("", "\\Data\\T.CDD", "\\Data\\T.CDI", EmptyHeaderFieldList(), {{"K", "old"}});
  CTextRecord record;
  CIsamRecordFile file("", "\\Data\\T.CDD", "\\Data\\T.CDI", &record, EmptyHeaderFieldList());
  file.Find("K");

  // ReadRecord: record length, then the read itself fails.
  IsamSetStepFailure(1, ISAM_BUSY);
  file.ReadRecord();
  EXPECT_EQ(file.GetError(), krf::kStoreResultBase + ISAM_BUSY);
  // LockRecord: the read succeeds, taking the lock fails.
  IsamSetStepFailure(2, ISAM_READ_FAILED);
  file.LockRecord();
  EXPECT_EQ(file.GetError(), krf::kStoreResultBase + ISAM_READ_FAILED);
  EXPECT_EQ(file.GetLockedPosition(), 0u);
  // StoreRecord (no lock held: the key's record is looked up, taken out,
  // then the new one is written): the new record fails after the old one was
  // taken out; the old one stays.
  IsamSetStepFailure(2, ISAM_WRITE_FAILED);
  Store(file, record, "K", "new");
  EXPECT_EQ(file.GetError(), krf::kWriteFailed);
  IsamSetStepFailure(-1, ISAM_OK);
  file.Find("K");
  EXPECT_EQ(ReadCurrent(file, record), "old");
}

TEST_F(RecordFileTest, IndexOfAnotherKeyLengthDoesNotOpen) {
  int32_t data = IsamFreeFileNumber();
  ASSERT_EQ(IsamCreateDataFile(data, "\\Data\\W.CDD"), ISAM_OK);
  int32_t index = IsamFreeFileNumber();
  ASSERT_EQ(IsamCreateIndexFile(index, data, "W.CDI", 20, 0), ISAM_OK);
  ASSERT_EQ(IsamCommitTransaction(data), ISAM_OK);
  IsamCloseFile(index);
  IsamCloseFile(data);
  CTextRecord record;
  CIsamRecordFile file("", "\\Data\\W.CDD", "\\Data\\W.CDI", &record, EmptyHeaderFieldList());
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.GetError(), krf::kOpenWrongKind);
}

// What StoreRecord and DeleteRecord wrote is on disk when they return: a
// process killed right after them leaves their changes.
TEST_F(RecordFileTest, ChangesAreCommittedWhenTheOperationReturns) {
  Make("", "\\Data\\T.CDD", "\\Data\\T.CDI", EmptyHeaderFieldList(), {{"OLD", "x"}});
  bool killed = RunAndKill(
      [this](const std::function<void()>& ready) {
        CTextRecord record;
        CIsamRecordFile file("", "\\Data\\T.CDD", "\\Data\\T.CDI", &record, EmptyHeaderFieldList());
        Store(file, record, "NEW", "stored");
        file.Find("OLD");
        record.key = "OLD";
        file.DeleteRecord();
        if (file.GetError() != 0)
          _exit(1);
        ready();
        pause();
      },
      0);
  ASSERT_TRUE(killed);
  CTextRecord record;
  CIsamRecordFile file("", "\\Data\\T.CDD", "\\Data\\T.CDI", &record, EmptyHeaderFieldList());
  file.Find("NEW");
  EXPECT_EQ(ReadCurrent(file, record), "stored");
  file.Find("OLD");
  EXPECT_EQ(file.GetError(), krf::kKeyAbsent);
}

// A writer that is killed while it replaces a record leaves the old record
// or the new one, whole, under the key.
TEST_F(RecordFileTest, KilledStoreLeavesTheOldRecordOrTheNewOne) {
  const std::string small(200, 's');
  const std::string large(20000, 'L');
  Make("\\Data\\K.CDS", "\\Data\\K.CDD", "\\Data\\K.CDI", EmptyHeaderFieldList(),
       {{"WORD", small.c_str()}});

  std::mt19937 random(7);
  for (int round = 0; round < 10; ++round) {
    long delay = std::uniform_int_distribution<long>(0, 20000)(random);
    bool killed = RunAndKill(
        [&](const std::function<void()>& ready) {
          CTextRecord record;
          CIsamRecordFile file("\\Data\\K.CDS", "\\Data\\K.CDD", "\\Data\\K.CDI", &record,
                               EmptyHeaderFieldList());
          if (!file.IsOpen())
            _exit(2);
          for (int n = 0;; ++n) {
            Store(file, record, "WORD", n % 2 ? small.c_str() : large.c_str());
            if (file.GetError() != 0)
              _exit(3);
            ready();
          }
        },
        delay);
    ASSERT_TRUE(killed) << round;
    CTextRecord record;
    CIsamRecordFile file("\\Data\\K.CDS", "\\Data\\K.CDD", "\\Data\\K.CDI", &record,
                         EmptyHeaderFieldList());
    ASSERT_TRUE(file.IsOpen()) << file.GetError();
    EXPECT_EQ(file.GetCount(), 1);
    file.Find("WORD");
    std::string text = ReadCurrent(file, record);
    EXPECT_TRUE(text == small || text == large) << round << ": " << text.size();
  }
}

}  // namespace
