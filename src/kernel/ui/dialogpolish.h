#pragma once

#include <QChar>

class QApplication;
class QString;
class QWidget;

namespace brelto {

// The letter that Alt and the key press a control with ("&Abbrechen" gives 'a'),
// lower case; a null character when the text marks none ("&&" is a plain "&").
QChar mnemonicOf(const QString& text);

// Gives every visible button of `window` a letter of its own that Alt presses it
// with: push buttons first, then check boxes and radio buttons while letters are
// left. A button keeps a letter its caption already marks when no other control
// of the window uses it; letters that labels, group titles or Alt shortcuts of the
// window already answer to are never handed out. Only the marks change: the
// captions read as before.
void assignButtonMnemonics(QWidget* window);

// The width a window needs so that the title bar shows its whole title beside the
// window manager's icon and buttons.
int titleBarWidth(const QWidget* window);

// From now on every dialog of the program, each time it is shown and whenever its
// captions change while it is open, gets its buttons' letters and at least the
// width of its title.
void installDialogPolish(QApplication* app);

} // namespace brelto
