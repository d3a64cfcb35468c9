#pragma once

#include "kernel/language.h"

#include <QString>
#include <array>

namespace brelto {

struct CommandContext;

inline constexpr int kRecentFileCount = 4;

// One recent-file menu item: its caption and, as its hint, the full path.
struct RecentFile {
    QString name;
    QString path;
    bool isEmpty() const { return name.trimmed().isEmpty(); }
    bool operator==(const RecentFile&) const = default;
};

// Entry 0 is the first menu item. The list fills from the bottom: the first
// file recorded is entry 3.
struct RecentFiles {
    std::array<RecentFile, kRecentFileCount> entries;
    bool hasAny() const;
    bool operator==(const RecentFiles&) const = default;
};

// The caption of a recent file: the name part of its path.
QString recentFileName(const QString& path);

// Records a document opened or saved under a new name. A listed path stays
// where it is; a full list drops its last entry and takes the new one first.
void AddRecentFile(RecentFiles& list, const QString& path);
void ClearRecentFiles(RecentFiles& list);

QString recentFilesPath(const QString& dataFolder);
// Replaces the list with the one in `path` (eight lines: four names, four
// paths; missing lines read as empty, further lines are ignored). Nothing
// changes when there is no file, nor when it cannot be read: then the result is
// an error text.
QString LoadRecentFiles(RecentFiles& list, const QString& path, int language = kEnglish);
// Writes the eight lines atomically. Returns an error text or "".
QString SaveRecentFiles(const RecentFiles& list, const QString& path);

// The recent-file items: opens entry `index` after the save prompt. A file that
// no longer exists does nothing, and its entry stays.
void openRecentFile(CommandContext& ctx, int index);
// "Letzte Dateien löschen...": forgets the list and deletes its file.
void DelLastClick(CommandContext& ctx);
// "Bak Dateien löschen": the user picks backup files, sees their names and
// deletes them with an explicit Yes.
void Deletebackupfiles1Click(CommandContext& ctx);

} // namespace brelto
