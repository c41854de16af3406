// The DROPFILES block of CF_HDROP, read within its size, and the data
// object that hands it out.
#include "platform/com/DataObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Memory.h"

namespace {

std::vector<BYTE> Block(DWORD offset, BOOL wide, const std::vector<BYTE>& names) {
  std::vector<BYTE> block(20, 0);
  for (int i = 0; i < 4; ++i) {
    block[i] = static_cast<BYTE>(offset >> (8 * i));
    block[16 + i] = static_cast<BYTE>(static_cast<DWORD>(wide) >> (8 * i));
  }
  block.insert(block.end(), names.begin(), names.end());
  return block;
}

std::vector<BYTE> Wide(const std::u16string& text) {
  std::vector<BYTE> bytes;
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<BYTE>(unit));
    bytes.push_back(static_cast<BYTE>(unit >> 8));
  }
  return bytes;
}

TEST(DropFiles, NamesAreReadWithinTheBlock) {
  struct Case {
    const char* what;
    std::vector<BYTE> block;
    UINT index;
    HRESULT result;
    std::u16string name;
  };
  const std::u16string two(u"\\a b.txt\0\\c.txt\0\0", 17);
  const Case cases[] = {
      {"the first", Block(20, TRUE, Wide(two)), 0, S_OK, u"\\a b.txt"},
      {"the second", Block(20, TRUE, Wide(two)), 1, S_OK, u"\\c.txt"},
      {"past the list", Block(20, TRUE, Wide(two)), 2, STG_E_INVALIDPARAMETER, u""},
      {"bytes", Block(20, FALSE, {'x', '.', 't', 0, 0}), 0, S_OK, u"x.t"},
      {"a later offset", Block(24, TRUE, Wide(std::u16string(u"zz\\d\0\0", 6))), 0, S_OK, u"\\d"},
      {"offset past the block", Block(60, TRUE, Wide(two)), 0, STG_E_INVALIDPARAMETER, u""},
      {"offset at the end", Block(20 + 34, TRUE, Wide(two)), 0, STG_E_INVALIDPARAMETER, u""},
      {"offset in the header", Block(4, TRUE, Wide(two)), 0, STG_E_INVALIDPARAMETER, u""},
      {"name without its NUL", Block(20, TRUE, Wide(u"\\abc")), 0, STG_E_INVALIDPARAMETER, u""},
      {"half a unit", Block(20, TRUE, {'a', 0, 'b'}), 0, STG_E_INVALIDPARAMETER, u""},
      {"an empty list", Block(20, TRUE, {0, 0}), 0, STG_E_INVALIDPARAMETER, u""},
      {"a short header", std::vector<BYTE>(19, 0), 0, STG_E_INVALIDPARAMETER, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::u16string name = u"old";
    EXPECT_EQ(ReadDroppedFileName(c.block.data(), c.block.size(), c.index, name), c.result);
    EXPECT_EQ(name, c.name);
  }
  std::u16string name;
  EXPECT_EQ(ReadDroppedFileName(nullptr, 40, 0, name), STG_E_INVALIDPARAMETER);
}

TEST(DropFiles, TheDataObjectHandsOutANewBlockEachTime) {
  IDataObject* data = nullptr;
  ASSERT_EQ(CreateFileDropDataObject({u"\\My Documents\\a.txt", u"\\b.txt"}, &data), S_OK);
  FORMATETC format{static_cast<CLIPFORMAT>(CF_HDROP), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  for (int round = 0; round < 2; ++round) {
    STGMEDIUM medium{};
    ASSERT_EQ(data->GetData(&format, &medium), S_OK);
    EXPECT_EQ(medium.tymed, TYMED_HGLOBAL);
    EXPECT_EQ(medium.pUnkForRelease, nullptr);
    const auto* block = static_cast<const BYTE*>(medium.hGlobal);
    const size_t size = LocalSize(medium.hGlobal);
    EXPECT_EQ(size, 20u + (20 + 7 + 1) * 2);
    std::u16string name;
    EXPECT_EQ(ReadDroppedFileName(block, size, 0, name), S_OK);
    EXPECT_EQ(name, u"\\My Documents\\a.txt");
    EXPECT_EQ(ReadDroppedFileName(block, size, 1, name), S_OK);
    EXPECT_EQ(name, u"\\b.txt");
    ReleaseStgMedium(&medium);
    EXPECT_EQ(medium.hGlobal, nullptr);
  }
  FORMATETC text{static_cast<CLIPFORMAT>(CF_UNICODETEXT), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  EXPECT_EQ(data->GetData(&text, &medium), DV_E_FORMATETC);
  EXPECT_EQ(medium.hGlobal, nullptr);
  FORMATETC noGlobal = format;
  noGlobal.tymed = 0;
  EXPECT_EQ(data->QueryGetData(&noGlobal), DV_E_TYMED);
  EXPECT_EQ(data->Release(), 0u);
  EXPECT_EQ(CreateFileDropDataObject({u""}, &data), E_INVALIDARG);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(MakeDropFilesBlock({std::u16string(u"a\0b", 3)}), nullptr);
}

}  // namespace
