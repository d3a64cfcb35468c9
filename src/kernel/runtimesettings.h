#pragma once

#include <QString>
#include <array>
#include <optional>

namespace brelto {

// Colours as the settings file stores them: red in the lowest byte, then green,
// then blue (0x00BBGGRR). Unset: the highlighter keeps its own colour.
struct HighlightColours {
    std::optional<int> keyword;    // tag names
    std::optional<int> identifier; // attribute names
    std::optional<int> value;      // attribute values
    std::optional<int> comment;
    std::optional<int> entity;
    bool operator==(const HighlightColours&) const = default;
};

// What the editor shows now, whatever the settings said; the window keeps it
// current, and the settings dialog starts from it.
struct EditorLook {
    QString fontName = QStringLiteral("Courier New");
    int fontPoints = 10;      // rounded
    HighlightColours colours; // each set once the window shows it
};

// ftpLoginMode values.
inline constexpr int kFtpAnonymous = 0; // the login line reads exactly "Anonymous"
inline constexpr int kFtpUserLogin = 1; // any other login line, a blank one too

// The charset a new page declares when the settings name none. A Linux desktop
// stores text as UTF-8, and a new page is saved in the charset it declares.
inline const QString kDefaultCharset = QStringLiteral("UTF-8");

// The values of the settings file that other commands read at run time.
struct RuntimeSettings {
    QString charset = kDefaultCharset;
    QString saveEncoding; // empty or "default": save in the document's own encoding
    bool showLineNumbers = true;
    int fontSize = 13; // pixels
    QString browserPath;
    QString ftpServer;
    QString ftpUser;
    QString ftpPassword;
    int ftpLoginMode = 0;

    // The editor font size the settings ask for, in points; 0: none, the window
    // keeps its `fontSize` pixel font.
    int fontPointSize = 0;
    HighlightColours colours;
    QString ftpClientPath;                // carried for the settings dialog
    bool settingsFlag = true;             // carried, "true" unless the file says "false"
    std::array<QString, 3> reservedLines; // lines 12 to 14, carried as read

    EditorLook editorLook;
};

} // namespace brelto
