#pragma once

namespace brelto {

// Language values: 0 is German, every other value English.
inline constexpr int kGerman = 0;
inline constexpr int kEnglish = 1;

} // namespace brelto
