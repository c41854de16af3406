// The device tree, compiler and random numbers of the rule-store tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/lexicon/RecordFile.h"
#include "engine/rules/FileRuleStore.h"
#include "engine/rules/ProcedureCompiler.h"
#include "tests/engine/base/FileTestTree.h"
#include "tests/engine/rules/RuleBytes.h"

// A compiler whose image is "IMG", the kind byte, the listing flag and the
// text; a text holding "error" fails on line 2, and one holding "huge"
// gives an image of `hugeSize` bytes.
class CCompilerDouble : public CProcedureCompiler {
public:
  CBlockDyn CompileProcedureText(const CPoolString& text, int32_t kind, bool listing,
                                 CPoolString& message, int32_t& line) override {
    ++calls;
    if (text.Contains("error")) {
      message = "Unexpected token";
      line = 2;
      return CBlockDyn();
    }
    if (text.Contains("huge"))
      return CBlockDyn('h', hugeSize);
    return Block(ImageFor(text.GetText(), kind, listing));
  }
  static Bytes ImageFor(const std::string& text, int32_t kind, bool listing) {
    Bytes image = {'I', 'M', 'G', static_cast<uint8_t>(kind), static_cast<uint8_t>(listing)};
    image.insert(image.end(), text.begin(), text.end());
    return image;
  }

  int calls = 0;
  uint32_t hugeSize = 65536;
};

// A record buffer that keeps the stored bytes as they are.
class CRawRecord : public CRuleRecord {
public:
  uint8_t* GetData() override { return m_data; }
  uint32_t GetLength() override { return static_cast<uint32_t>(bytes.size()); }
  void Clear() override { bytes.clear(); }
  CPoolString GetKey() override { return key; }
  void SetKey(const CPoolString& k) override { key = k; }
  void Read() override { bytes.assign(m_data, m_data + GetStoredLength()); }
  void Write() override {
    uint8_t* data = Reserve(static_cast<uint32_t>(bytes.size()));
    if (data != nullptr && !bytes.empty())
      std::memcpy(data, bytes.data(), bytes.size());
  }

  CPoolString key;
  Bytes bytes;
};

class RuleStoreTest : public FileTestTree {
protected:
  void SetUp() override {
    FileTestTree::SetUp();
    StartFileSystem();
    m_previousCompiler = SetProcedureCompiler(&compiler);
    m_previousRandom = CFileRuleStore::SetRandomSource(&FixedRandom);
    s_random = 17;
  }
  void TearDown() override {
    CFileRuleStore::SetRandomSource(m_previousRandom);
    SetProcedureCompiler(m_previousCompiler);
    FileTestTree::TearDown();
  }

  static int32_t FixedRandom() { return s_random; }

  // A new rule set of the direction, holding the ruleset "main".
  static void CreateSet(const char* setName, int32_t source, int32_t target) {
    CFileRuleStore store(setName, source, target);
    ASSERT_EQ(store.AddRulesetName("main", ""), 0) << setName;
    ASSERT_TRUE(store.IsOpen());
  }

  // The bytes stored under the key in a file of a closed set: the extension
  // of the data file (".RGD", ".RSD", ".RBD", ".RKD"), with the superfile of
  // the direction word.
  static Bytes StoredBytes(const char* direction, const char* setName, const char* data,
                           const char* index, const char* key) {
    const std::string folder = kDataFolder;
    CRawRecord record;
    CIsamRecordFile file(CPoolString((folder + direction + ".RUL").c_str()),
                         CPoolString((folder + setName + data).c_str()),
                         CPoolString((folder + setName + index).c_str()), &record,
                         EmptyHeaderFieldList());
    EXPECT_TRUE(file.IsOpen()) << file.GetError();
    file.Find(key);
    EXPECT_EQ(file.GetError(), 0) << key;
    file.ReadRecord();
    EXPECT_EQ(file.GetError(), 0) << key;
    return record.bytes;
  }

  // Sets the header field "modifiable" of a closed set.
  static void SetModifiable(const char* direction, const char* setName, const char* value) {
    const std::string folder = kDataFolder;
    CHeaderFieldList fields;
    fields.Append(CHeaderField(kHeaderVersion, "version", kRuleFileVersion, 0));
    fields.Append(CHeaderField(kHeaderModifiable, "modifiable", "", 0));
    CRawRecord record;
    CIsamRecordFile file(CPoolString((folder + direction + ".RUL").c_str()),
                         CPoolString((folder + setName + ".RGD").c_str()),
                         CPoolString((folder + setName + ".RGI").c_str()), &record, fields);
    ASSERT_TRUE(file.IsOpen()) << file.GetError();
    ASSERT_TRUE(file.UpdateHeaderField(CHeaderField(kHeaderModifiable, "modifiable", value, 0)))
        << file.GetError();
  }

  CCompilerDouble compiler;
  static inline int32_t s_random = 17;

private:
  CProcedureCompiler* m_previousCompiler = nullptr;
  CFileRuleStore::RandomSource m_previousRandom = nullptr;
};

inline std::string Text(const CPoolString& text) {
  return text.GetText();
}
