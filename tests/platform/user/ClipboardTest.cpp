// The clipboard: opening, formats in set order, data that is refused,
// registered formats and the bridge to other programs.
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/Error.h"
#include "platform/Memory.h"
#include "platform/backend/ClipboardBridge.h"
#include "tests/platform/user/UserFixture.h"

namespace {

HLOCAL Text(const std::u16string& text) {
  const size_t bytes = (text.size() + 1) * sizeof(WCHAR);
  HLOCAL block = LocalAlloc(LMEM_FIXED, bytes);
  std::memcpy(block, text.c_str(), bytes);
  return block;
}

HLOCAL Bytes(const char* bytes, size_t size) {
  HLOCAL block = LocalAlloc(LMEM_FIXED, size);
  std::memcpy(block, bytes, size);
  return block;
}

class ClipboardTest : public UserTest {
protected:
  ClipboardTest() { m_window = Make(u"Main", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100); }
  ~ClipboardTest() override {
    InstallClipboardBridge(nullptr);
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      CloseClipboard();
    }
    DestroyWindow(m_window);
  }
  HWND m_window = nullptr;
};

class CFakeBridge : public CClipboardBridge {
public:
  void Publish(const std::vector<SClipboardItem>& items) override { published = items; }
  bool TakeForeignChange(std::vector<SClipboardFormat>& formats) override {
    if (!foreignChanged)
      return false;
    foreignChanged = false;
    formats = foreign;
    return true;
  }
  bool Fetch(const SClipboardFormat& format, std::vector<BYTE>& bytes) override {
    fetched.push_back(format);
    if (format.format != CF_UNICODETEXT && format.name != u"Pembrolite Exchange")
      return false;
    const char16_t text[] = u"from afar";  // arrives without its NUL
    bytes.assign(reinterpret_cast<const BYTE*>(text), reinterpret_cast<const BYTE*>(text) + 18);
    return true;
  }
  std::vector<SClipboardItem> published;
  bool foreignChanged = false;
  std::vector<SClipboardFormat> foreign;
  std::vector<SClipboardFormat> fetched;
};

}  // namespace

TEST_F(ClipboardTest, DataRoundTripsAndFormatsComeInTheOrderSet) {
  const UINT exchange = RegisterClipboardFormatW(u"Pembrolite Exchange");
  ASSERT_TRUE(OpenClipboard(m_window));
  ASSERT_TRUE(EmptyClipboard());
  HLOCAL text = Text(u"casa");
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, text), text);
  EXPECT_NE(SetClipboardData(exchange, Bytes("\x01\x02", 2)), nullptr);
  EXPECT_NE(SetClipboardData(CF_TEXT, Bytes("casa", 5)), nullptr);
  // Setting a format again replaces its data in place.
  HLOCAL again = Text(u"house");
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, again), again);
  ASSERT_TRUE(CloseClipboard());

  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
  EXPECT_EQ(CountClipboardFormats(), 3);
  EXPECT_EQ(GetClipboardOwner(), m_window);
  EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);  // not open
  ASSERT_TRUE(OpenClipboard(nullptr));
  std::vector<UINT> formats;
  for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format))
    formats.push_back(format);
  EXPECT_EQ(formats, (std::vector<UINT>{CF_UNICODETEXT, exchange, CF_TEXT}));
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(GetClipboardData(CF_UNICODETEXT))), u"house");
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(EnumClipboardFormats(0), 0u);
  ASSERT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
}

TEST_F(ClipboardTest, DataIsRefusedWithoutOpeningOrOfTheWrongFormat) {
  HLOCAL text = Text(u"casa");
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, text), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  EXPECT_FALSE(EmptyClipboard());
  ASSERT_TRUE(OpenClipboard(m_window));
  struct Case { const char* what; UINT format; HLOCAL data; DWORD error; };
  const Case cases[] = {
      {"text without its NUL", CF_UNICODETEXT, Bytes("c\0a\0", 4), ERROR_INVALID_DATA},
      {"half a unit of NUL", CF_UNICODETEXT, Bytes("c\0\0", 3), ERROR_INVALID_DATA},
      {"narrow text without its NUL", CF_TEXT, Bytes("casa", 4), ERROR_INVALID_DATA},
      {"a memory block as a bitmap", CF_BITMAP, Bytes("BM", 2), ERROR_INVALID_DATA},
      {"format 0", 0, Bytes("x", 1), ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SetClipboardData(c.format, c.data), nullptr) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
    LocalFree(c.data);  // refused data stays the caller's
  }
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, nullptr), nullptr);
  HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
  EXPECT_EQ(SetClipboardData(CF_BITMAP, bitmap), bitmap);
  EXPECT_EQ(CountClipboardFormats(), 1);
  CloseClipboard();
  LocalFree(text);
}

TEST_F(ClipboardTest, AnotherThreadCannotOpenItWhileItIsOpen) {
  ASSERT_TRUE(OpenClipboard(m_window));
  EXPECT_TRUE(OpenClipboard(m_window));
  BOOL opened = TRUE;
  DWORD error = 0;
  std::thread other([&] {
    opened = OpenClipboard(nullptr);
    error = GetLastError();
  });
  other.join();
  EXPECT_FALSE(opened);
  EXPECT_EQ(error, ERROR_ACCESS_DENIED);
  CloseClipboard();
}

TEST_F(ClipboardTest, RegisteredFormatsKeepTheirNameAndIgnoreCase) {
  const UINT format = RegisterClipboardFormatW(u"Pembrolite Exchange");
  EXPECT_GE(format, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormatW(u"PEMBROLITE exchange"), format);
  EXPECT_NE(RegisterClipboardFormatW(u"Another"), format);
  EXPECT_EQ(RegisterClipboardFormatW(u""), 0u);
  WCHAR name[64] = {};
  EXPECT_EQ(GetClipboardFormatNameW(format, name, 64), 19);
  EXPECT_EQ(std::u16string(name), u"Pembrolite Exchange");
  EXPECT_EQ(GetClipboardFormatNameW(format, name, 5), 4);
  EXPECT_EQ(std::u16string(name), u"Pemb");
  EXPECT_EQ(GetClipboardFormatNameW(CF_UNICODETEXT, name, 64), 0);
}

TEST_F(ClipboardTest, TheBridgeGetsWhatIsSetAndServesWhatOthersSet) {
  CFakeBridge bridge;
  InstallClipboardBridge(&bridge);
  const UINT exchange = RegisterClipboardFormatW(u"Pembrolite Exchange");
  ASSERT_TRUE(OpenClipboard(m_window));
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, Text(u"si"));
  SetClipboardData(exchange, Bytes("\x07", 1));
  CloseClipboard();
  ASSERT_EQ(bridge.published.size(), 2u);
  EXPECT_EQ(bridge.published[0].format.format, CF_UNICODETEXT);
  EXPECT_EQ(bridge.published[0].bytes.size(), 6u);
  EXPECT_EQ(bridge.published[1].format.name, u"Pembrolite Exchange");
  EXPECT_EQ(bridge.published[1].bytes, std::vector<BYTE>{7});

  // Another program takes the clipboard: its formats replace ours and
  // their data are fetched when asked for.
  bridge.foreignChanged = true;
  bridge.foreign = {SClipboardFormat{CF_UNICODETEXT, u""}, SClipboardFormat{0, u"pembrolite exchange"},
                    SClipboardFormat{0xC123, u"Elsewhere"}};
  EXPECT_TRUE(IsClipboardFormatAvailable(exchange));
  EXPECT_EQ(CountClipboardFormats(), 3);
  EXPECT_EQ(GetClipboardOwner(), nullptr);
  ASSERT_TRUE(OpenClipboard(m_window));
  EXPECT_TRUE(bridge.fetched.empty());
  auto* text = static_cast<const char16_t*>(GetClipboardData(CF_UNICODETEXT));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text), u"from afar");
  EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), text);  // fetched once
  EXPECT_EQ(bridge.fetched.size(), 1u);
  EXPECT_EQ(GetClipboardData(RegisterClipboardFormatW(u"Elsewhere")), nullptr);
  CloseClipboard();
  EXPECT_EQ(bridge.published.size(), 2u);  // nothing changed here
}
