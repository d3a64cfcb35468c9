#pragma once

#include <QString>

namespace brelto {

// Language values: 0 is German, every other value English.
inline constexpr int kGerman = 0;
inline constexpr int kEnglish = 1;

// A text that has no entry in the message table: the window or command carries its
// own pair.
inline QString tr2(int language, const QString& de, const QString& en) {
    return language == kGerman ? de : en;
}

// Picks from German/English pairs written as literals, for a dialog's table of texts:
// `const Tr2 t{language}; x.caption = t(u"Quelle", u"Source");`
struct Tr2 {
    int language;
    QString operator()(const char16_t* de, const char16_t* en) const {
        return QString::fromUtf16(language == kGerman ? de : en);
    }
};

} // namespace brelto
