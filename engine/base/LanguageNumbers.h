// The engine's language numbers. 999 stands for "no language" in every
// look-up that answers one.
#pragma once

#include <cstdint>

inline constexpr int32_t kLanguageNone = 999;
inline constexpr int32_t kLanguageEnglish = 1000;
inline constexpr int32_t kLanguageSpanish = 1001;
inline constexpr int32_t kLanguageGerman = 1002;
inline constexpr int32_t kLanguageFrench = 1003;
inline constexpr int32_t kLanguageItalian = 1004;
inline constexpr int32_t kLanguagePortuguese = 1005;
