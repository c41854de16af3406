#include "platform/Registry.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/File.h"
#include "platform/Heap.h"
#include "tests/platform/CrashHelper.h"

namespace {

class RegistryTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kregXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    m_folder = m_root / "config" / "kestrelon";
    SetRegistryFolder(m_folder.c_str());
  }
  void TearDown() override {
    SetRegistryFolder(nullptr);
    std::filesystem::remove_all(m_root);
  }

  std::filesystem::path StorePath() const { return m_folder / "registry.txt"; }
  void PutStore(const std::string& bytes) {
    std::filesystem::create_directories(m_folder);
    std::ofstream(StorePath(), std::ios::binary) << bytes;
  }
  // The file, once this process has written what it has pending.
  std::string GetStore() const {
    EXPECT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
    std::ifstream in(StorePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The store's lines that are not comments.
  std::vector<std::string> ValueLines() const {
    std::vector<std::string> lines;
    std::string text = GetStore();
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      std::string line = text.substr(start, end - start);
      if (!line.empty() && line[0] != '#')
        lines.push_back(line);
      if (end == std::string::npos)
        break;
      start = end + 1;
    }
    return lines;
  }

  static LONG SetText(HKEY key, const char16_t* name, const std::u16string& text) {
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * 2));
  }
  // The REG_SZ value as text; "<absent>" when it cannot be read.
  static std::u16string GetText(HKEY key, const char16_t* name) {
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
      return u"<absent>";
    std::vector<BYTE> bytes(size + 2);
    if (RegQueryValueExW(key, name, nullptr, &type, bytes.data(), &size) != ERROR_SUCCESS ||
        type != REG_SZ || size % 2 != 0 || size < 2)
      return u"<bad>";
    std::u16string text(reinterpret_cast<const char16_t*>(bytes.data()), size / 2);
    EXPECT_EQ(text.back(), u'\0');
    text.pop_back();
    return text;
  }
  static bool Absent(HKEY key, const char16_t* name) {
    DWORD size = 0;
    return RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size) == ERROR_FILE_NOT_FOUND;
  }

  // The file as it is now, without writing what is pending.
  std::string FileBytes() const {
    std::ifstream in(StorePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static HKEY Create(HKEY parent, const char16_t* path) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(parent, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    return key;
  }
  static bool Opens(HKEY parent, const char16_t* path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(parent, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
      return false;
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    return true;
  }
  static LONG SetNumber(HKEY key, const char16_t* name, DWORD number) {
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4);
  }
  static std::vector<std::u16string> SubKeys(HKEY key) {
    std::vector<std::u16string> names;
    for (DWORD index = 0;; ++index) {
      WCHAR name[64];
      DWORD length = 64;
      LONG result = RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
      if (result != ERROR_SUCCESS) {
        EXPECT_EQ(result, ERROR_NO_MORE_ITEMS);
        return names;
      }
      names.emplace_back(name, length);
    }
  }
  static std::vector<std::u16string> ValueNames(HKEY key) {
    std::vector<std::u16string> names;
    for (DWORD index = 0;; ++index) {
      WCHAR name[64];
      DWORD length = 64;
      LONG result = RegEnumValueW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
      if (result != ERROR_SUCCESS) {
        EXPECT_EQ(result, ERROR_NO_MORE_ITEMS);
        return names;
      }
      names.emplace_back(name, length);
    }
  }

  std::filesystem::path m_root;
  std::filesystem::path m_folder;
};

TEST_F(RegistryTest, ReadingAMissingStoreCreatesNothing) {
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Wendrel", 0, KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);
  EXPECT_TRUE(Absent(HKEY_CLASSES_ROOT, u"MTAPI\\Servers\\/x/kestrelon\\SharedPath"));
  EXPECT_FALSE(std::filesystem::exists(m_root / "config"));
  // A root opens whole: an empty sub-key names the root itself.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"", 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_FALSE(std::filesystem::exists(m_root / "config"));
}

TEST_F(RegistryTest, ValuesOfTheThreeTypesAreStoredAsReadableLines) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Wendrel", 0, nullptr,
                            REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  EXPECT_EQ(SetText(key, u"InterfaceLang", u"Espa\u00F1ol\tdos%"), ERROR_SUCCESS);
  DWORD number = 4000000000u;
  EXPECT_EQ(RegSetValueExW(key, u"Direction", 0, REG_DWORD, reinterpret_cast<BYTE*>(&number), 4),
            ERROR_SUCCESS);
  const BYTE time[8] = {0x00, 0x1A, 0xFF, 0x7F, 0x80, 0x01, 0x02, 0xC3};
  EXPECT_EQ(RegSetValueExW(key, u"LastRun", 0, REG_BINARY, time, 8), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

  EXPECT_EQ(ValueLines(),
            (std::vector<std::string>{
                "HKEY_CURRENT_USER\tSoftware\\Wendrel",
                "HKEY_CURRENT_USER\tSoftware\\Wendrel\tInterfaceLang\tREG_SZ\t"
                "Espa\xC3\xB1ol%09dos%25",
                "HKEY_CURRENT_USER\tSoftware\\Wendrel\tDirection\tREG_DWORD\t4000000000",
                "HKEY_CURRENT_USER\tSoftware\\Wendrel\tLastRun\tREG_BINARY\t"
                "00 1a ff 7f 80 01 02 c3"}));

  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"software\\WENDREL", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(GetText(key, u"interfacelang"), u"Espa\u00F1ol\tdos%");
  DWORD type = 0, read = 0, size = 4;
  EXPECT_EQ(
      RegQueryValueExW(key, u"Direction", nullptr, &type, reinterpret_cast<BYTE*>(&read), &size),
      ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(read, 4000000000u);
  BYTE back[8] = {};
  size = 8;
  EXPECT_EQ(RegQueryValueExW(key, u"LastRun", nullptr, &type, back, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(std::vector<BYTE>(back, back + 8), std::vector<BYTE>(time, time + 8));
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Wendrel", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  // The key on the way exists through the one below it.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RegistryTest, AHandWrittenStoreIsRead) {
  PutStore(
      "# written by hand\r\n"
      "\n"
      "hkey_current_user\tSoftware\\Tool\tWidth\treg_dword\t0x2A\r\n"
      "HKEY_CURRENT_USER\t\\Software\\\\Tool\\\tBytes\tREG_BINARY\t0a0B  ff\n"
      "HKEY_CURRENT_USER\tSoftware\\Tool\t\tREG_SZ\tunnamed\n"
      "HKEY_CLASSES_ROOT\t\tMTAPI\\Servers\\/Program Files/Tool/kestrelon\\SharedPath\tREG_SZ\t"
      "\\Storage Card\\Kv %F0%9F%98%80\xF0\x9F\x98\x80%uD800\n"
      "HKEY_CURRENT_USER\tSoftware\\Tool\tWidth\tREG_DWORD\t7");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Tool", 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD width = 0, size = 4, type = 0;
  EXPECT_EQ(RegQueryValueExW(key, u"Width", nullptr, &type, reinterpret_cast<BYTE*>(&width), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(width, 42u) << "the first line of a value counts";
  BYTE bytes[3] = {};
  size = 3;
  EXPECT_EQ(RegQueryValueExW(key, u"Bytes", nullptr, &type, bytes, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(bytes[0], 0x0A);
  EXPECT_EQ(bytes[1], 0x0B);
  EXPECT_EQ(bytes[2], 0xFF);
  EXPECT_EQ(GetText(key, nullptr), u"unnamed");
  EXPECT_EQ(GetText(key, u""), u"unnamed");
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  // Escapes give the units they name; the escaped bytes of a UTF-8
  // sequence are units of their own.
  EXPECT_EQ(
      GetText(HKEY_CLASSES_ROOT, u"mtapi\\servers\\/program files/tool/kestrelon\\sharedpath"),
      std::u16string(u"\\Storage Card\\Kv \u00F0\u009F\u0098\u0080\U0001F600") + u'\xD800');
}

TEST_F(RegistryTest, DamagedLinesAnswerNotFoundAndAreKept) {
  const std::string damaged =
      "HKEY_CURRENT_USER\tSoftware\\Tool\tRoot\tREG_SZ\n"  // four fields
      "HKEY_NOWHERE\tSoftware\\Tool\tRoot\tREG_SZ\tx\n"
      "HKEY_CURRENT_USER\tSoftware\\Tool\tMulti\tREG_MULTI_SZ\tx\n"
      "HKEY_CURRENT_USER\tSoftware\\Tool\tBig\tREG_DWORD\t4294967296\n"
      "HKEY_CURRENT_USER\tSoftware\\Tool\tMinus\tREG_DWORD\t-1\n"
      "HKEY_CURRENT_USER\tSoftware\\Tool\tOdd\tREG_BINARY\t0a0\n"
      "HKEY_CURRENT_USER\tSoftware\\Tool\tEscape\tREG_SZ\t50%G1\n"
      "HKEY_CURRENT_USER\tSoftware\\Tool\tLatin\tREG_SZ\tEspa\xF1ol\n"
      "HKEY_CURRENT_USER\tSoftware\\Tool\tLong\tREG_SZ\t\xC0\xAF\n"
      "HKEY_CURRENT_USER\tSoftware\\Tool\tCut\tREG_SZ\t\xE2\x82\n"
      "HKEY_CURRENT_USER\tSoftware\\Tool\tGood\tREG_SZ\tyes\n"
      "\x01\x02garbage\n";
  PutStore(damaged + "HKEY_CURRENT_USER\tSoftware\\Tool\tHalf\tREG_SZ\tcut o");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Tool", 0, KEY_READ, &key), ERROR_SUCCESS);
  for (const char16_t* name :
       {u"Root", u"Multi", u"Big", u"Minus", u"Odd", u"Escape", u"Latin", u"Long", u"Cut"})
    EXPECT_TRUE(Absent(key, name))
        << std::string(name, name + std::char_traits<char16_t>::length(name));
  EXPECT_EQ(GetText(key, u"Good"), u"yes");
  EXPECT_EQ(GetText(key, u"Half"), u"cut o") << "a last line without its line end is whole";

  EXPECT_EQ(SetText(key, u"Good", u"again"), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(GetStore(),
            "HKEY_CURRENT_USER\tSoftware\\Tool\tRoot\tREG_SZ\n"
            "HKEY_NOWHERE\tSoftware\\Tool\tRoot\tREG_SZ\tx\n"
            "HKEY_CURRENT_USER\tSoftware\\Tool\tMulti\tREG_MULTI_SZ\tx\n"
            "HKEY_CURRENT_USER\tSoftware\\Tool\tBig\tREG_DWORD\t4294967296\n"
            "HKEY_CURRENT_USER\tSoftware\\Tool\tMinus\tREG_DWORD\t-1\n"
            "HKEY_CURRENT_USER\tSoftware\\Tool\tOdd\tREG_BINARY\t0a0\n"
            "HKEY_CURRENT_USER\tSoftware\\Tool\tEscape\tREG_SZ\t50%G1\n"
            "HKEY_CURRENT_USER\tSoftware\\Tool\tLatin\tREG_SZ\tEspa\xF1ol\n"
            "HKEY_CURRENT_USER\tSoftware\\Tool\tLong\tREG_SZ\t\xC0\xAF\n"
            "HKEY_CURRENT_USER\tSoftware\\Tool\tCut\tREG_SZ\t\xE2\x82\n"
            "HKEY_CURRENT_USER\tSoftware\\Tool\tGood\tREG_SZ\tagain\n"
            "\x01\x02garbage\n"
            "HKEY_CURRENT_USER\tSoftware\\Tool\tHalf\tREG_SZ\tcut o\n");
}

TEST_F(RegistryTest, AValueNameWithBackslashesIsOneNameUnderTheRoot) {
  const char16_t* name = u"MTAPI\\Servers\\/Program Files/Tool/kestrelon\\SharedPath";
  EXPECT_EQ(SetText(HKEY_CLASSES_ROOT, name, u"\\Storage Card\\Shared"), ERROR_SUCCESS);
  EXPECT_EQ(GetText(HKEY_CLASSES_ROOT, name), u"\\Storage Card\\Shared");
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"MTAPI\\Servers", 0, KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(Absent(HKEY_CLASSES_ROOT, u"SharedPath"));
  EXPECT_EQ(ValueLines(),
            (std::vector<std::string>{"HKEY_CLASSES_ROOT\t\tMTAPI\\Servers\\/Program Files/Tool/"
                                      "kestrelon\\SharedPath\tREG_SZ\t\\Storage Card\\Shared"}));
  // Setting it again under another spelling keeps one line.
  EXPECT_EQ(SetText(HKEY_CLASSES_ROOT, u"mtapi\\servers\\/program files/tool/kestrelon\\sharedpath",
                    u"x"),
            ERROR_SUCCESS);
  EXPECT_EQ(ValueLines().size(), 1u);
  EXPECT_EQ(GetText(HKEY_CLASSES_ROOT, name), u"x");
}

TEST_F(RegistryTest, QueriesReportSizesAndRefuseShortRoom) {
  EXPECT_EQ(SetText(HKEY_CURRENT_USER, u"Name", u"abc"), ERROR_SUCCESS);
  DWORD type = 0, size = 0;
  EXPECT_EQ(RegQueryValueExW(HKEY_CURRENT_USER, u"Name", nullptr, &type, nullptr, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(type, REG_SZ);
  BYTE room[8];
  memset(room, 0x55, sizeof room);
  size = 7;
  EXPECT_EQ(RegQueryValueExW(HKEY_CURRENT_USER, u"Name", nullptr, nullptr, room, &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(room[0], 0x55) << "nothing copied";
  EXPECT_EQ(RegQueryValueExW(HKEY_CURRENT_USER, u"Name", nullptr, nullptr, room, nullptr),
            ERROR_INVALID_PARAMETER);
  // Text set without its NUL comes back with one.
  EXPECT_EQ(RegSetValueExW(HKEY_CURRENT_USER, u"Bare", 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(u"ab"), 4),
            ERROR_SUCCESS);
  EXPECT_EQ(GetText(HKEY_CURRENT_USER, u"Bare"), u"ab");
  EXPECT_EQ(RegSetValueExW(HKEY_CURRENT_USER, u"Empty", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
  size = 5;
  EXPECT_EQ(RegQueryValueExW(HKEY_CURRENT_USER, u"Empty", nullptr, &type, room, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(type, REG_BINARY);
}

TEST_F(RegistryTest, WritesOfOtherShapesAndBadHandlesAreRefused) {
  const BYTE bytes[5] = {1, 2, 3, 4, 5};
  struct Case {
    DWORD type, size;
  };
  for (auto [type, size] : {Case{REG_SZ, 3}, {REG_DWORD, 3}, {REG_DWORD, 5}, {7, 4}, {REG_NONE, 0}})
    EXPECT_EQ(RegSetValueExW(HKEY_CURRENT_USER, u"x", 0, type, bytes, size),
              ERROR_INVALID_PARAMETER)
        << type << " " << size;
  EXPECT_FALSE(std::filesystem::exists(StorePath()));

  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"A", 0, nullptr, 0, 0, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  HKEY other = nullptr;
  EXPECT_EQ(RegOpenKeyExW(key, u"B", 0, 0, &other), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegSetValueExW(key, u"x", 0, REG_BINARY, bytes, 5), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
}

TEST_F(RegistryTest, AStoreThatCannotBeWrittenStaysAsItWas) {
  EXPECT_EQ(SetText(HKEY_CURRENT_USER, u"Kept", u"old"), ERROR_SUCCESS);
  std::string before = GetStore();
  // A file where the store's folder should be.
  std::ofstream(m_root / "blocked") << "file";
  SetRegistryFolder((m_root / "blocked" / "kestrelon").c_str());
  EXPECT_EQ(SetText(HKEY_CURRENT_USER, u"Kept", u"new"), ERROR_WRITE_FAULT);
  EXPECT_TRUE(Absent(HKEY_CURRENT_USER, u"Kept"));
  SetRegistryFolder(m_folder.c_str());
  EXPECT_EQ(GetStore(), before);
  EXPECT_EQ(GetText(HKEY_CURRENT_USER, u"Kept"), u"old");
}

TEST_F(RegistryTest, AStoreThatCannotBeReadIsNeverWrittenOver) {
  // A folder where the store should be.
  std::filesystem::create_directories(StorePath());
  EXPECT_TRUE(Absent(HKEY_CURRENT_USER, u"Kept"));
  EXPECT_EQ(SetText(HKEY_CURRENT_USER, u"Other", u"new"), ERROR_WRITE_FAULT);
  EXPECT_TRUE(std::filesystem::is_directory(StorePath()));
  std::filesystem::remove(StorePath());

  EXPECT_EQ(SetText(HKEY_CURRENT_USER, u"Kept", u"old"), ERROR_SUCCESS);
  EXPECT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  std::filesystem::permissions(StorePath(), std::filesystem::perms::owner_write);
  // Root reads the store all the same.
  if (!std::ifstream(StorePath()).good()) {
    EXPECT_TRUE(Absent(HKEY_CURRENT_USER, u"Kept"));
    EXPECT_EQ(SetText(HKEY_CURRENT_USER, u"Other", u"new"), ERROR_WRITE_FAULT);
  }
  std::filesystem::permissions(
      StorePath(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(GetText(HKEY_CURRENT_USER, u"Kept"), u"old");
}

TEST_F(RegistryTest, AWriteKeepsThePermissionsOfTheStore) {
  EXPECT_EQ(SetText(HKEY_CURRENT_USER, u"First", u"1"), ERROR_SUCCESS);
  EXPECT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  using std::filesystem::perms;
  EXPECT_EQ(std::filesystem::status(StorePath()).permissions(),
            perms::owner_read | perms::owner_write);
  std::filesystem::permissions(StorePath(),
                               perms::owner_read | perms::owner_write | perms::group_read);
  EXPECT_EQ(SetText(HKEY_CURRENT_USER, u"Second", u"2"), ERROR_SUCCESS);
  EXPECT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  EXPECT_EQ(std::filesystem::status(StorePath()).permissions(),
            perms::owner_read | perms::owner_write | perms::group_read);
}

TEST_F(RegistryTest, TheStoreLivesInTheUsersConfigFolder) {
  SetRegistryFolder(nullptr);
  std::string savedConfig = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
  bool hadConfig = getenv("XDG_CONFIG_HOME") != nullptr;
  std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
  setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  EXPECT_EQ(GetRegistryFilePath(), "/tmp/cfg/kestrelon/registry.txt");
  setenv("HOME", "/home/someone", 1);
  for (const char* ignored : {"", "relative/cfg"}) {
    setenv("XDG_CONFIG_HOME", ignored, 1);
    EXPECT_EQ(GetRegistryFilePath(), "/home/someone/.config/kestrelon/registry.txt") << ignored;
  }
  if (hadConfig)
    setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", savedHome.c_str(), 1);
  SetRegistryFolder(m_folder.c_str());
}

// A writer killed at any moment leaves a store that reads whole: the value
// is one of the texts written, never a mix or a cut one, and the value set
// before stays.
TEST_F(RegistryTest, AWriterKilledMidWayLeavesAWholeStore) {
  const std::u16string first(60000, u'a');
  const std::u16string second(60000, u'b');
  ASSERT_EQ(SetText(HKEY_CURRENT_USER, u"Before", u"kept"), ERROR_SUCCESS);
  ASSERT_EQ(SetText(HKEY_CURRENT_USER, u"Big", first), ERROR_SUCCESS);
  int killed = 0;
  for (long delay : {0L, 100L, 300L, 700L, 1500L, 3000L, 6000L, 12000L}) {
    bool wasKilled = RunAndKill(
        [&](const std::function<void()>& ready) {
          for (int round = 0; round < 100000; ++round) {
            ready();
            (void)SetText(HKEY_CURRENT_USER, u"Big", round % 2 == 0 ? second : first);
            (void)RegFlushKey(HKEY_CURRENT_USER);
          }
        },
        delay);
    killed += wasKilled ? 1 : 0;
    std::u16string big = GetText(HKEY_CURRENT_USER, u"Big");
    EXPECT_TRUE(big == first || big == second) << "delay " << delay << ", length " << big.size();
    EXPECT_EQ(GetText(HKEY_CURRENT_USER, u"Before"), u"kept");
    EXPECT_EQ(ValueLines().size(), 2u);
  }
  EXPECT_GT(killed, 0);
}

TEST_F(RegistryTest, EnumerationGivesSubKeysAndValuesInStoreOrder) {
  PutStore(
      "HKEY_CURRENT_USER\tSoftware\\Tool\\Zeta\n"
      "HKEY_CURRENT_USER\tSoftware\\Tool\tWidth\tREG_DWORD\t7\n"
      "HKEY_CURRENT_USER\tSoftware\\Tool\\Alpha\\Deep\tX\tREG_SZ\tx\n"
      "HKEY_CURRENT_USER\tSoftware\\Tool\\zeta\\More\n"
      "HKEY_CURRENT_USER\tSoftware\\Tool\tName\tREG_SZ\tabc\n"
      "HKEY_CURRENT_USER\tSoftware\\Tool\twidth\tREG_DWORD\t8\n"
      "HKEY_CURRENT_USER\tSoftware\\Tool\tBroken\tREG_DWORD\tx\n"
      "HKEY_LOCAL_MACHINE\tSoftware\\Tool\\Other\n");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"software\\tool", 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(SubKeys(key), (std::vector<std::u16string>{u"Zeta", u"Alpha"}));
  EXPECT_EQ(ValueNames(key), (std::vector<std::u16string>{u"Width", u"Name"}));
  EXPECT_EQ(SubKeys(HKEY_CURRENT_USER), (std::vector<std::u16string>{u"Software"}));

  // Too little room for a name or the data: ERROR_MORE_DATA, and the size.
  WCHAR name[8];
  DWORD length = 5;
  EXPECT_EQ(RegEnumKeyExW(key, 1, name, &length, nullptr, nullptr, nullptr, nullptr),
            ERROR_MORE_DATA) << "no room for the NUL";
  length = 6;
  EXPECT_EQ(RegEnumKeyExW(key, 1, name, &length, nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"Alpha");
  EXPECT_EQ(length, 5u);
  BYTE data[8] = {};
  DWORD type = 0, size = 7;
  length = 8;
  EXPECT_EQ(RegEnumValueW(key, 1, name, &length, nullptr, &type, data, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(RegEnumValueW(key, 1, name, &length, nullptr, &type, data, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(data)), u"abc");
  EXPECT_EQ(std::u16string(name), u"Name");
  EXPECT_EQ(RegEnumValueW(key, 2, name, &length, nullptr, &type, data, &size),
            ERROR_NO_MORE_ITEMS);

  DWORD subKeys = 0, longestKey = 0, values = 0, longestName = 0, largest = 0;
  FILETIME time{1, 1};
  EXPECT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, &longestKey, nullptr,
                             &values, &longestName, &largest, nullptr, &time),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 2u);
  EXPECT_EQ(longestKey, 5u);
  EXPECT_EQ(values, 2u);
  EXPECT_EQ(longestName, 5u);
  EXPECT_EQ(largest, 8u);
  EXPECT_EQ(time.dwLowDateTime | time.dwHighDateTime, 0u);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr),
            ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, DeletingAKeyTakesEverythingBelowItAndKeepsItsParent) {
  HKEY tool = Create(HKEY_CURRENT_USER, u"Software\\Tool");
  HKEY deep = Create(tool, u"Cache\\Deep");
  EXPECT_EQ(SetNumber(deep, u"N", 1), ERROR_SUCCESS);
  HKEY other = Create(tool, u"Other");
  EXPECT_EQ(SetNumber(other, u"N", 2), ERROR_SUCCESS);
  EXPECT_EQ(SetNumber(tool, u"Top", 3), ERROR_SUCCESS);

  EXPECT_EQ(RegDeleteKeyW(tool, u"cache"), ERROR_SUCCESS);
  EXPECT_FALSE(Opens(HKEY_CURRENT_USER, u"Software\\Tool\\Cache"));
  EXPECT_FALSE(Opens(HKEY_CURRENT_USER, u"Software\\Tool\\Cache\\Deep"));
  EXPECT_EQ(SetNumber(deep, u"N", 4), ERROR_KEY_DELETED);
  EXPECT_FALSE(Opens(HKEY_CURRENT_USER, u"Software\\Tool\\Cache")) << "nothing made again";
  EXPECT_EQ(SubKeys(tool), (std::vector<std::u16string>{u"Other"}));
  EXPECT_EQ(RegDeleteKeyW(tool, u"Cache"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u""), ERROR_ACCESS_DENIED);

  // The last key and the last value of a key go; the key stays.
  EXPECT_EQ(RegDeleteKeyW(other, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueW(tool, u"TOP"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueW(tool, u"Top"), ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(Absent(tool, u"Top"));
  EXPECT_TRUE(Opens(HKEY_CURRENT_USER, u"Software\\Tool"));
  EXPECT_TRUE(SubKeys(tool).empty());
  for (HKEY key : {deep, other, tool})
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(ValueLines(), (std::vector<std::string>{"HKEY_CURRENT_USER\tSoftware\\Tool"}));
}

TEST_F(RegistryTest, WritesReachTheFileAtFlushCloseAndWithinASecond) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Tool");
  EXPECT_EQ(SetText(key, u"Closed", u"1"), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_NE(FileBytes().find("Closed\tREG_SZ\t1\n"), std::string::npos);

  EXPECT_EQ(SetText(HKEY_CURRENT_USER, u"Flushed", u"2"), ERROR_SUCCESS);
  EXPECT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  EXPECT_NE(FileBytes().find("Flushed\tREG_SZ\t2\n"), std::string::npos);

  // Written through a root and never flushed: the writer thread has it in
  // the file soon after.
  EXPECT_EQ(SetText(HKEY_CURRENT_USER, u"Later", u"3"), ERROR_SUCCESS);
  for (int wait = 0; wait < 200 && FileBytes().find("Later") == std::string::npos; ++wait)
    usleep(50000);
  EXPECT_NE(FileBytes().find("Later\tREG_SZ\t3\n"), std::string::npos);
  EXPECT_EQ(RegFlushKey(reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x1234))),
            ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, AStoreChangedUnderUsIsReadAgainAndNeverWrittenBackStale) {
  EXPECT_EQ(SetText(HKEY_CURRENT_USER, u"Mine", u"old"), ERROR_SUCCESS);
  EXPECT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  // Another process replaces the store.
  PutStore("HKEY_CURRENT_USER\t\tMine\tREG_SZ\tchanged\nHKEY_CURRENT_USER\t\tTheirs\tREG_SZ\t1\n");
  EXPECT_EQ(GetText(HKEY_CURRENT_USER, u"Mine"), u"changed");
  EXPECT_EQ(GetText(HKEY_CURRENT_USER, u"Theirs"), u"1");

  // A write of ours is pending while the other edits the file again: the
  // flush keeps their lines and changes only ours.
  EXPECT_EQ(SetText(HKEY_CURRENT_USER, u"Ours", u"2"), ERROR_SUCCESS);
  PutStore("HKEY_CURRENT_USER\t\tMine\tREG_SZ\tagain\nHKEY_CURRENT_USER\t\tTheirs\tREG_SZ\t3\n");
  EXPECT_EQ(GetText(HKEY_CURRENT_USER, u"Theirs"), u"3");
  EXPECT_EQ(GetText(HKEY_CURRENT_USER, u"Ours"), u"2");
  EXPECT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  EXPECT_EQ(FileBytes(),
            "HKEY_CURRENT_USER\t\tMine\tREG_SZ\tagain\n"
            "HKEY_CURRENT_USER\t\tTheirs\tREG_SZ\t3\n"
            "HKEY_CURRENT_USER\t\tOurs\tREG_SZ\t2\n");
}

TEST_F(RegistryTest, TwoProcessesWritingAtOnceKeepEveryValue) {
  HKEY shared = Create(HKEY_CURRENT_USER, u"Software\\Shared");
  ASSERT_EQ(RegCloseKey(shared), ERROR_SUCCESS);
  constexpr int kEach = 1000;
  int start[2];
  ASSERT_EQ(pipe(start), 0);
  std::vector<pid_t> children;
  for (int writer = 0; writer < 2; ++writer) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(start[1]);
      char byte = 0;
      (void)!read(start[0], &byte, 1);
      HKEY key = nullptr;
      bool good = RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Shared", 0, KEY_ALL_ACCESS, &key) ==
                  ERROR_SUCCESS;
      for (int i = 0; good && i < kEach; ++i) {
        std::string name = std::to_string(writer) + "-" + std::to_string(i);
        good = SetNumber(key, std::u16string(name.begin(), name.end()).c_str(),
                         static_cast<DWORD>(writer * kEach + i)) == ERROR_SUCCESS;
        // Now and then a flush of its own, so that both write the file often.
        if (good && i % 100 == 99)
          good = RegFlushKey(key) == ERROR_SUCCESS;
      }
      good = good && RegCloseKey(key) == ERROR_SUCCESS;
      _exit(good ? 0 : 1);
    }
    children.push_back(child);
  }
  close(start[0]);
  close(start[1]);  // both start at once
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Shared", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  DWORD values = 0;
  EXPECT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                             nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(values, 2u * kEach);
  int wrong = 0;
  for (int writer = 0; writer < 2; ++writer)
    for (int i = 0; i < kEach; ++i) {
      std::string name = std::to_string(writer) + "-" + std::to_string(i);
      DWORD number = 0, size = 4;
      if (RegQueryValueExW(key, std::u16string(name.begin(), name.end()).c_str(), nullptr, nullptr,
                           reinterpret_cast<BYTE*>(&number), &size) != ERROR_SUCCESS ||
          number != static_cast<DWORD>(writer * kEach + i))
        ++wrong;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

// Killed while it writes a value after another and the writer thread puts
// them in the file, a process leaves a store that reads whole.
TEST_F(RegistryTest, AKillDuringAWriteStormLeavesAWholeStore) {
  ASSERT_EQ(SetText(HKEY_CURRENT_USER, u"Before", u"kept"), ERROR_SUCCESS);
  ASSERT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  bool killed = RunAndKill(
      [&](const std::function<void()>& ready) {
        HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Storm");
        for (DWORD round = 0; round < 100000000; ++round) {
          (void)SetNumber(key, (u"N" + std::u16string(1, static_cast<char16_t>(u'a' + round % 20)))
                                   .c_str(),
                          round);
          if (round == 1000)
            ready();
        }
      },
      1500000);
  EXPECT_TRUE(killed);
  EXPECT_EQ(GetText(HKEY_CURRENT_USER, u"Before"), u"kept");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Storm", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(ValueNames(key).size(), 20u) << "the writes of the first second reached the file";
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  for (const std::string& line : ValueLines())
    EXPECT_EQ(line.find("HKEY_CURRENT_USER\t"), 0u) << line;
}

TEST_F(RegistryTest, OnlyARegularFileWithinTheLimitIsRead) {
  std::filesystem::create_directories(m_folder);
  // A FIFO would block a reader, a device never end.
  ASSERT_EQ(mkfifo(StorePath().c_str(), 0600), 0);
  EXPECT_TRUE(Absent(HKEY_CURRENT_USER, u"Kept"));
  EXPECT_EQ(SetText(HKEY_CURRENT_USER, u"Kept", u"x"), ERROR_WRITE_FAULT);
  std::filesystem::remove(StorePath());
  std::filesystem::create_symlink("/dev/zero", StorePath());
  EXPECT_TRUE(Absent(HKEY_CURRENT_USER, u"Kept"));
  EXPECT_EQ(SetText(HKEY_CURRENT_USER, u"Kept", u"x"), ERROR_WRITE_FAULT);
  EXPECT_TRUE(std::filesystem::is_symlink(StorePath()));
  std::filesystem::remove(StorePath());

  // A link to a regular file is read.
  std::ofstream(m_folder / "real.txt") << "HKEY_CURRENT_USER\t\tKept\tREG_SZ\tlinked\n";
  std::filesystem::create_symlink(m_folder / "real.txt", StorePath());
  EXPECT_EQ(GetText(HKEY_CURRENT_USER, u"Kept"), u"linked");
  std::filesystem::remove(StorePath());

  const std::string line = "HKEY_CURRENT_USER\t\tKept\tREG_SZ\tsmall\n";
  std::string big = line + "# " + std::string(kRegistryStoreLimit - line.size() - 3, 'x') + "\n";
  ASSERT_EQ(big.size(), kRegistryStoreLimit);
  PutStore(big);
  EXPECT_EQ(GetText(HKEY_CURRENT_USER, u"Kept"), u"small");
  // One byte more is not read, and never written over.
  PutStore(big + "\n");
  EXPECT_TRUE(Absent(HKEY_CURRENT_USER, u"Kept"));
  EXPECT_EQ(SetText(HKEY_CURRENT_USER, u"Other", u"x"), ERROR_WRITE_FAULT);
  EXPECT_EQ(std::filesystem::file_size(StorePath()), kRegistryStoreLimit + 1);
  // A write that would pass the limit is refused.
  PutStore(big);
  EXPECT_EQ(SetText(HKEY_CURRENT_USER, u"Other", u"x"), ERROR_WRITE_FAULT);
  EXPECT_EQ(SetText(HKEY_CURRENT_USER, u"Kept", u"small"), ERROR_SUCCESS) << "same size";
  EXPECT_EQ(RegDeleteValueW(HKEY_CURRENT_USER, u"Kept"), ERROR_SUCCESS);
  EXPECT_EQ(SetText(HKEY_CURRENT_USER, u"Other", u"x"), ERROR_SUCCESS);
}

TEST_F(RegistryTest, ARefusedAllocationAnswersAnErrorAndChangesNothing) {
  PutStore("HKEY_CURRENT_USER\t\tKept\tREG_SZ\told\n");
  {
    CAllocationFailureScope refuse;
    EXPECT_EQ(SetText(HKEY_CURRENT_USER, u"Kept", u"new"), ERROR_NOT_ENOUGH_MEMORY);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(HKEY_CURRENT_USER, u"Kept", nullptr, nullptr, nullptr, &size),
              ERROR_NOT_ENOUGH_MEMORY);
  }
  EXPECT_EQ(GetText(HKEY_CURRENT_USER, u"Kept"), u"old");
  EXPECT_EQ(GetStore(), "HKEY_CURRENT_USER\t\tKept\tREG_SZ\told\n");
}

}  // namespace
