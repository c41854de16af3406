#include "engine/markup/TempDataStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Errors.h"
#include "platform/FileSystemRoot.h"
#include "tests/engine/markup/MarkupFileTree.h"

namespace {

class TempDataStoreTest : public MarkupFileTree {
protected:
  // Every record of the kind, read in pieces of at most `piece` bytes, each
  // record's pieces joined; also the sizes of the pieces.
  static std::vector<std::string> ReadKind(CTempDataStore& store, uint32_t kind, uint32_t piece,
                                           std::vector<uint32_t>* pieces = nullptr) {
    std::vector<std::string> records;
    std::vector<char> buffer(piece);
    EXPECT_EQ(store.Rewind(kind), 1);
    std::string record;
    for (uint32_t left = store.BytesLeft(kind); left > 0; left = store.BytesLeft(kind)) {
      uint32_t got = store.ReadBytes(kind, buffer.data(), piece);
      EXPECT_GT(got, 0u);
      record.append(buffer.data(), got);
      if (pieces != nullptr)
        pieces->push_back(got);
      if (got >= left) {
        records.push_back(record);
        record.clear();
      }
      store.Advance(kind, got);
    }
    return records;
  }
};

TEST_F(TempDataStoreTest, KindsInterleavedReadBackInOrderInPiecesOfAnySize) {
  CTempDataStore store;
  ASSERT_EQ(store.GetError(), 0u);
  uint32_t a = store.NewKind();
  uint32_t b = store.NewKind();
  std::vector<std::string> wantA;
  std::vector<std::string> wantB;
  // Records of both kinds, of sizes around the store's 64 KB blocks, so
  // that records lie across the end of a read window and of a write block.
  for (int i = 0; i < 40; ++i) {
    std::string bytes(static_cast<size_t>(1 + (i * 7919) % 70000), static_cast<char>('a' + i % 26));
    bytes[0] = static_cast<char>(i);
    std::vector<std::string>& want = i % 3 == 0 ? wantB : wantA;
    want.push_back(bytes);
    ASSERT_EQ(store.AppendRecord(i % 3 == 0 ? b : a, static_cast<uint32_t>(bytes.size()),
                                 bytes.data()),
              1);
  }
  for (uint32_t piece : {7u, 4095u, 65536u, 200000u}) {
    SCOPED_TRACE(piece);
    EXPECT_EQ(ReadKind(store, a, piece), wantA);
    EXPECT_EQ(ReadKind(store, b, piece), wantB);
  }
  EXPECT_EQ(store.GetError(), 0u);
}

TEST_F(TempDataStoreTest, RecordOf5000BytesComesInTwoPiecesThenTheNextRecord) {
  CTempDataStore store;
  uint32_t kind = store.NewKind();
  std::string big(5000, 'x');
  ASSERT_EQ(store.AppendRecord(kind, 5000, big.data()), 1);
  ASSERT_EQ(store.AppendRecord(kind, 3, "end"), 1);
  std::vector<uint32_t> pieces;
  std::vector<std::string> records = ReadKind(store, kind, 4096, &pieces);
  EXPECT_EQ(pieces, (std::vector<uint32_t>{4096, 904, 3}));
  EXPECT_EQ(records, (std::vector<std::string>{big, "end"}));
}

TEST_F(TempDataStoreTest, SixtyFiveIndexRecordsPageThroughTheWindow) {
  CTempDataStore store;
  uint32_t kind = store.NewKind();
  for (uint32_t i = 0; i < 65; ++i) {
    char byte = static_cast<char>('A' + i % 26);
    ASSERT_EQ(store.AppendRecord(kind, 1, &byte), 1);
  }
  // The first page went to the index file when record 64 needed a window.
  EXPECT_EQ(std::filesystem::file_size(m_root / "work" / "SIDX0.$$$"), 768u);
  ASSERT_EQ(store.SelectRecord(kind, 0), 1);
  char byte = 0;
  ASSERT_EQ(store.ReadBytes(kind, &byte, 1), 1u);
  EXPECT_EQ(byte, 'A');
  ASSERT_EQ(store.SelectRecord(kind, 64), 1);
  ASSERT_EQ(store.ReadBytes(kind, &byte, 1), 1u);
  EXPECT_EQ(byte, 'A' + 64 % 26);
  EXPECT_EQ(std::filesystem::file_size(m_root / "work" / "SIDX0.$$$"), 2u * 768u);
}

TEST_F(TempDataStoreTest, SelectRecordJumpsToANotedRecord) {
  CTempDataStore store;
  uint32_t a = store.NewKind();
  uint32_t b = store.NewKind();
  store.AppendRecord(a, 2, "a0");
  store.AppendRecord(b, 2, "b0");
  uint32_t noted = store.GetRecordNumber(a);
  EXPECT_EQ(noted, 1u);  // the last record of kind a, plus 1
  store.AppendRecord(b, 2, "b1");
  store.AppendRecord(a, 2, "a1");
  ASSERT_EQ(store.SelectRecord(a, 3), 1);
  char bytes[2] = {};
  ASSERT_EQ(store.ReadBytes(a, bytes, 2), 2u);
  EXPECT_EQ(std::string(bytes, 2), "a1");
  // A number whose record is of another kind moves on to the kind's next.
  ASSERT_EQ(store.SelectRecord(a, 0), 1);
  ASSERT_EQ(store.ReadBytes(a, bytes, 2), 2u);
  EXPECT_EQ(std::string(bytes, 2), "a0");
}

TEST_F(TempDataStoreTest, EmptyAppendsAndEmptyKinds) {
  CTempDataStore store;
  uint32_t kind = store.NewKind();
  EXPECT_EQ(store.AppendRecord(kind, 0, "x"), 0);
  EXPECT_EQ(store.AppendRecord(kind, 1, nullptr), 0);
  EXPECT_EQ(store.GetError(), 0u);
  EXPECT_EQ(store.Rewind(kind), 1);
  EXPECT_EQ(store.BytesLeft(kind), 0u);
  char byte = 0;
  // Reading with nothing left sets the read status.
  EXPECT_EQ(store.ReadBytes(kind, &byte, 1), 0u);
  EXPECT_EQ(store.GetError(), 0u);  // no current record: a plain failure
}

TEST_F(TempDataStoreTest, KindsStopAtThirtyTwo) {
  CTempDataStore store;
  for (uint32_t i = 0; i < kTempKindCount; ++i)
    EXPECT_EQ(store.NewKind(), i);
  EXPECT_EQ(store.NewKind(), 0xFFFFFFFFu);
  EXPECT_EQ(store.AppendRecord(32, 1, "x"), 0);
}

TEST_F(TempDataStoreTest, StoresTakeFreshNamesAndRemoveTheirFiles) {
  {
    CTempDataStore first;
    CTempDataStore second;
    EXPECT_STREQ(first.GetIndexFileName().GetText(), "\\work\\SIDX0.$$$");
    EXPECT_STREQ(first.GetFileName().GetText(), "\\work\\SIDX1.$$$");
    EXPECT_STREQ(second.GetIndexFileName().GetText(), "\\work\\SIDX2.$$$");
    EXPECT_STREQ(second.GetFileName().GetText(), "\\work\\SIDX3.$$$");
    EXPECT_EQ(FileCount(), 4u);
  }
  EXPECT_EQ(FileCount(), 0u);
}

TEST_F(TempDataStoreTest, AMissingTemporaryFolderGives568) {
  FileSystemStart(CPoolString("\\absent\\"));
  CTempDataStore store;
  EXPECT_EQ(store.GetError(), 568u);
  EXPECT_EQ(store.AppendRecord(store.NewKind(), 1, "x"), 0);
}

// A full disk: whichever write fails, the store reports it (here or at the
// next read), keeps failing, and its files are gone at once.
TEST_F(TempDataStoreTest, AFailedWriteRemovesBothFiles) {
  std::string block(70000, 'z');
  for (long n = 0; n < 6; ++n) {
    SCOPED_TRACE(n);
    CTempDataStore store;
    uint32_t kind = store.NewKind();
    uint32_t error = 0;
    {
      CWriteFailureScope refuse(n, 1);
      for (int i = 0; i < 80 && store.GetError() == 0; ++i)
        store.AppendRecord(kind, i % 2 == 0 ? 70000 : 10, block.data());
      store.Rewind(kind);
      char byte = 0;
      store.ReadBytes(kind, &byte, 1);
      error = store.GetError();
    }
    EXPECT_EQ(error, static_cast<uint32_t>(kFileWriteFailed));
    EXPECT_EQ(FileCount(), 0u);
    EXPECT_EQ(store.AppendRecord(kind, 1, "x"), 0);
  }
}

}  // namespace
