#pragma once

#include "kernel/commands.h"
#include "kernel/dialogmodel.h"

#include <QStringList>

namespace brelto {

// What the main window hands the multi-file search window when it opens it.
class FormFilesModel : public DialogModel {
public:
    QString CurDir; // the folder the file chooser starts in
    int Sprache = 1;

    QString dialogName() const override { return QStringLiteral("TFormFiles"); }
    QStringList fieldNames() const override;
    QString field(const QString& name) const override;
    bool setField(const QString& name, const QString& value) override;
};

// Edit menu "Multi Search/Replace...": shows the window, modeless, starting in the
// folder of the open document.
void MultiReplace1Click(CommandContext& ctx);
} // namespace brelto
