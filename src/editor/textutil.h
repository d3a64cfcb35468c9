#pragma once

#include <QString>

namespace brelto {

// Lower case as the commands compare it: only A-Z change, so umlauts and other
// letters keep their case and every offset stays valid in the original text.
QString asciiLower(const QString& text);

} // namespace brelto
