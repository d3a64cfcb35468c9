#pragma once

#include <QObject>
#include <functional>

class QLabel;
class QScrollBar;

namespace brelto {

// While the user drags a scroll bar's thumb, a small label beside it names the line
// that will stand at the top of the view ("Zeile 120" / "Line 120"); it goes when
// the thumb is let go.
class ScrollHint : public QObject {
    Q_OBJECT
public:
    // `lineOf` turns the scroll bar's value into the line number shown (from 1).
    ScrollHint(QScrollBar* bar, std::function<int(int value)> lineOf);
    ~ScrollHint() override;

    void setLanguage(int language) { m_language = language; }
    // The label, for tests: visible only during a drag.
    QLabel* label() const { return m_label; }

private:
    void show(int value);
    void hide();

    QScrollBar* m_bar;
    std::function<int(int)> m_lineOf;
    QLabel* m_label;
    int m_language = 1;
};

} // namespace brelto
