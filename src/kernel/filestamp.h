#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

struct stat;

namespace brelto {

// One version of a file on disk, as far as it can be told without keeping the file:
// which file (device and inode: a rename-replace makes a new one), its size, its
// status-change time, and when the bytes were at hand, a hash of them. The status-change
// time (ctime), not the modification time: any program may set the modification time
// back after rewriting a file, but the system sets the change time on every write, and
// on setting the modification time too. Two stamps of the same path name the same version
// when the bytes hash alike, or, where a hash is missing, when all the file's data agree;
// a "touch", or a checkout that wrote the same text back, is no new version.
struct FileStamp {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 changedNs = 0; // the time of the last change of the file (ctime), in ns
    // Taken within kSettleNs of that change. The system keeps its time in ticks of a few
    // milliseconds, so a rewrite right after the stamp may leave every field as it was:
    // only the bytes can tell such a version from this one.
    bool recent = false;
    std::optional<quint64> hash; // of the bytes, when they were read
    bool operator==(const FileStamp&) const = default;
};

// How long after a file's change its stamp counts as recent: well above the system's
// clock tick, and the two seconds of the coarsest file systems' times.
inline constexpr qint64 kSettleNs = 2'000'000'000;

// The stamp of an open or stat'ed file, with the hash of `bytes` when they are its data;
// recent when its change time is less than kSettleNs before the clock's time now.
FileStamp stampOf(const struct stat& st, std::optional<QByteArrayView> bytes = std::nullopt);
quint64 contentHash(QByteArrayView bytes);

// The version of `path` on disk now. The bytes are read and hashed only when that is
// what tells it apart from `known`: the file is another one, was changed, or `known` is
// recent, but it has the size `known` had and `known` holds a hash. A file whose data
// all agree with a `known` that is not recent gives `known` back, hash included. A file that cannot
// be looked at (a folder of it lost its read right) reads as `known`, so that nothing is claimed.
FileStamp stampOnDisk(const QString& path, const FileStamp& known);
// True when `a` and `b` are the same version of one path (see FileStamp).
bool sameVersion(const FileStamp& a, const FileStamp& b);

} // namespace brelto
