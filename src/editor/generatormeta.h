#pragma once

#include <QString>
#include <QStringView>

namespace brelto {

class EditorOps;

// Whether a document is XHTML, which has to stay well-formed XML: it begins with an XML
// declaration, its document type declaration names XHTML, or its html tag declares a
// namespace.
bool isXhtmlDocument(QStringView text);

// The change that stamps the generator line: `removed` characters at offset `at` become
// `text`; `at` is -1 when the text stays as it is.
struct GeneratorStamp {
    qsizetype at = -1;
    qsizetype removed = 0;
    QString text;
};
GeneratorStamp generatorStamp(QStringView text);

// Marks the document as written by this editor: replaces the first generator meta
// tag, or puts one in front of "</head>"; without either the text stays as it is. An
// XHTML document gets the tag in XML syntax.
void SetGeneratorMeta(EditorOps& editor);

} // namespace brelto
