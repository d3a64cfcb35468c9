#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

struct stat;

namespace brelto {

// One version of a file on disk, as far as it can be told without keeping the file:
// which file (device and inode: a rename-replace makes a new one), its size and time
// of change, and when the bytes were at hand, a hash of them. Two stamps of the same
// path name the same version when all the file's data agree, or when only the file's
// identity or time differs and the bytes hash alike (a "touch", or a checkout that
// wrote the same text back).
struct FileStamp {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    qint64 changedNs = 0;        // the time of the last change of the data, in ns
    std::optional<quint64> hash; // of the bytes, when they were read
    bool operator==(const FileStamp&) const = default;
};

// The stamp of an open or stat'ed file, with the hash of `bytes` when they are its data.
FileStamp stampOf(const struct stat& st, std::optional<QByteArrayView> bytes = std::nullopt);
quint64 contentHash(QByteArrayView bytes);

// The version of `path` on disk now. The bytes are read and hashed only when that is
// what tells it apart from `known`: the file is another one or was changed, but has
// the size `known` had and `known` holds a hash. A file whose data all agree with
// `known` gives `known` back, hash included. A file that cannot be looked at
// (a folder of it lost its read right) reads as `known`, so that nothing is claimed.
FileStamp stampOnDisk(const QString& path, const FileStamp& known);
// True when `a` and `b` are the same version of one path (see FileStamp).
bool sameVersion(const FileStamp& a, const FileStamp& b);

} // namespace brelto
