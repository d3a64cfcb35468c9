#pragma once

#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

class QAction;
class QLineEdit;
class QToolBar;

namespace brelto {

// Draws "icon:NAME" pictures with the icon the program's toolbars show, so the
// command reference looks like the buttons it describes.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int type, const QUrl& name) override;
};

// The help viewer: Brelto's own HTML help, with back, forward, the contents and a
// find field. Works without a web browser.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows `page` (a file of the help); `contents` is where "Contents" leads.
    void showPage(const QString& page, const QString& contents);
    // Button texts and title in `language`.
    void setLanguage(int language);
    // The file shown now.
    QString currentFile() const;
    HelpBrowser* browser() const { return m_browser; }
    QLineEdit* findField() const { return m_find; }
    QAction* backAction() const { return m_back; }
    QAction* forwardAction() const { return m_forward; }
    QAction* contentsAction() const { return m_home; }

    // Finds the find field's text after the cursor, from the top again at the end;
    // false when the page does not hold it.
    bool findNext();

private:
    HelpBrowser* m_browser = nullptr;
    QToolBar* m_bar = nullptr;
    QAction* m_back = nullptr;
    QAction* m_forward = nullptr;
    QAction* m_home = nullptr;
    QLineEdit* m_find = nullptr;
    QAction* m_findNext = nullptr;
    QString m_contents;
};

} // namespace brelto
