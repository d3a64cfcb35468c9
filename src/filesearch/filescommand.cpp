/*
 * Opens the multi-file search window: a model is filled with the open document's folder and the
 * interface language, then handed to the dialog runner. The model offers those two values by name
 * and as text.
 */
#include "filesearch/filescommand.h"

#include "editor/editorops.h"
#include "editor/textutil.h"
#include "filesearch/filestexts.h"
#include "kernel/appstate.h"
#include "kernel/interaction.h"
#include "lang/messages.h"

#include <QFileInfo>

namespace brelto {
namespace {

// A document that has a file: a name that is not empty and not "untitled".
bool hasFile(const AppState& app) {
    const QString name = app.fileName.trimmed();
    return !name.isEmpty() && asciiLower(name) != u"untitled";
}

} // namespace

QStringList FormFilesModel::fieldNames() const {
    return {QStringLiteral("CurDir"), QStringLiteral("Sprache")};
}

QString FormFilesModel::field(const QString& name) const {
    if (name == u"CurDir") return CurDir;
    if (name == u"Sprache") return QString::number(Sprache);
    return {};
}

bool FormFilesModel::setField(const QString& name, const QString& value) {
    if (name == u"CurDir") {
        CurDir = value;
        return true;
    }
    // False for an unknown name, and also when the text does not parse as an int.
    return name == u"Sprache" && parseInt(value, &Sprache);
}

void MultiReplace1Click(CommandContext& ctx) {
    FormFilesModel model;
    if (hasFile(ctx.app)) {
        const QString& name = ctx.app.fileName;
        // The slash stays: "/a/b.html" gives "/a/". A name without a slash gives -1 + 1 = 0
        // characters, so an empty folder.
        model.CurDir = name.left(name.lastIndexOf(u'/') + 1);
    }
    model.Sprache = ctx.app.language;
    ctx.ui.runDialog(model);
}

} // namespace brelto
