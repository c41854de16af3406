#include "engine/api/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/api/ApiErrors.h"
#include "engine/base/Diagnostics.h"
#include "engine/base/FileSystem.h"
#include "platform/Heap.h"
#include "platform/Module.h"
#include "tests/engine/base/FileTestTree.h"

namespace {

std::vector<std::string>& Reports() {
  static std::vector<std::string> reports;
  return reports;
}

void CollectReport(const char* text) {
  Reports().push_back(text);
}

std::string Text(const CPoolString& text) {
  return std::string(text.GetText(), text.GetLength());
}

class CommandLineTest : public FileTestTree {
protected:
  void SetUp() override {
    FileTestTree::SetUp();
    Reports().clear();
    m_previousHandler = SetMessageHandler(CollectReport);
  }
  void TearDown() override {
    SetMessageHandler(m_previousHandler);
    FileTestTree::TearDown();
  }

  // The engine's start: the file system on the program folder, then the
  // folders of the command line.
  static int32_t StartFor(const std::u16string& host, CCommandLine& line) {
    SetModuleFileNameForTests(host.c_str());
    CPoolString path;
    if (ReadHostProgramPath(path))
      FileSystemStart(path.GetDirectory());
    return line.SetUpFolders(0, nullptr, "");
  }

  static std::vector<std::string> Areas() {
    std::vector<std::string> areas;
    for (FileArea area = 0; area < kAreaCount; ++area)
      areas.push_back(Text(GetAreaFolder(area)));
    return areas;
  }

  MessageHandler m_previousHandler = nullptr;
};

TEST_F(CommandLineTest, AHostInProgramFilesGetsItsDataFolder) {
  CCommandLine line;
  EXPECT_EQ(StartFor(u"\\Program Files\\Tool\\Tool.exe", line), 1);
  EXPECT_EQ(line.GetError(), 0);
  EXPECT_EQ(Text(line.GetParameter(kDataFolderParameter)), "\\Program Files\\Tool\\DATA");
  EXPECT_EQ(Text(line.GetParameter(kSwitchQFolderParameter)), "\\Program Files\\Tool\\DATA\\");
  EXPECT_EQ(Text(line.GetParameter(kSwitchDFolderParameter)), "");
  EXPECT_EQ(Text(line.GetParameter(kSwitchAFolderParameter)), "");
  EXPECT_EQ(Areas(), (std::vector<std::string>{
                         "\\Program Files\\Tool\\DATA\\", "\\Program Files\\Tool\\DATA\\", "", "",
                         "\\Program Files\\Tool\\", "\\Program Files\\Tool\\DATA",
                         "\\PROGRAM FILES\\TOOL\\DATA\\", ""}));
  EXPECT_TRUE(Reports().empty());
}

TEST_F(CommandLineTest, QuotesAroundTheHostNameAreNotPartOfTheFolder) {
  CCommandLine line;
  EXPECT_EQ(StartFor(u"\"\\Program Files\\Tool\\Tool.exe\"", line), 1);
  EXPECT_EQ(Text(line.GetParameter(kDataFolderParameter)), "\\Program Files\\Tool\\DATA");
  EXPECT_EQ(Text(GetAreaFolder(kAreaSwitchQ)), "\\PROGRAM FILES\\TOOL\\DATA\\");
}

TEST_F(CommandLineTest, ALongHostPathIsTakenWhole) {
  // 300 characters: longer than the device's paths, as a Linux path may be.
  std::u16string folder = u"\\" + std::u16string(285, u'f') + u"\\Tool";
  std::u16string host = folder + u"\\Tool.exe";
  ASSERT_EQ(host.size(), 300u);
  CCommandLine line;
  EXPECT_EQ(StartFor(host, line), 1);
  EXPECT_EQ(line.GetError(), 0);
  const std::string expected = "\\" + std::string(285, 'f') + "\\Tool\\DATA";
  EXPECT_EQ(Text(line.GetParameter(kDataFolderParameter)), expected);
  EXPECT_EQ(Text(GetAreaFolder(kAreaData)), expected + "\\");
  EXPECT_EQ(Text(GetAreaFolder(kAreaProgram)), "\\" + std::string(285, 'f') + "\\Tool\\");
}

TEST_F(CommandLineTest, AHostPathThatCannotBeHadWholeFailsTheStart) {
  FileSystemStart("\\Before");
  const std::vector<std::string> before = Areas();
  struct Case {
    const char* what;
    std::u16string host;
  };
  const Case cases[] = {
      {"longer than any path", u"\\" + std::u16string(40000, u'p') + u"\\Tool.exe"},
      {"a character engine text has not", u"\\Program Files\\\u4E2D\\Tool.exe"},
  };
  for (const Case& c : cases) {
    Reports().clear();
    SetModuleFileNameForTests(c.host.c_str());
    CCommandLine line;
    EXPECT_EQ(line.SetUpFolders(0, nullptr, ""), 0) << c.what;
    EXPECT_EQ(line.GetError(), kerr::kFolderSetUp) << c.what;
    EXPECT_EQ(Reports(), std::vector<std::string>{"Engine initialization failed"}) << c.what;
    EXPECT_EQ(Areas(), before) << c.what;
    EXPECT_EQ(Text(line.GetParameter(kDataFolderParameter)), "") << c.what;
  }
}

TEST_F(CommandLineTest, TheFolderParametersGoToTheirAreas) {
  SetModuleFileNameForTests(u"\\Program Files\\Tool\\Tool.exe");
  FileSystemStart("\\Program Files\\Tool");
  CCommandLine line;
  line.SetParameter(kSwitchAFolderParameter, "\\Alt");
  line.SetParameter(kSwitchDFolderParameter, "\\Dee\\");
  line.SetParameter(kSwitchQFolderParameter, "\\Quick");
  EXPECT_EQ(line.SetUpFolders(0, nullptr, ""), 1);
  EXPECT_EQ(Text(line.GetParameter(kSwitchQFolderParameter)), "\\Quick\\");
  EXPECT_EQ(Areas(), (std::vector<std::string>{"\\Program Files\\Tool\\DATA\\", "\\Alt\\",
                                               "\\Dee\\", "", "\\Program Files\\Tool\\",
                                               "\\Program Files\\Tool\\DATA", "\\QUICK\\", ""}));
}

TEST_F(CommandLineTest, SwitchesAreOnWhenTheirTextIsNotEmpty) {
  CCommandLine line;
  EXPECT_FALSE(line.IsSwitchSet(40));
  EXPECT_EQ(line.GetParameterCount(), 0u);
  line.SetSwitch(CommandLineSwitch::LOCALIZED, false);
  EXPECT_FALSE(line.IsSwitchSet(5));
  EXPECT_EQ(line.GetParameterCount(), 6u);
  line.SetSwitch(CommandLineSwitch::BTREE, true);
  EXPECT_TRUE(line.IsSwitchSet(6));
  EXPECT_EQ(Text(line.GetParameter(6)), "T");
  EXPECT_FALSE(line.IsSwitchSet(CommandLineSwitch::LIVE));
  line.SetSwitch(6, false);
  EXPECT_FALSE(line.IsSwitchSet(CommandLineSwitch::BTREE));
  EXPECT_EQ(Text(line.GetParameter(99)), "");
}

TEST_F(CommandLineTest, RefusedMemoryFailsTheStartOrLeavesItWhole) {
  SetModuleFileNameForTests(u"\\Program Files\\Tool\\Tool.exe");
  FileSystemStart("\\Program Files\\Tool");
  bool wholeSeen = false;
  for (long skip = 0; skip < 50 && !wholeSeen; ++skip) {
    CCommandLine* line = NewObject<CCommandLine>();
    ASSERT_NE(line, nullptr);
    int32_t answer = 0;
    {
      CAllocationFailureScope refuse(skip);
      answer = line->SetUpFolders(0, nullptr, "");
      wholeSeen = GetRefusedAllocations() == 0;
    }
    if (answer == 1) {
      EXPECT_EQ(Text(line->GetParameter(kDataFolderParameter)), "\\Program Files\\Tool\\DATA");
    } else {
      EXPECT_NE(line->GetError(), 0) << skip;
    }
    DeleteObject(line);
  }
  EXPECT_TRUE(wholeSeen);
}

}  // namespace
