#include "filesearch/filecollect.h"

#include "filesearch/filestexts.h"

#include <QFile>

#include <algorithm>
#include <dirent.h>
#include <fnmatch.h>
#include <set>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace brelto::filesearch {
namespace {

using DirKey = std::pair<dev_t, ino_t>;

struct Walker {
    std::vector<QByteArray> patterns;
    int language;
    Collected& out;
    std::set<DirKey> visited;

    void add(const QByteArray& full) {
        const QString path = QFile::decodeName(full);
        out.files << path;
        out.fromFolder.insert(path);
    }

    bool matches(const char* name) const {
        for (const QByteArray& p : patterns)
            if (::fnmatch(p.constData(), name, FNM_CASEFOLD) == 0) return true;
        return false;
    }

    void walk(const QString& dir, const struct stat& dirStat) {
        if (!visited.insert({dirStat.st_dev, dirStat.st_ino}).second) {
            out.messages << texts::folderLoop(language) + dir;
            return;
        }
        const QByteArray native = QFile::encodeName(dir);
        DIR* d = ::opendir(native.constData());
        if (!d) {
            out.messages << texts::folderUnreadable(language) + dir;
            return;
        }
        std::vector<std::pair<QByteArray, unsigned char>> entries;
        while (const dirent* e = ::readdir(d)) {
            const char* n = e->d_name;
            if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
            entries.emplace_back(QByteArray(n), e->d_type);
        }
        ::closedir(d);
        std::sort(entries.begin(), entries.end());
        for (const auto& [name, type] : entries) {
            const QByteArray full = native + '/' + name;
            // The entry's type spares a look at every plain file; folders are looked at
            // for loops, links and unknown types for what they lead to.
            if (type == DT_REG) {
                if (matches(name.constData())) add(full);
                continue;
            }
            if (type != DT_DIR && type != DT_LNK && type != DT_UNKNOWN) {
                if (matches(name.constData())) ++out.special;
                continue;
            }
            struct stat st {};
            if (::stat(full.constData(), &st) != 0) {
                if (matches(name.constData())) ++out.special; // a broken link
                continue;
            }
            if (S_ISDIR(st.st_mode)) {
                if (name.startsWith('.')) continue;
                walk(QFile::decodeName(full), st);
            } else if (matches(name.constData())) {
                if (S_ISREG(st.st_mode))
                    add(full);
                else
                    ++out.special;
            }
        }
    }
};

} // namespace

QStringList defaultPatterns() {
    return {QStringLiteral("*.html"), QStringLiteral("*.htm"), QStringLiteral("*.xhtml"),
            QStringLiteral("*.php"),  QStringLiteral("*.css"), QStringLiteral("*.js"),
            QStringLiteral("*.xml"),  QStringLiteral("*.txt")};
}

QStringList splitPatterns(const QString& text) {
    QStringList out;
    QString current;
    for (const QChar c : text) {
        if (c == u',' || c.unicode() <= u' ') {
            if (!current.isEmpty()) out << current;
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.isEmpty()) out << current;
    return out;
}

Collected collectFiles(const QStringList& paths, const CollectOptions& options, int language) {
    Collected out;
    Walker w{{}, language, out, {}};
    for (const QString& p : options.patterns)
        w.patterns.push_back(QFile::encodeName(p));
    for (const QString& path : paths) {
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
            QString dir = path;
            while (dir.size() > 1 && dir.endsWith(u'/'))
                dir.chop(1);
            w.walk(dir, st);
        } else {
            out.files << path;
        }
    }
    if (out.special) out.messages << texts::skippedFromFolders(language, out.special);
    return out;
}

} // namespace brelto::filesearch
