// A main dictionary for the look-up benchmarks: words spread over the
// alphabet with shared prefixes, written by the dictionary writer as
// "ENGEN.IDD" and "ENGEN.IID" into a temporary folder that is the engine's
// file-system root while the folder lives.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/base/FileSystem.h"
#include "engine/lexicon/CompressedDictWriter.h"
#include "platform/FileSystemRoot.h"

// Word i of the benchmarks' word list.
inline std::string BenchWord(int i) {
  static const char* const kStems[] = {"anti",  "bio", "con", "de",   "ex",  "fore", "geo", "hyper",
                                       "inter", "mis", "non", "over", "pre", "re",   "sub", "un"};
  std::string word = kStems[i % 16];
  for (int n = i / 16 + 1; n > 0; n /= 26)
    word.push_back(static_cast<char>('a' + n % 26));
  return word;
}

class CMainDictionaryFolder {
public:
  // Writes the dictionary of the writer's source text; aborts when the
  // writer refuses it.
  explicit CMainDictionaryFolder(const std::string& source) {
    m_folder = std::filesystem::temp_directory_path() /
               ("kbench" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(m_folder);
    CCompressedDictWriter writer;
    CCompressedDictWriter::Bytes entries;
    CCompressedDictWriter::Bytes forms;
    if (!writer.AddSource(source) || !writer.Build(entries, forms))
      std::abort();
    Write("ENGEN.IDD", entries);
    Write("ENGEN.IID", forms);
    SetFileSystemRoot(m_folder.c_str());
    FileSystemStart("\\");
  }
  ~CMainDictionaryFolder() {
    FileSystemShutdown();
    SetFileSystemRoot(nullptr);
    std::filesystem::remove_all(m_folder);
  }
  CMainDictionaryFolder(const CMainDictionaryFolder&) = delete;
  CMainDictionaryFolder& operator=(const CMainDictionaryFolder&) = delete;

private:
  void Write(const char* name, const CCompressedDictWriter::Bytes& bytes) {
    std::ofstream(m_folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

  std::filesystem::path m_folder;
};
