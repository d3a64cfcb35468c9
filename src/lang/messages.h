#pragma once

#include "kernel/language.h"

#include <QString>

namespace brelto {

inline constexpr int kMessageCount = 218;

// Entry `index` of the message table in `language`; empty for an index outside it.
QString message(int index, int language);

} // namespace brelto
