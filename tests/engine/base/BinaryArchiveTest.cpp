#include "engine/base/BinaryArchive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/base/AttrBitSet.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Written(const CMemoryStream& stream) {
  return Bytes(stream.GetBytes(), stream.GetBytes() + stream.GetSize());
}

// Writes through a fresh archive and answers the bytes.
template <typename Save>
Bytes Write(Save save) {
  CMemoryStream stream;
  CBinaryArchive archive(stream);
  save(archive);
  EXPECT_EQ(archive.GetError(), kerr::kNone);
  return Written(stream);
}

// Reads from the bytes through a fresh archive; answers its error word.
template <typename Load>
int32_t Read(const Bytes& bytes, Load load, uint64_t* left = nullptr) {
  CMemoryStream stream;
  EXPECT_TRUE(stream.SetBytes(bytes.data(), static_cast<uint32_t>(bytes.size())));
  CBinaryArchive archive(stream);
  load(archive);
  if (left != nullptr)
    *left = archive.BytesLeft();
  return archive.GetError();
}

Bytes U32(uint32_t value) {
  return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
          static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace

TEST(CBinaryArchive, IntegersAreLittleEndianAndChain) {
  const Bytes bytes = Write([](CBinaryArchive& a) {
    a.WriteU8(0x12).WriteU16(0x3456).WriteU32(0x789ABCDE).WriteI32(-2);
  });
  EXPECT_EQ(bytes, (Bytes{0x12, 0x56, 0x34, 0xDE, 0xBC, 0x9A, 0x78, 0xFE, 0xFF, 0xFF, 0xFF}));
  uint8_t u8 = 0;
  uint16_t u16 = 0;
  uint32_t u32 = 0;
  int32_t i32 = 0;
  EXPECT_EQ(
      Read(bytes, [&](CBinaryArchive& a) { a.ReadU8(u8).ReadU16(u16).ReadU32(u32).ReadI32(i32); }),
      kerr::kNone);
  EXPECT_EQ(u8, 0x12);
  EXPECT_EQ(u16, 0x3456);
  EXPECT_EQ(u32, 0x789ABCDEu);
  EXPECT_EQ(i32, -2);
}

TEST(CBinaryArchive, StringsAreACountAndTheCharacters) {
  EXPECT_EQ(Write([](CBinaryArchive& a) { a.WriteString(CPoolString()); }), U32(0));
  EXPECT_EQ(Write([](CBinaryArchive& a) { a.WriteString(CPoolString("ab")); }),
            Join({U32(2), {'a', 'b'}}));

  CPoolString text("old");
  EXPECT_EQ(Read(Join({U32(3), {'x', 'y', 'z'}}), [&](CBinaryArchive& a) { a.ReadString(text); }),
            kerr::kNone);
  EXPECT_STREQ(text.GetText(), "xyz");
  // Any count of 0 or less reads as empty.
  EXPECT_EQ(Read(U32(0xFFFFFFF0), [&](CBinaryArchive& a) { a.ReadString(text); }), kerr::kNone);
  EXPECT_TRUE(text.IsEmpty());
}

TEST(CBinaryArchive, WideAndByteStringsAreALengthAndTheUnits) {
  const WCHAR units[] = {0xF1, u'a', 0};
  const CWideString wide(units);
  const Bytes wideBytes = Join({U32(2), {0xF1, 0x00, 'a', 0x00}});
  EXPECT_EQ(Write([&](CBinaryArchive& a) { a.WriteWideString(wide); }), wideBytes);
  CWideString loadedWide;
  EXPECT_EQ(Read(wideBytes, [&](CBinaryArchive& a) { a.ReadWideString(loadedWide); }), kerr::kNone);
  EXPECT_TRUE(loadedWide == wide);

  const CByteString bytes("xy");
  const Bytes byteBytes = Join({U32(2), {'x', 'y'}});
  EXPECT_EQ(Write([&](CBinaryArchive& a) { a.WriteByteString(bytes); }), byteBytes);
  CByteString loadedBytes;
  EXPECT_EQ(Read(byteBytes, [&](CBinaryArchive& a) { a.ReadByteString(loadedBytes); }),
            kerr::kNone);
  EXPECT_STREQ(loadedBytes.GetText(), "xy");

  EXPECT_EQ(
      Read(Join({U32(3), {'a', 0}}), [&](CBinaryArchive& a) { a.ReadWideString(loadedWide); }),
      kerr::kArchiveShort);
  EXPECT_EQ(loadedWide.GetLength(), 0);
}

TEST(CBinaryArchive, EmptyArrayIsCountAndErrorWord) {
  CRuleValueArray values;
  EXPECT_EQ(Write([&](CBinaryArchive& a) {
              a.SaveArray(values,
                          [](CBinaryArchive& to, const CRuleValue& v) { to.SaveRuleValue(v); });
            }),
            Join({U32(0), U32(0)}));
}

TEST(CBinaryArchive, RuleValueIsKindLeadingWordTextAndInteger) {
  const CRuleValue value = CRuleValue::FromParts(kValueString, 9, CPoolString("si"), 4);
  const Bytes bytes = Join({{kValueString}, U32(4), U32(2), {'s', 'i'}, U32(9)});
  EXPECT_EQ(Write([&](CBinaryArchive& a) { a.SaveRuleValue(value); }), bytes);
  CRuleValue loaded;
  EXPECT_EQ(Read(bytes, [&](CBinaryArchive& a) { a.LoadRuleValue(loaded); }), kerr::kNone);
  EXPECT_TRUE(CRuleValue::Equals(loaded, value));
  EXPECT_EQ(loaded.GetLeadingWord(), 4);
}

TEST(CBinaryArchive, ValueTableWithoutBodyIsPresenceAndErrorWord) {
  CValueTableRef none;
  none.SetError(7);
  EXPECT_EQ(Write([&](CBinaryArchive& a) { a.SaveValueTable(none); }), Join({{0}, U32(7)}));

  CValueTableRef table;
  table.Set(3, CRuleValue::FromInt(1042));
  const Bytes bytes = Write([&](CBinaryArchive& a) { a.SaveValueTable(table); });
  EXPECT_EQ(bytes.size(), 1u + 4 + 4 + kValueTableSlots * 13);
  CValueTableRef loaded;
  EXPECT_EQ(Read(bytes, [&](CBinaryArchive& a) { a.LoadValueTable(loaded); }), kerr::kNone);
  ASSERT_FALSE(loaded.IsNull());
  EXPECT_EQ(loaded.Get(3).ToInt(), 1042);
  EXPECT_EQ(loaded.GetTable()->m_refCount, 1);
}

TEST(CBinaryArchive, BitVectorIsErrorWordBitCountAndBody) {
  CAttrBitSet bits;
  bits.Set(1, true);
  bits.Set(9, true);
  const Bytes bytes = Join({U32(0), U32(32), {1}, U32(4), U32(32), {0x02, 0x02, 0, 0}});
  EXPECT_EQ(Write([&](CBinaryArchive& a) { a.SaveBitVector(bits); }), bytes);
  CAttrBitSet loaded;
  EXPECT_EQ(Read(bytes, [&](CBinaryArchive& a) { a.LoadBitVector(loaded); }), kerr::kNone);
  EXPECT_EQ(loaded.GetMask(), bits.GetMask());

  CBitVector bodiless(kValueTableSlots);
  bodiless.SetError(3);
  EXPECT_EQ(Write([&](CBinaryArchive& a) { a.SaveBitVector(bodiless); }),
            Join({U32(3), U32(kValueTableSlots), {0}}));
}

TEST(CBinaryArchive, NamedValuesListRoundTrips) {
  CNamedValuesList list;
  CNamedValues entry;
  entry.SetName(CPoolString("gender"));
  entry.GetValues().Append(CRuleValue::FromInt(1042));
  entry.GetValues().Append(CRuleValue::FromString(CPoolString("f")));
  list.Append(entry);
  const Bytes bytes = Write([&](CBinaryArchive& a) { a.SaveNamedValuesList(list); });
  CNamedValuesList loaded;
  EXPECT_EQ(Read(bytes, [&](CBinaryArchive& a) { a.LoadNamedValuesList(loaded); }), kerr::kNone);
  EXPECT_TRUE(CNamedValuesList::Equals(loaded, list));
}

// Loaders that read one object over a non-empty one and answer whether
// it was left empty.
bool LoadsText(CBinaryArchive& a) {
  CPoolString text("old");
  a.ReadString(text);
  return text.IsEmpty();
}
bool LoadsWord(CBinaryArchive& a) {
  uint32_t word = 5;
  a.ReadU32(word);
  return word == 0;
}
bool LoadsValue(CBinaryArchive& a) {
  CRuleValue value = CRuleValue::FromInt(5);
  a.LoadRuleValue(value);
  return value.IsNull();
}
bool LoadsTable(CBinaryArchive& a) {
  CValueTableRef table;
  table.Set(0, CRuleValue::FromInt(1));
  a.LoadValueTable(table);
  return table.IsNull();
}
bool LoadsArray(CBinaryArchive& a) {
  CRuleValueArray values;
  values.Append(CRuleValue::FromInt(1));
  a.LoadArray(values, 13, [](CBinaryArchive& from, CRuleValue& v) { from.LoadRuleValue(v); });
  return values.GetCount() == 0;
}
bool LoadsBits(CBinaryArchive& a) {
  CAttrBitSet bits(0xFF);
  a.LoadBitVector(bits);
  return bits.IsNull();
}

TEST(CBinaryArchive, MalformedValuesFailTheArchiveAndLeaveTheObjectEmpty) {
  struct Case {
    const char* what;
    bool (*load)(CBinaryArchive&);
    Bytes bytes;
    int32_t error;
  };
  const Case cases[] = {
      {"a u32 with two bytes", LoadsWord, {1, 2}, kerr::kArchiveShort},
      {"a text longer than the stream", LoadsText, Join({U32(10), {'a', 'b'}}),
       kerr::kArchiveShort},
      {"a value kind past the last", LoadsValue, Join({{9}, U32(0), U32(0), U32(0)}),
       kerr::kArchiveBadValue},
      {"a presence byte of 2", LoadsTable, Join({{2}, U32(0)}), kerr::kArchiveBadValue},
      {"a value table cut short", LoadsTable, Join({{1}, U32(0), U32(0), {1}}),
       kerr::kArchiveShort},
      {"a negative array count", LoadsArray, Join({U32(0xFFFFFFFF), U32(0)}),
       kerr::kArchiveBadCount},
      {"an array count over the list limit", LoadsArray, Join({U32(kListLimit + 1), U32(0)}),
       kerr::kArchiveBadCount},
      {"an array count the bytes cannot hold", LoadsArray, Join({U32(1000), U32(0), Bytes(100, 0)}),
       kerr::kArchiveBadCount},
      {"an array element cut short", LoadsArray, Join({U32(1), U32(0), {1}, U32(0), Bytes(7, 0)}),
       kerr::kArchiveShort},
      {"a bit body of the wrong size", LoadsBits,
       Join({U32(0), U32(32), {1}, U32(9), U32(32), Bytes(9, 0)}), kerr::kArchiveBadValue},
      {"a body with another bit count", LoadsBits,
       Join({U32(0), U32(32), {1}, U32(4), U32(40), Bytes(4, 0)}), kerr::kArchiveBadValue},
      {"a negative bit count", LoadsBits, Join({U32(0), U32(0x80000000), {0}}),
       kerr::kArchiveBadValue},
      {"bit bytes missing", LoadsBits, Join({U32(0), U32(32), {1}, U32(4), U32(32), {1}}),
       kerr::kArchiveShort},
  };
  for (const Case& c : cases) {
    bool empty = false;
    EXPECT_EQ(Read(c.bytes, [&](CBinaryArchive& a) { empty = c.load(a); }), c.error) << c.what;
    EXPECT_TRUE(empty) << c.what;
  }
}

TEST(CBinaryArchive, AfterAFailureReadsGiveZerosAndWritesNothing) {
  uint32_t first = 1;
  uint32_t second = 1;
  uint64_t left = 0;
  EXPECT_EQ(Read(
                Join({{1}, U32(77)}), [&](CBinaryArchive& a) { a.ReadU32(first).ReadU32(second); },
                &left),
            kerr::kArchiveShort);
  EXPECT_EQ(second, 0u);
  EXPECT_EQ(left, 1u);  // the short read took nothing

  struct SRefusing : CArchiveStream {
    uint32_t ReadBytes(void*, uint32_t) override { return 0; }
    bool WriteBytes(const void*, uint32_t) override { return false; }
    uint64_t BytesLeft() const override { return 0; }
  } refusing;
  CBinaryArchive archive(refusing);
  archive.WriteU32(1);
  EXPECT_EQ(archive.GetError(), kerr::kArchiveWriteFailed);
}

TEST(CBinaryArchive, TableFindsTheNewestEntryAndGrowsByHalves) {
  CMemoryStream stream;
  CBinaryArchive archive(stream);
  EXPECT_EQ(archive.FindPointer(5), 0u);
  archive.AddPointer(5, 50);
  archive.AddPointer(6, 60);
  archive.AddPointer(5, 51);
  EXPECT_EQ(archive.FindPointer(5), 51u);
  EXPECT_EQ(archive.FindPointer(6), 60u);
  EXPECT_EQ(archive.GetEntryCapacity(), 400u);
  std::vector<uint32_t> capacities;
  for (uintptr_t key = 10; archive.GetEntryCount() < 901; ++key) {
    archive.AddPointer(key, key);
    if (capacities.empty() || capacities.back() != archive.GetEntryCapacity())
      capacities.push_back(archive.GetEntryCapacity());
  }
  EXPECT_EQ(capacities, (std::vector<uint32_t>{400, 600, 900, 1350}));
}

TEST(CBinaryArchive, EntriesReleaseWhatTheyHoldWhenTheyGo) {
  static int released = 0;
  released = 0;
  int a = 0;
  int b = 0;
  {
    CMemoryStream stream;
    CBinaryArchive archive(stream);
    auto release = [](void* held) { ++*static_cast<int*>(held), ++released; };
    archive.AddPointer(1, 1, &a, release);
    archive.AddPointer(2, 2, &b, release);
    archive.DropEntriesFrom(1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(archive.FindPointer(2), 0u);
  }
  EXPECT_EQ(a, 1);
  EXPECT_EQ(released, 2);
}
