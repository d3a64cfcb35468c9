// The peer the start-up timing compares the editor with: a bare QScintilla window
// with the HTML lexer and QScintilla's defaults, opening the file given.
#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare QScintilla"));
    auto* editor = new QsciScintilla(&window);
    editor->setUtf8(true);
    editor->setLexer(new QsciLexerHTML(editor));
    window.setCentralWidget(editor);
    if (argc > 1) {
        QFile file(QString::fromLocal8Bit(argv[1]));
        if (file.open(QIODevice::ReadOnly)) editor->setText(QString::fromUtf8(file.readAll()));
    }
    window.resize(1000, 700);
    window.show();
    return app.exec();
}
