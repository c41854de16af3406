// Option files for the tests, written out as the bytes they hold, and a
// device tree whose data folder they go in.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/BufferedFile.h"
#include "engine/base/EngineAlloc.h"
#include "engine/base/FileSystem.h"
#include "engine/model/OptionFile.h"
#include "tests/engine/base/FileTestTree.h"

namespace optiontext {

using Entries = std::vector<std::pair<std::string, std::string>>;  // text, language line

// A localized text block.
inline std::string Block(const Entries& entries) {
  std::string text = "{\r\n";
  for (const auto& [name, language] : entries)
    text += name + "\r\n" + language + "\r\n";
  return text + "}\r\n";
}
inline std::string English(const std::string& name) {
  return Block({{name, "1000"}});
}

// One option from "optionDescription:" to its default line.
inline std::string Option(const std::string& nameBlock, const std::vector<std::string>& valueBlocks,
                          const std::string& defaultLine,
                          const std::string& nameKeyword = "optionName:") {
  std::string text =
      "optionDescription:\r\n" + nameKeyword + "\r\n" + nameBlock + "optionValues:\r\n";
  for (const std::string& value : valueBlocks)
    text += "group\r\n" + value;
  return text + "end\r\ndefaultIndex:\r\n" + defaultLine + "\r\n";
}

inline std::string File(const std::vector<std::string>& options, const std::string& first = "1",
                        const std::string& second = "0", bool closed = true) {
  std::string text = "OptionFile\r\n" + first + "\r\n" + second + "\r\n";
  for (const std::string& option : options)
    text += option;
  return closed ? text + "end\r\n" : text;
}

// The smallest useful file: one option of two values.
inline const std::string kMinimal =
    "OptionFile\r\n1\r\n0\r\n"
    "optionDescription:\r\noptionName:\r\n{\r\nUnfound Word Marker\r\n1000\r\n}\r\n"
    "optionValues:\r\n"
    "group\r\n{\r\nNone\r\n1000\r\n}\r\n"
    "group\r\n{\r\n*\r\n1000\r\n}\r\n"
    "end\r\ndefaultIndex:\r\n0, 1\r\nend\r\n";

inline std::string Text(const CPoolString& text) {
  return std::string(text.GetText(), text.GetLength());
}

}  // namespace optiontext

// The file system started on the tree's data folder.
class OptionFileTree : public FileTestTree {
protected:
  void SetUp() override {
    FileTestTree::SetUp();
    StartFileSystem();
  }
  void PutData(const std::string& name, const std::string& bytes) {
    Put(std::string(kDataPosix) + name, bytes);
  }
  std::string GetData(const std::string& name) const { return Get(std::string(kDataPosix) + name); }

  // Loads bytes written to the data folder.
  COptionFileRef Load(const std::string& bytes, const char* name = "test.bop") {
    PutData(name, bytes);
    return COptionFileRef(CPoolString(name));
  }
  // Saves the handle's file and answers the bytes written.
  std::string Save(COptionFileRef& file, int32_t* error = nullptr) {
    CBufferedFile* writer = BufferedCreate(kAreaData, "saved.bop", 't', 0);
    EXPECT_NE(writer, nullptr);
    bool saved = file.Save(writer);
    DeleteObject(writer);
    if (error != nullptr)
      *error = saved ? 0 : file.GetError();
    else
      EXPECT_TRUE(saved) << file.GetError();
    return GetData("saved.bop");
  }
};
