/*
 * Decides whether the current document still lacks a name of its own.
 */
#include "kernel/appstate.h"

namespace brelto {

// A name of blanks only counts as untitled. Message 0 is taken in the current language, so one
// stored under another language matches only where both texts are equal.
bool AppState::isUntitled() const {
    return fileName.trimmed().isEmpty() || fileName == message(0, language);
}

} // namespace brelto
