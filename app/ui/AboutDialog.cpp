#include "app/ui/AboutDialog.h"

std::u16string VersionFromProductId(LPCWSTR productId) {
  if (productId == nullptr)
    return {};
  const std::u16string id(productId);
  if (id.size() < 2)
    return {};
  // The scan starts at the second-to-last character, so a '-' that ends
  // the identifier is not taken.
  const size_t dash = id.find_last_of(u'-', id.size() - 2);
  if (dash == std::u16string::npos || id.size() - dash - 1 < 4)
    return {};
  const char16_t* d = id.c_str() + dash + 1;
  return std::u16string{d[0], u'.', d[1], u'.', d[2], d[3]};
}
