#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace brelto {

// A regular file's bytes mapped read-only into memory, for commands that only read a
// large file: mapping it costs a fraction of copying it in, and nothing is held twice.
//
// A file that another program shortens while it is mapped would stop the process with
// SIGBUS on the first read past its new end. Instead, the pages there are replaced with
// noughts and changed() turns true: a caller whose reading overlapped that change throws
// its answer away and reads the file again.
class MappedFile {
public:
    // Maps `path` when it is a regular file of at most `limit` bytes (an empty file maps
    // to no bytes); null for anything else, or when another file is mapped already, which
    // the caller then reads as usual.
    static std::unique_ptr<MappedFile> map(const QString& path, qint64 limit);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    QByteArrayView bytes() const { return {m_data, m_size}; }
    // True once a read has met a page the file no longer has.
    bool changed() const;

private:
    MappedFile(const char* data, qsizetype size) : m_data(data), m_size(size) {}
    const char* m_data;
    qsizetype m_size;
};

} // namespace brelto
