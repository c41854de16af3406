#include "engine/markup/QsxObjectStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/EngineFile.h"
#include "engine/base/FileSystem.h"
#include "engine/markup/QsxSink.h"
#include "tests/engine/markup/MarkupFileTree.h"

namespace {

class CStringSink : public CQsxSink {
public:
  void Write(const uint8_t* bytes, uint16_t count) override {
    m_text.append(reinterpret_cast<const char*>(bytes), count);
  }
  std::string m_text;
};

std::vector<uint8_t> Bytes(size_t n, uint32_t seed) {
  std::vector<uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    bytes[i] = static_cast<uint8_t>(seed >> 16);
  }
  return bytes;
}

CQsxCode Chunk(int flags, uint16_t object, const std::vector<uint8_t>& bytes) {
  return QsxObjectCode(CQsxParam(kQsxLogical, flags), object, 7, bytes.data(),
                       static_cast<uint32_t>(bytes.size()));
}

std::vector<uint8_t> ReadChunks(CQsxObjectStore& store, uint16_t object, int* chunks) {
  std::vector<uint8_t> all;
  CBlockDyn chunk;
  *chunks = 0;
  for (bool more = store.BeginRead(object, chunk); more; more = store.ReadNextChunk(chunk)) {
    ++*chunks;
    all.insert(all.end(), chunk.GetData(), chunk.GetData() + chunk.GetLength());
  }
  return all;
}

using QsxObjectStoreTest = MarkupFileTree;

TEST_F(QsxObjectStoreTest, ChunksFromAHeaderMakeObjects) {
  CQsxObjectStore store;
  std::vector<uint8_t> a1 = Bytes(4096, 1), a2 = Bytes(10, 2), b1 = Bytes(4096, 3),
                       b2 = Bytes(4096, 4), b3 = Bytes(1, 5);
  EXPECT_TRUE(store.AddFromCode(Chunk(1, 0, a1)));
  EXPECT_TRUE(store.AddFromCode(Chunk(0, 0, a2)));
  for (const auto& [flags, bytes] : {std::pair{1, &b1}, {0, &b2}, {0, &b3}})
    EXPECT_TRUE(store.AddFromCode(Chunk(flags, 1, *bytes)));
  ASSERT_EQ(store.GetCount(), 2);
  EXPECT_EQ(store.GetSize(0), 4106u);
  EXPECT_EQ(store.GetSize(1), 8193u);
  int chunks = 0;
  std::vector<uint8_t> want = a1;
  want.insert(want.end(), a2.begin(), a2.end());
  EXPECT_EQ(ReadChunks(store, 0, &chunks), want);
  EXPECT_EQ(chunks, 2);
  std::vector<uint8_t> second = ReadChunks(store, 1, &chunks);
  EXPECT_EQ(chunks, 3);
  EXPECT_EQ(second.size(), 8193u);
  CBlockDyn after;
  EXPECT_FALSE(store.ReadNextChunk(after));
  EXPECT_EQ(store.GetError(), 0);
}

struct BadChunkCase {
  const char* what;
  std::vector<CQsxCode> codes;
  int32_t error;
  bool broken;
};

TEST_F(QsxObjectStoreTest, BadChunksAreRefusedAndMarkTheirObject) {
  std::vector<uint8_t> whole = Bytes(4096, 1), part = Bytes(100, 2), tooLong = Bytes(4097, 3);
  CQsxCode empty("eq0", CQsxParam(kQsxLogical, 0), CQsxParam(kQsxNumber, 0),
                 CQsxParam(kQsxNumber, 0), CQsxParam(kQsxBinary, 0, nullptr));
  CQsxCode notBinary("eq0", CQsxParam(kQsxLogical, 0), CQsxParam(kQsxNumber, 0),
                     CQsxParam(kQsxNumber, 0), CQsxParam(kQsxString, "abc"));
  CQsxCode longText("eq0", CQsxParam(kQsxLogical, 0), CQsxParam(kQsxNumber, 0),
                    CQsxParam(kQsxNumber, 0));
  longText.SetParam(3, CQsxParam(kQsxBinary, tooLong.size(), tooLong.data()));
  const BadChunkCase cases[] = {
      {"a chunk of 4097 bytes", {Chunk(1, 0, whole), longText}, 503, true},
      {"a chunk after a short one", {Chunk(1, 0, part), Chunk(0, 0, part)}, 503, true},
      {"chunks of two objects interleaved",
       {Chunk(1, 0, whole), Chunk(1, 1, whole), Chunk(0, 0, part)},
       503,
       true},
      {"a chunk without bytes", {Chunk(1, 0, whole), empty}, 501, true},
      {"a chunk that is no binary value", {Chunk(1, 0, whole), notBinary}, 501, true},
      {"a chunk of an object never begun", {Chunk(0, 5, part)}, 0, false},
  };
  for (const BadChunkCase& c : cases) {
    SCOPED_TRACE(c.what);
    CQsxObjectStore store;
    for (const CQsxCode& code : c.codes)
      if (!store.AddFromCode(code))
        break;
    EXPECT_EQ(store.GetError(), c.error);
    EXPECT_EQ(store.IsBroken(0), c.broken);
    store.ClearError();
    CBlockDyn chunk;
    uint8_t* buffer = nullptr;
    uint32_t copied = 0;
    EXPECT_FALSE(store.BeginRead(0, chunk));
    EXPECT_FALSE(store.ReadToMemory(0, buffer, copied));
    EXPECT_EQ(buffer, nullptr);
  }
}

TEST_F(QsxObjectStoreTest, ObjectsForWritingBecomeEqCodesOfFullChunks) {
  CQsxObjectStore store;
  std::vector<uint8_t> bytes = Bytes(10000, 9);
  EXPECT_EQ(store.AddFromMemory(bytes.data(), 10000, 3), 0);
  EXPECT_EQ(store.AddFromMemory(bytes.data(), 0, 3), 1);
  Put("object.bin", std::string(bytes.begin(), bytes.end()));
  CNamedFile* file = FileOpenRead(kAreaDataPlain, Name("object.bin"));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(store.AddFromFile(file, 10000), 2);
  DeleteObject(file);
  CStringSink sink;
  ASSERT_TRUE(store.WriteAll(&sink));
  CQsxCodeSet codes;
  codes.FromText(CPoolString(sink.m_text.c_str()));
  ASSERT_EQ(codes.Count(), 6);
  const char* flags[] = {"l1", "l0", "l0", "n0001", "n0000", "n0002"};
  const uint32_t sizes[] = {4096, 4096, 1808, 4096, 4096, 1808};
  for (int32_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    CQsxCode code = codes.GetAt(i);
    EXPECT_STREQ(code.GetParam(0).ToText().GetText(), flags[i]);
    EXPECT_EQ(code.GetParam(1).GetNumber(), i < 3 ? 0 : 2);
    EXPECT_EQ(code.GetParam(2).GetNumber(), i < 3 ? 3 : 0);
    uint16_t length = 0;
    uint8_t* data = code.GetParam(3).GetData(length);
    EXPECT_EQ(length, sizes[i]);
    EXPECT_EQ(std::vector<uint8_t>(data, data + length),
              std::vector<uint8_t>(bytes.begin() + (i % 3) * 4096,
                                   bytes.begin() + (i % 3) * 4096 + sizes[i]));
    EngineFreeBytes(data);
  }
}

TEST_F(QsxObjectStoreTest, TakingObjectsOut) {
  CQsxObjectStore store;
  // An object that begins with the count of the bytes after it.
  std::vector<uint8_t> bytes = Bytes(6000, 4);
  bytes[0] = static_cast<uint8_t>(5996 & 0xFF);
  bytes[1] = static_cast<uint8_t>(5996 >> 8);
  bytes[2] = bytes[3] = 0;
  std::vector<uint8_t> first(bytes.begin(), bytes.begin() + 4096);
  std::vector<uint8_t> rest(bytes.begin() + 4096, bytes.end());
  ASSERT_TRUE(store.AddFromCode(Chunk(1, 0, first)));
  ASSERT_TRUE(store.AddFromCode(Chunk(0, 0, rest)));
  ASSERT_TRUE(store.AddFromCode(Chunk(1, 1, rest)));  // no count at its front
  uint8_t* buffer = nullptr;
  uint32_t copied = 0;
  ASSERT_TRUE(store.ReadToMemory(0, buffer, copied));
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + copied), bytes);
  EngineFreeBytes(buffer);
  EXPECT_FALSE(store.ReadToMemory(1, buffer, copied));
  EXPECT_EQ(store.GetError(), 503);
  store.ClearError();
  EXPECT_FALSE(store.ReadToMemory(2, buffer, copied));
  EXPECT_EQ(store.GetError(), 503);
  store.ClearError();

  CNamedFile* file = FileCreate(kAreaDataPlain, Name("out.bin"), 0);
  ASSERT_NE(file, nullptr);
  uint32_t written = 0;
  EXPECT_TRUE(store.ReadToFile(0, file, written));
  EXPECT_EQ(written, 6000u);
  DeleteObject(file);
  EXPECT_EQ(Get("out.bin"), std::string(bytes.begin(), bytes.end()));
}

TEST_F(QsxObjectStoreTest, ResetRemovesTheStoreFiles) {
  CQsxObjectStore store;
  ASSERT_TRUE(store.AddFromCode(Chunk(1, 0, Bytes(10, 1))));
  EXPECT_EQ(FileCount(), 2u);
  store.Reset();
  EXPECT_EQ(store.GetCount(), 0);
  EXPECT_EQ(FileCount(), 2u);  // the new store's files
  store.Free();
  EXPECT_EQ(FileCount(), 0u);
}

}  // namespace
