// A device tree for the compressed-dictionary tests: the engine's file
// system started on a temporary folder, with helpers that build a main
// dictionary from source text with the writer and put its files into the
// data folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/lexicon/CompressedDictWriter.h"
#include "tests/engine/base/FileTestTree.h"

class DictFileTestTree : public FileTestTree {
protected:
  void SetUp() override {
    FileTestTree::SetUp();
    StartFileSystem();
  }

  static std::string AsString(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
  }

  // Builds "<name>.IDD" and "<name>.IID" from the source into the data
  // folder; the images stay in m_entries and m_forms.
  void BuildDictionary(const std::string& name, const std::string& source) {
    CCompressedDictWriter writer;
    ASSERT_TRUE(writer.AddSource(source)) << writer.GetErrorLine() << ": " << writer.GetMessage();
    ASSERT_TRUE(writer.Build(m_entries, m_forms))
        << writer.GetErrorLine() << ": " << writer.GetMessage();
    Put(std::string(kDataPosix) + name + ".IDD", AsString(m_entries));
    Put(std::string(kDataPosix) + name + ".IID", AsString(m_forms));
  }

  void PutData(const std::string& name, const std::vector<uint8_t>& bytes) {
    Put(std::string(kDataPosix) + name, AsString(bytes));
  }

  std::vector<uint8_t> m_entries;
  std::vector<uint8_t> m_forms;
};
