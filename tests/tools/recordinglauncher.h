#pragma once

#include "tools/launcher.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace brelto::test {

// Records every start instead of starting anything; `succeed` decides what it reports.
class RecordingLauncher : public ProgramLauncher {
public:
    struct Start {
        QString program;
        QStringList arguments;
    };
    bool startDetached(const QString& program, const QStringList& arguments) override {
        starts.append({program, arguments});
        return succeed;
    }
    QList<Start> starts;
    bool succeed = true;
};

} // namespace brelto::test
