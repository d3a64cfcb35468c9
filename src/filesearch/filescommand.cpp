#include "filesearch/filescommand.h"

#include "app/appstate.h"
#include "app/documents.h"
#include "app/interaction.h"
#include "editor/editorops.h"
#include "editor/textutil.h"
#include "filesearch/filestexts.h"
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
    return name == u"Sprache" && parseInt(value, &Sprache);
}

void MultiReplace1Click(CommandContext& ctx) {
    FormFilesModel model;
    if (hasFile(ctx.app)) {
        const QString& name = ctx.app.fileName;
        model.CurDir = name.left(name.lastIndexOf(u'/') + 1);
    }
    model.Sprache = ctx.app.language;
    ctx.ui.runDialog(model);
}

void showFileFromMultiReplace(CommandContext& ctx, const QString& path) {
    fileSave(ctx);
    performFileOpen(ctx, path);
}

void reloadAfterMultiReplace(CommandContext& ctx, const QStringList& written) {
    if (!hasFile(ctx.app)) return;
    const QString open = QFileInfo(ctx.app.fileName).absoluteFilePath();
    bool changed = false;
    for (const QString& w : written)
        changed = changed || QFileInfo(w).absoluteFilePath() == open;
    if (!changed) return;
    if (ctx.editor.modified() &&
        ctx.ui.question(filesearch::texts::reloadQuestion(ctx.app.language) + ctx.app.fileName,
                        Buttons::YesNo) != Answer::Yes)
        return;
    performFileOpen(ctx, ctx.app.fileName);
}

} // namespace brelto
