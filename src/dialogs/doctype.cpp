#include "dialogs/doctype.h"

namespace brelto {

QStringList DocTypeModel::fieldNames() const { return {}; }
QString DocTypeModel::field(const QString&) const { return {}; }
bool DocTypeModel::setField(const QString&, const QString&) { return false; }
QString DocTypeText(int) { return {}; }
QString xhtmlNamespace() { return {}; }

} // namespace brelto
