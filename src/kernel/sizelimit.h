#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace brelto {

// The largest file Open and brelto-cli read. Reading a file holds its bytes, the
// decoded text (two bytes a character, line ends doubled to CR LF) and the editor's
// own copy at once, so a file of a few hundred MiB already costs gigabytes, and the
// editor is unusable long before memory runs out.
inline constexpr qint64 kDefaultTextFileSizeLimit = qint64(256) * 1024 * 1024;
// The most the limit may be raised to: every character of a larger file turned into
// CR LF would no longer fit the editor's int offsets.
inline constexpr qint64 kMaxTextFileSizeLimit = qint64(1023) * 1024 * 1024;
// The environment variable that sets the limit, for the window and brelto-cli alike:
// a number of bytes, or with K, M or G (KiB, MiB, GiB), such as "512M".
inline constexpr char kSizeLimitVariable[] = "BRELTO_MAX_FILE_SIZE";

// The limit a value of kSizeLimitVariable sets (at most kMaxTextFileSizeLimit), or
// nothing when it is not a positive size.
std::optional<qint64> parseSizeLimit(QStringView value);
// The limit in force: kSizeLimitVariable's, or the default when it is unset or
// unusable.
qint64 textFileSizeLimit();
// A size as people read it: "256 MiB", "1536 KiB", "1000 bytes" (German: "Bytes").
QString sizeText(qint64 bytes, bool german);

} // namespace brelto
