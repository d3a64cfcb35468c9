#pragma once

#include "kernel/language.h"

#include <QString>

namespace brelto {

inline constexpr int kMessageCount = 217;

// Entry `index` of the message table in `language`; empty for an index outside it.
QString message(int index, int language);

// A text that has no entry in the table: the window or command carries its own pair.
inline QString tr2(int language, const QString& de, const QString& en) {
    return language == kGerman ? de : en;
}

} // namespace brelto
