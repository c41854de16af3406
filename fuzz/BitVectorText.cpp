// The run-length text of bit vectors, attribute sets and feature sets.
#include <cstddef>
#include <cstdint>

#include "engine/base/AttrBitSet.h"
#include "engine/base/BitVector.h"
#include "engine/base/FeatureSet.h"
#include "fuzz/FuzzSupport.h"

namespace {

// What a vector reads, it writes back as a text that reads the same.
template <typename Set>
void ReadAndRoundTrip(Set& set, const CPoolString& text) {
  set.FromText(text);
  fuzz::Check(set.IsNull() || set.GetByteCount() <= CBitVector::kMaxTextBitCount / 8,
              "a vector read from text stays within its limit");
  (void)set.IsEmpty();
  (void)set.FirstSet();
  (void)set.FirstClear();
  Set copy(set);
  copy.FromText(set.ToText());
  fuzz::Check(copy.Equals(set), "a vector reads back from its own text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CPoolString text = fuzz::Text(data, size);
  CBitVector vector(64);
  ReadAndRoundTrip(vector, text);
  CAttrBitSet attributes;
  ReadAndRoundTrip(attributes, text);
  fuzz::Check(attributes.GetBitCount() == CAttrBitSet::kBitCount, "an attribute set keeps 32 bits");
  (void)Intersects(attributes, CAttrBitSet(0xFFFFFFFFu));
  CFeatureSet features;
  ReadAndRoundTrip(features, text);
  fuzz::Check(features.GetCount() <= CFeatureSet::kFlagCount, "a feature set keeps its flags");
  return 0;
}
