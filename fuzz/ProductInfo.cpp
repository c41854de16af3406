// The product file "product.ini": any bytes either give a record whose
// languages are in the table and whose texts are set, or an invalid record
// with its texts cleared.
#include <cstddef>
#include <cstdint>

#include "app/ProductInfo.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16))
    return 0;
  CProductInfo record;
  record.ReadBytes(data, size);
  if (record.valid) {
    fuzz::Check(!record.productId.IsEmpty(), "a valid record has an identifier");
    fuzz::Check(!record.settingsKeyName.IsEmpty(), "a valid record has a settings key");
    fuzz::Check(record.engineLibraryName[0] == u'K', "a valid record names the engine library");
    fuzz::Check(LangCodeOf(record.firstLanguage)[0] != 0 && LangCodeOf(record.secondLanguage)[0] != 0,
                "both languages are in the table");
    fuzz::Check(record.build >= 0, "the build is not negative");
  } else {
    fuzz::Check(record.productId.IsEmpty() && record.settingsKeyName.IsEmpty() && record.talking == 0,
                "an invalid record keeps no texts");
  }
  return 0;
}
