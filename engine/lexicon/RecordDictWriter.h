// Writes a record dictionary from a writer's source: "<path>.CDS" with the
// entry members and the index member, one entry record per key, one index
// record per form key, and the header fields "version", "journal" ("1"
// when asked, else empty), "abbr" (every key that ends in '.') and "desc"
// (the source's description). The dictionary must not exist yet.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/PoolString.h"

class CCompressedDictWriter;

class CRecordDictWriter {
public:
  // `path` is the engine path of the dictionary without extension.
  static bool Write(const CCompressedDictWriter& source, const CPoolString& path,
                    int32_t targetLanguage, bool journal, std::string& message);
};
