// The picture decoders as a module that brelto-cli loads only when a command measures a
// picture. Qt Gui and the libraries it pulls in take longer to load than most commands
// take to run, so the program itself links Qt Core alone.
#include "app/picturemodule/picturemodule.h"
#include "dialogs/gui/picturereader.h"

extern "C" Q_DECL_EXPORT void breltoMeasurePicture(const QString* path, brelto::PictureInfo* info) {
    *info = brelto::loadPicture(*path).info;
}
