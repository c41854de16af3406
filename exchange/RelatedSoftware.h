// Sibling programs of the product family: each records its path under
// HKEY_CURRENT_USER "Software\Pembrolite\<product code><first language
// code><second language code or variant>"; a group of rows per kind of
// product (RelatedProducts.def) says which keys to try, ending with the
// group's default entry.
#pragma once

#include <cstdint>

#include "platform/Types.h"

// The code of a language number in key names (RelatedLanguages.def); empty
// for any other number.
const char16_t* LanguageCode(uint16_t language);

// One look-up over the group of a kind (kind 14 at most): the path into room
// for 256 units, 0; 50 when no key gave one (the path left as it was).
// first and second are the caller's languages; second receives the
// replacement of the last row tried, or stays.
int32_t FindRelatedProductPath(uint32_t kind, uint16_t& first, uint16_t& second, WCHAR* path);

// Runs before every look-up (and so before every start) of a sibling
// program, when set (null: none). The shared library sets it: its copy of
// the platform then follows the device its host runs on at each look-up.
void SetSiblingLookUpHook(void (*hook)());
