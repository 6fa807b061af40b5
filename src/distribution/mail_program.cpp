/*
 * Starts xdg-email with the message as arguments and waits for it in a local event loop, so the
 * windows keep responding. The wait ends when the process finishes or the deadline passes,
 * whichever is first. A finished process is judged by its exit; one still running counts as
 * success and is left to go on.
 */
#include "mail_program.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace vidlomar {

bool ComposeWithMailProgram(const TMailCompose& message, int waitMs) {
    const QString program = QStandardPaths::findExecutable("xdg-email");
    if (program.isEmpty())
        return false;
    // Each value is one argument: no shell sees the project's name or path.
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments({"--utf8", "--subject", message.subject, "--body", message.body,
                           "--attach", message.attachment});
    // Its output goes to this program's own streams, so nothing has to be read here.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(process, &QProcess::finished, &loop, &QEventLoop::quit);
    deadline.start(waitMs);
    loop.exec();
    if (process->state() != QProcess::NotRunning) {
        // The mail program it started keeps it waiting: the message is open.
        process->setParent(QCoreApplication::instance());
        // Destroying a QProcess kills a program that still runs, so the object outlives this call
        // and deletes itself at the end. The application as parent covers the case that it quits
        // first.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    const bool taken = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return taken;
}

}  // namespace vidlomar
