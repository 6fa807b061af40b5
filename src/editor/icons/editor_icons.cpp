#include "icons/editor_icons.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE must stand outside any namespace.
static void RegisterEditorIcons() {
    Q_INIT_RESOURCE(editor_icons);
}

namespace vidlomar {

void InitEditorIcons() {
    static const bool registered = (RegisterEditorIcons(), true);
    (void)registered;
}

}  // namespace vidlomar
