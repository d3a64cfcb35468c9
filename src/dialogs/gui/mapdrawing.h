#pragma once

#include "dialogs/image.h"

#include <QImage>
#include <QList>

namespace brelto {

// The image dialog's preview: a 32-bit copy of `clean` with every figure drawn over it
// in turn by an inverting pen one pixel wide, unfilled and without antialiasing, so
// each pixel under a figure shows its inverse and a figure drawn twice leaves no trace.
// A null picture gives a null preview.
QImage drawMapFigures(const QImage& clean, const QList<MapFigure>& figures);

} // namespace brelto
