/*
 * Sets up process state before Qt starts; a sandbox variable that exists but is empty counts as
 * set.
 */
#include "preview/web_engine_setup.h"

#include <unistd.h>

#include <QCoreApplication>
#include <cstdlib>

namespace vidlomar {

void PrepareWebEngine() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (::geteuid() == 0 && !std::getenv("QTWEBENGINE_DISABLE_SANDBOX"))
        ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
}

}  // namespace vidlomar
