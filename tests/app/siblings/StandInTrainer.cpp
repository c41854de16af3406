// A stand-in for the family's flash-card trainer: it opens the block
// "PMWK" that the translator wrote, reads its two word records, reports
// them, tells the translator it is done and closes its side; then it
// reports whether the translator closed its side too (the block is gone
// once nobody holds it).
#include <chrono>
#include <string>
#include <thread>

#include "exchange/Relink.h"
#include "platform/FileMapping.h"
#include "platform/Handle.h"
#include "platform/PathNames.h"
#include "tests/app/siblings/SiblingOutput.h"

namespace {

std::string Utf8(const WCHAR* text) {
  std::string out;
  if (text != nullptr) {
    size_t n = 0;
    while (text[n] != 0)
      ++n;
    Utf16ToUtf8(text, n, out);
  }
  return out;
}

bool BlockExists() {
  HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, u"PMWK_RELATED_MEMORY");
  if (mapping == nullptr)
    return false;
  CloseHandle(mapping);
  return true;
}

}  // namespace

int main() {
  if (OpenRelated(u"PMWK") != kRelatedOk) {
    ReportLine("trainer: no block PMWK");
    return 1;
  }
  for (int i = 0; i < 2; ++i) {
    RelatedWord word{};
    int32_t type = 0;
    const int32_t status = GetWordInRelated(&word, &type);
    if (status != kRelatedOk) {
      ReportLine("trainer: record " + std::to_string(i + 1) + " unreadable, status " + std::to_string(status));
      continue;
    }
    ReportLine("trainer: record " + std::to_string(type) + ", language " + std::to_string(word.number) + ": " +
               Utf8(word.s1));
    FreeWordBuffer(&word);
  }
  SetEndOfRelated();
  EndRelated();
  for (int i = 0; i < 200 && BlockExists(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ReportLine(BlockExists() ? "trainer: the translator's side is still open"
                           : "trainer: the translator closed its side");
  return 0;
}
