#pragma once

#include "kernel/dialogmodel.h"

namespace brelto {

// The document-type dialog TFormDocType.
class DocTypeModel : public DialogModel {
public:
    int Language = 1;
    int RadioGroup1 = 0; // 0 HTML 4, 1 XHTML, 2 HTML 5
    int RadioGroup2 = 0; // 0 Transitional, 1 Strict, 2 Frameset
    int DType = 0;       // the chosen code; 0 after cancel

    QString dialogName() const override { return QStringLiteral("TFormDocType"); }
    QStringList fieldNames() const override;
    QString field(const QString& name) const override;
    bool setField(const QString& name, const QString& value) override;
    void accept() override { DType = 10 * RadioGroup1 + RadioGroup2 + 1; }
    QStringList resultFields() const override { return {QStringLiteral("DType")}; }
    void reject() override { DType = 0; }
    // Every showing starts from the first items.
    void resetForShow() { RadioGroup1 = RadioGroup2 = 0; }
};

// The declaration line for a document type code.
QString DocTypeText(int code);
// The XHTML namespace name, for the html start tag of an XHTML document.
QString xhtmlNamespace();

} // namespace brelto
