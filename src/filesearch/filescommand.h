#pragma once

#include "app/commands.h"
#include "dialogs/dialogmodel.h"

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
// "Show file" of the window: the main window's Save, then the file opened.
void showFileFromMultiReplace(CommandContext& ctx, const QString& path);
// After a run changed `written` files: the open document is loaded again when it is
// one of them; with unsaved changes only after asking (No keeps them).
void reloadAfterMultiReplace(CommandContext& ctx, const QStringList& written);

} // namespace brelto
