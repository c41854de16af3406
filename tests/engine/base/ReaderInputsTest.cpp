// Texts from outside (dictionary records, stored rules, damaged files) that
// the readers of this folder once mishandled, with the outcome each must
// have. Long inputs are here too: a reader whose time grows faster than its
// input makes them run for minutes, so the time limit of the test catches
// it without any timed assertion.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/base/AttrBitSet.h"
#include "engine/base/BitVector.h"
#include "engine/base/FeatureSet.h"
#include "engine/base/FieldCursor.h"
#include "engine/base/FlagArray.h"
#include "engine/base/NamedValues.h"
#include "engine/base/PoolString.h"
#include "engine/base/ValueTable.h"

namespace {

// A string of any bytes, NUL included.
CPoolString Raw(const std::string& bytes) {
  CPoolString text;
  char* buffer = text.GetBuffer(static_cast<uint32_t>(bytes.size()));
  if (buffer != nullptr && !bytes.empty()) {
    bytes.copy(buffer, bytes.size());
    text.SetLength(static_cast<uint32_t>(bytes.size()));
  }
  return text;
}

std::string Text(const CPoolString& text) {
  return std::string(text.GetText(), text.GetLength());
}

}  // namespace

TEST(ReaderInputs, BitCountsNearTheTopOfThirtyTwoBitsAreRefused) {
  // (count + 7) / 8 once wrapped to 0 bytes for these, and the run that
  // follows cleared 512 MB past the body.
  for (uint64_t count = 4294967289u; count <= 4294967295u; ++count) {
    const std::string text = "~10#" + std::to_string(count) + "@";
    CBitVector vector(16);
    vector.FromText(CPoolString(text.c_str()));
    EXPECT_TRUE(vector.IsNull()) << text;
    EXPECT_EQ(vector.GetBitCount(), 16u) << text;
    EXPECT_EQ(vector.GetError(), 0) << text;
  }
  EXPECT_EQ(CBitVector(4294967295u).GetByteCount(), 536870912u);
}

TEST(ReaderInputs, SetsTakeOnlyTheBitCountTheirTypeHas) {
  struct Case {
    const char* text;
    bool read;
  };
  for (auto [text, read] : {Case{"~2#32@B", true}, {"~2#33@B", false}, {"~2#31@B", false},
                            {"~10#4294967288@", false}, {"~8#50000000@B@B@B@B", false}}) {
    CAttrBitSet set;
    set.FromText(CPoolString(text));
    EXPECT_EQ(set.GetBitCount(), 32u) << text;
    EXPECT_EQ(!set.IsNull(), read) << text;
    if (read) {
      EXPECT_EQ(set.GetMask(), 3u) << text;
    }
  }
  for (auto [text, read] :
       {Case{"~3#200@", true}, {"~3#128@", true}, {"~3#201@", false}, {"~5#65536@", false}}) {
    CFeatureSet set;
    set.FromText(CPoolString(text));
    EXPECT_EQ(!set.IsNull(), read) << text;
    EXPECT_EQ(set.GetCount(), read ? set.GetBitCount() / 8 : 0u) << text;
  }
  // A plain vector takes up to 65536 bits.
  for (auto [text, read] : {Case{"~5#65536@", true}, {"~5#65537@", false}}) {
    CBitVector vector(8);
    vector.FromText(CPoolString(text));
    EXPECT_EQ(!vector.IsNull(), read) << text;
    if (read) {
      EXPECT_EQ(vector.GetBitCount(), 65536u);
      EXPECT_EQ(vector.FirstClear(), 65536u);
    }
  }
}

TEST(ReaderInputs, TextsHoldingANulCompareByTheirCounts) {
  const CPoolString name = Raw(std::string("a\0b", 3));
  EXPECT_EQ(name.Compare(name), kCompareEqual);
  EXPECT_EQ(name.Compare(CPoolString("a")), kCompareAfter);
  EXPECT_EQ(CPoolString("a").Compare(name), kCompareBefore);

  CNamedValuesList list;
  list.FromText(Raw(std::string("+a\0b=1", 6)));
  ASSERT_EQ(list.GetCount(), 1u);
  EXPECT_EQ(list.At(0).GetName().GetLength(), 3u);
  EXPECT_TRUE(list.HasName(list.At(0).GetName()));
  EXPECT_FALSE(list.HasName(CPoolString("a")));
}

TEST(ReaderInputs, FieldCursorReadsWhatTakeFieldWould) {
  for (const char* text : {"", "~", "~1#", "~3#ab", "~x#a", "~12", "~0#~1#a", "~2#ab~1#c~",
                           "~99999999999#ab", "#1~", "~1#~~1#~"}) {
    CPoolString taken(text);
    CFieldCursor cursor{CPoolString(text)};
    for (int field = 0; field < 4; ++field) {
      EXPECT_EQ(cursor.HasField(), taken.HasField()) << text << " field " << field;
      EXPECT_EQ(Text(cursor.TakeField()), Text(taken.TakeField())) << text << " field " << field;
      EXPECT_EQ(cursor.Remaining(), taken.GetLength()) << text << " field " << field;
    }
    EXPECT_EQ(Text(cursor.TakeRest()), Text(taken)) << text;
    EXPECT_TRUE(cursor.AtEnd()) << text;
  }
}

TEST(ReaderInputs, LongValueTableTextReadsWhole) {
  // 40,000 pairs (about 400 KB): each field is read once, not moved out of
  // the front of the rest.
  std::string text;
  for (uint32_t i = 0; i < 40000; ++i) {
    const std::string slot = std::to_string(i % 70);
    text += "~" + std::to_string(slot.size()) + "#" + slot + "~2#i7";
  }
  CValueTableRef table;
  table.FromText(Raw(text));
  ASSERT_FALSE(table.IsNull());
  EXPECT_EQ(table.Get(5).GetIntegerField(), 7);
  EXPECT_EQ(table.Get(66).GetIntegerField(), 7);
}

TEST(ReaderInputs, ReplaceAllOnALongTextIsOnePass) {
  CPoolString text('a', 65536);
  EXPECT_TRUE(text.ReplaceAll("a", "bb"));
  EXPECT_EQ(text.GetLength(), 131072u);
  EXPECT_EQ(text.CharAt(0), 'b');
  EXPECT_EQ(text.CharAt(131071), 'b');
  EXPECT_TRUE(text.ReplaceAll("BB", "c", kCompareUpper, 65536));
  EXPECT_EQ(text.GetLength(), 65536u + 32768u);
  EXPECT_EQ(text.CharAt(65535), 'b');
  EXPECT_EQ(text.CharAt(65536), 'c');
}
