// The template reader: the fields of both forms as the resource compiler
// writes them, and every cut of a template refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Resource.h"
#include "platform/controls/Button.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/controls/Static.h"
#include "platform/user/WindowTypes.h"

namespace {

std::vector<BYTE> TemplateBytes(WORD id) {
  HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(5));
  if (found == nullptr)
    return {};
  const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
  return std::vector<BYTE>(data, data + SizeofResource(nullptr, found));
}

TEST(DialogTemplate, TheExtendedFormGivesItsFontAndItems) {
  const std::vector<BYTE> bytes = TemplateBytes(2006);
  ASSERT_FALSE(bytes.empty());
  SDialogTemplate read;
  ASSERT_TRUE(ReadDialogTemplate(bytes.data(), bytes.size(), read));
  EXPECT_TRUE(read.extended);
  EXPECT_EQ(read.cx, 160);
  EXPECT_EQ(read.cy, 104);
  EXPECT_TRUE(read.hasFont);
  EXPECT_EQ(read.pointSize, 8);
  EXPECT_EQ(read.face, u"System");
  EXPECT_EQ(read.title, u"General");
  EXPECT_EQ(read.style & (DS_CENTER | WS_CAPTION), DS_CENTER | WS_CAPTION);
  ASSERT_EQ(read.items.size(), 8u);
  const SDialogItemTemplate& label = read.items[0];
  EXPECT_EQ(label.id, 542u);
  EXPECT_TRUE(label.windowClass.isNumber);
  EXPECT_EQ(label.windowClass.number, 0x0082);
  EXPECT_EQ(label.title.text, u"Interface language");
  EXPECT_EQ(label.x, 4);
  EXPECT_EQ(label.y, 6);
  EXPECT_EQ(label.cx, 61);
  EXPECT_EQ(label.cy, 8);
  const SDialogItemTemplate& radio = read.items[2];
  EXPECT_EQ(radio.id, 552u);
  EXPECT_EQ(radio.style & BS_TYPEMASK, BS_AUTORADIOBUTTON);
  EXPECT_EQ(radio.style & (WS_GROUP | WS_TABSTOP), WS_GROUP | WS_TABSTOP);
  EXPECT_EQ(read.size, bytes.size());
}

TEST(DialogTemplate, TheShortFormGivesItsItemsAndIgnoresBytesAfterThem) {
  std::vector<BYTE> bytes = TemplateBytes(669);
  ASSERT_FALSE(bytes.empty());
  bytes.insert(bytes.end(), {0xEE, 0xEE, 0xEE, 0xEE});
  SDialogTemplate read;
  ASSERT_TRUE(ReadDialogTemplate(bytes.data(), bytes.size(), read));
  EXPECT_FALSE(read.extended);
  EXPECT_EQ(read.size, bytes.size() - 4);
  ASSERT_EQ(read.items.size(), 5u);
  EXPECT_EQ(read.items[0].style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(read.items[3].title.text, u"Save As...");
  EXPECT_EQ(read.items[3].style & BS_MULTILINE, BS_MULTILINE);
  EXPECT_EQ(read.items[4].style & SS_TYPEMASK, SS_CENTER);
  EXPECT_EQ(read.items[4].creationSize, 0);
}

TEST(DialogTemplate, EveryCutOfATemplateIsRefused) {
  for (WORD id : {WORD{669}, WORD{2006}, WORD{662}}) {
    const std::vector<BYTE> bytes = TemplateBytes(id);
    ASSERT_FALSE(bytes.empty());
    for (size_t size = 0; size < bytes.size(); ++size) {
      SDialogTemplate read;
      EXPECT_FALSE(ReadDialogTemplate(bytes.data(), size, read)) << id << " cut to " << size;
      EXPECT_TRUE(read.items.empty());
    }
  }
}

TEST(DialogTemplate, AnExtendedHeadOfAnotherVersionOrAnItemWithoutAClassIsRefused) {
  std::vector<BYTE> bytes = TemplateBytes(2006);
  ASSERT_FALSE(bytes.empty());
  bytes[0] = 2;
  SDialogTemplate read;
  EXPECT_FALSE(ReadDialogTemplate(bytes.data(), bytes.size(), read));
  // One item whose class is an empty text.
  const std::vector<WORD> words = {0x0000, 0x8000, 0, 0, 1, 0, 0, 40, 20, 0, 0, 0,
                                   0x0000, 0x5000, 0, 0, 1, 1, 20, 8, 1, 0, 0, 0};
  EXPECT_FALSE(ReadDialogTemplate(words.data(), words.size() * 2, read));
  EXPECT_FALSE(ReadDialogTemplate(nullptr, 100, read));
}

}  // namespace
