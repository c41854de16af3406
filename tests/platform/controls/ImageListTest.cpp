// Image lists: cutting strips into images, masks from a colour or a
// bitmap, and drawing over a coloured background.
#include "platform/controls/ImageList.h"

#include "tests/platform/controls/CommonControlsFixture.h"

namespace {

constexpr COLORREF kRed = RGB(200, 0, 0);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kBlue = RGB(0, 0, 180);

class ImageListTest : public CommonControlsTest {
protected:
  ImageListTest() {
    m_dc = CreateCompatibleDC(nullptr);
    m_target = CreateBitmap(40, 20, 1, 32, nullptr);
    m_old = SelectObject(m_dc, m_target);
  }
  ~ImageListTest() override {
    SelectObject(m_dc, m_old);
    DeleteObject(m_target);
    DeleteDC(m_dc);
  }
  void Background(COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    RECT all{0, 0, 40, 20};
    FillRect(m_dc, &all, brush);
    DeleteObject(brush);
  }

  HDC m_dc = nullptr;
  HBITMAP m_target = nullptr;
  HGDIOBJ m_old = nullptr;
};

}  // namespace

TEST_F(ImageListTest, AStripIsCutIntoImagesOfTheListsWidth) {
  HIMAGELIST list = ImageList_Create(10, 10, ILC_COLOR32 | ILC_MASK, 1, 1);
  ASSERT_NE(list, nullptr);
  HBITMAP three = Strip(10, {kRed, kGreen, kBlue});
  EXPECT_EQ(ImageList_AddMasked(list, three, kMaskColour), 0);
  EXPECT_EQ(ImageList_AddMasked(list, three, kMaskColour), 3);  // grows past its first room
  EXPECT_EQ(ImageList_GetImageCount(list), 6);
  int cx = 0;
  int cy = 0;
  EXPECT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
  EXPECT_EQ(cx, 10);
  EXPECT_EQ(cy, 10);
  // The images added first are still there after the list grew.
  Background(kBlue);
  EXPECT_TRUE(ImageList_Draw(list, 1, m_dc, 0, 0, ILD_TRANSPARENT));
  EXPECT_EQ(GetPixel(m_dc, 5, 5), kGreen);
  EXPECT_FALSE(ImageList_Draw(list, 6, m_dc, 0, 0, ILD_NORMAL));
  EXPECT_FALSE(ImageList_Draw(list, -1, m_dc, 0, 0, ILD_NORMAL));
  EXPECT_TRUE(ImageList_Remove(list, 0));
  EXPECT_EQ(ImageList_GetImageCount(list), 5);
  EXPECT_TRUE(ImageList_Draw(list, 0, m_dc, 0, 0, ILD_TRANSPARENT));
  EXPECT_EQ(GetPixel(m_dc, 5, 5), kGreen);
  DeleteObject(three);
  EXPECT_TRUE(ImageList_Destroy(list));
  EXPECT_EQ(ImageList_Create(0, 10, ILC_COLOR32, 1, 1), nullptr);
  EXPECT_EQ(ImageList_AddMasked(nullptr, nullptr, kMaskColour), -1);
}

TEST_F(ImageListTest, MaskedImagesLetTheBackgroundShowWhereTheMaskColourWas) {
  HIMAGELIST list = MaskedList(10, {kRed, kGreen});
  struct Case {
    UINT style;
    COLORREF listBackground;
    COLORREF border;  // what the image's mask-coloured frame comes out as
  };
  for (auto [style, listBackground, border] :
       {Case{ILD_TRANSPARENT, CLR_NONE, kBlue}, {ILD_NORMAL, CLR_NONE, kBlue},
        {ILD_TRANSPARENT, RGB(1, 2, 3), kBlue}, {ILD_NORMAL, RGB(1, 2, 3), RGB(1, 2, 3)}}) {
    ImageList_SetBkColor(list, listBackground);
    Background(kBlue);
    ASSERT_TRUE(ImageList_Draw(list, 1, m_dc, 5, 5, style));
    EXPECT_EQ(GetPixel(m_dc, 10, 10), kGreen) << style;
    EXPECT_EQ(GetPixel(m_dc, 5, 5), border) << style;     // the frame's corner
    EXPECT_EQ(GetPixel(m_dc, 14, 10), border) << style;   // its right edge
    EXPECT_EQ(GetPixel(m_dc, 4, 4), kBlue) << style;      // outside the image
    EXPECT_EQ(GetPixel(m_dc, 15, 10), kBlue) << style;
  }
  // The mask alone.
  ImageList_SetBkColor(list, CLR_NONE);
  Background(kBlue);
  ImageList_Draw(list, 0, m_dc, 0, 0, ILD_MASK);
  EXPECT_EQ(GetPixel(m_dc, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(m_dc, 5, 5), RGB(0, 0, 0));
}

TEST_F(ImageListTest, AMaskBitmapOrNoMaskAtAll) {
  // A monochrome mask: white is transparent.
  HIMAGELIST masked = ImageList_Create(4, 4, ILC_COLOR32 | ILC_MASK, 1, 1);
  HBITMAP picture = Strip(4, {kRed}, 0);
  const BYTE maskBits[] = {0xF0, 0, 0x00, 0, 0x00, 0, 0x00, 0};  // the top row transparent
  HBITMAP mask = CreateBitmap(4, 4, 1, 1, maskBits);
  EXPECT_EQ(ImageList_Add(masked, picture, mask), 0);
  Background(kBlue);
  ImageList_Draw(masked, 0, m_dc, 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(GetPixel(m_dc, 2, 0), kBlue);
  EXPECT_EQ(GetPixel(m_dc, 2, 1), kRed);
  // An unmasked list copies the whole picture, mask colour and all.
  HIMAGELIST plain = ImageList_Create(10, 10, ILC_COLOR32, 1, 1);
  HBITMAP framed = Strip(10, {kGreen});
  EXPECT_EQ(ImageList_AddMasked(plain, framed, kMaskColour), 0);
  Background(kBlue);
  ImageList_Draw(plain, 0, m_dc, 0, 0, ILD_TRANSPARENT);
  EXPECT_EQ(GetPixel(m_dc, 0, 0), kMaskColour);
  EXPECT_EQ(GetPixel(m_dc, 5, 5), kGreen);
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(picture), static_cast<HGDIOBJ>(mask), static_cast<HGDIOBJ>(framed)})
    DeleteObject(object);
  ImageList_Destroy(masked);
  ImageList_Destroy(plain);
}

TEST_F(ImageListTest, LoadingAMissingBitmapAnswersNull) {
  EXPECT_EQ(ImageList_LoadBitmapW(nullptr, MAKEINTRESOURCEW(4321), 18, 9, kMaskColour), nullptr);
  EXPECT_EQ(ImageList_LoadImageW(nullptr, MAKEINTRESOURCEW(4321), 18, 9, kMaskColour, 1, 0), nullptr);
}
