#include "filesearch/filecollect.h"

#include "filesearch/filestexts.h"
#include "kernel/nativepath.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <set>
#include <sys/stat.h>
#include <utility>
#include <vector>
#include <wctype.h>

namespace brelto::filesearch {
namespace {

using DirKey = std::pair<dev_t, ino_t>;

// A name pattern. Most are "*" and a plain ending ("*.html"); those are matched here,
// on names of ASCII, the way fnmatch() matches them (each side folded with towlower()
// in the current locale), since fnmatch() folds by way of wide characters and costs
// more than the rest of a folder's listing. Any other goes to fnmatch().
struct Pattern {
    QByteArray glob;
    QByteArray ending; // folded; empty: not of that kind
    bool anyEnding = false;
};

struct Walker {
    std::vector<Pattern> patterns;
    int language;
    Collected& out;
    std::set<DirKey> visited;
    QStringList folderFiles;
    std::array<char, 128> fold{};

    void setPatterns(const QStringList& globs) {
        for (int c = 0; c < 128; ++c) {
            const wint_t f = ::towlower(wint_t(c));
            fold[size_t(c)] = f < 128 ? char(f) : '\0'; // '\0': folds out of ASCII
        }
        for (const QString& g : globs) {
            Pattern p{QFile::encodeName(g), {}, false};
            const QByteArray rest = p.glob.mid(1);
            bool plain = p.glob.startsWith('*');
            for (const char c : rest) {
                const auto u = static_cast<unsigned char>(c);
                plain = plain && u < 128 && fold[u] != '\0' && !std::strchr("*?[\\", c);
            }
            if (plain) {
                p.anyEnding = true;
                for (const char c : rest)
                    p.ending.append(fold[static_cast<unsigned char>(c)]);
            }
            patterns.push_back(std::move(p));
        }
    }

    void add(QString path) {
        out.files << path;
        folderFiles << std::move(path);
    }

    bool matches(const char* name) const {
        const size_t n = std::strlen(name);
        bool ascii = true;
        for (size_t i = 0; ascii && i < n; ++i) {
            const auto u = static_cast<unsigned char>(name[i]);
            ascii = u < 128 && fold[u] != '\0';
        }
        for (const Pattern& p : patterns) {
            if (ascii && p.anyEnding) {
                const auto m = size_t(p.ending.size());
                if (n < m) continue;
                bool same = true;
                for (size_t i = 0; same && i < m; ++i)
                    same =
                        fold[static_cast<unsigned char>(name[n - m + i])] == p.ending[qsizetype(i)];
                if (same) return true;
                continue;
            }
            if (::fnmatch(p.glob.constData(), name, FNM_CASEFOLD) == 0) return true;
        }
        return false;
    }

    void walk(const QString& dir, const struct stat& dirStat) {
        if (!visited.insert({dirStat.st_dev, dirStat.st_ino}).second) {
            out.messages << texts::folderLoop(language) + dir;
            return;
        }
        const QByteArray native = nativePath(dir);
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
        // A name decoded after its folder's path decodes as the two together would: the
        // slash between them ends any sequence of bytes.
        const QString prefix = pathFromNative(native + '/');
        for (const auto& [name, type] : entries) {
            // The entry's type spares a look at every plain file; folders are looked at
            // for loops, links and unknown types for what they lead to.
            if (type == DT_REG) {
                if (matches(name.constData())) add(prefix + pathFromNative(name));
                continue;
            }
            const QByteArray full = native + '/' + name;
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
                walk(pathFromNative(full), st);
            } else if (matches(name.constData())) {
                if (S_ISREG(st.st_mode))
                    add(pathFromNative(full));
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
    Walker w{{}, language, out, {}, {}, {}};
    w.setPatterns(options.patterns);
    for (const QString& path : paths) {
        struct stat st {};
        if (::stat(nativePath(path).constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
            QString dir = path;
            while (dir.size() > 1 && dir.endsWith(u'/'))
                dir.chop(1);
            w.walk(dir, st);
        } else {
            out.files << path;
        }
    }
    out.fromFolder.reserve(w.folderFiles.size());
    for (QString& path : w.folderFiles)
        out.fromFolder.insert(std::move(path));
    if (out.special) out.messages << texts::skippedFromFolders(language, out.special);
    return out;
}

} // namespace brelto::filesearch
