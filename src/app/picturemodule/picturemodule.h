#pragma once

#include "dialogs/picture.h"

#include <QString>

namespace brelto {

// The one function the picture module exports, under this name.
inline constexpr char kMeasurePictureSymbol[] = "breltoMeasurePicture";
using MeasurePictureFunction = void (*)(const QString* path, PictureInfo* info);

} // namespace brelto
