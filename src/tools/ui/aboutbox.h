#pragma once

#include "kernel/ui/dialogview.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace brelto {

// The About box: program name, version and a way into the documentation.
class AboutBox : public QDialog, public DialogView {
    Q_OBJECT
public:
    // `openContents` opens the help's contents, the program's documentation.
    explicit AboutBox(QWidget* parent, std::function<void()> openContents);

    QString dialogName() const override { return QStringLiteral("TAboutBox"); }
    bool run(DialogModel& model) override;

    QLabel* versionLabel() const { return m_version; }
    QLabel* documentationLink() const { return m_link; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setLanguage(int language);

    std::function<void()> m_openContents;
    QLabel* m_icon = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_version = nullptr;
    QLabel* m_release = nullptr;
    QLabel* m_licence = nullptr;
    QLabel* m_description = nullptr;
    QLabel* m_link = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace brelto
