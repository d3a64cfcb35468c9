#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brelto {

// The modeless Find dialog: a term and two options; each press of Find asks the
// window to search once more.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget* parent = nullptr);

    // Captions for language 0 (German) or any other value (English); call before showing.
    void setLanguage(int language);

    QString term() const;
    void setTerm(const QString& term);
    bool matchCase() const;
    void setMatchCase(bool on);
    bool wholeWord() const;
    void setWholeWord(bool on);

signals:
    void findRequested(const QString& term, bool matchCase, bool wholeWord);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void updateButtons();

    QLabel* m_termLabel;
    QLineEdit* m_term;
    QCheckBox* m_matchCase;
    QCheckBox* m_wholeWord;
    QPushButton* m_find;
    QPushButton* m_cancel;
};

// The modeless Replace dialog: Find selects the next match, Replace replaces the
// selection (or, with "replace all", every occurrence in the text).
class ReplaceDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReplaceDialog(QWidget* parent = nullptr);

    void setLanguage(int language);
    // Empties the term and the replacement.
    void clearFields();

    QString term() const;
    void setTerm(const QString& term);
    QString replacement() const;
    void setReplacement(const QString& replacement);
    bool matchCase() const;
    void setMatchCase(bool on);
    bool replaceAll() const;
    void setReplaceAll(bool on);

signals:
    void replaceFindRequested(const QString& term, bool matchCase);
    void replaceRequested(const QString& term, const QString& replacement, bool matchCase,
                          bool replaceAll);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void updateButtons();

    QLabel* m_termLabel;
    QLineEdit* m_term;
    QLabel* m_replacementLabel;
    QLineEdit* m_replacement;
    QCheckBox* m_matchCase;
    QCheckBox* m_replaceAll;
    QPushButton* m_find;
    QPushButton* m_replace;
    QPushButton* m_cancel;
};

} // namespace brelto
