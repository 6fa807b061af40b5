/*
 * Runs a job on a worker thread while a nested event loop keeps the progress window alive. Step
 * reports and the final quit are posted to the calling thread, so widgets are touched only there.
 * Cancel merely sets the stop token; the call still waits until the work returns.
 */
#include "options/audio_progress.h"

#include <QEventLoop>
#include <QPushButton>
#include <exception>
#include <thread>

#include "strings/ui_text.h"

namespace vidlomar {

TAudioProgress::TAudioProgress(QWidget* parent, const QString& text, int steps)
    : QProgressDialog(text + "...", Text("ButtonCancel"), 0, std::max(steps, 1), parent) {
    setObjectName("audioProgress");
    setWindowTitle(text);
    setWindowModality(Qt::WindowModal);
    setMinimumDuration(0);
    // With these two left on, reaching the last step would reset and hide the window although the
    // work may still be running.
    setAutoClose(false);
    setAutoReset(false);
    setMinimumWidth(360);
}

bool RunAudioWork(QWidget* parent, const QString& text, int steps, const TAudioWork& work,
                  const std::function<void(TAudioProgress*)>& opened) {
    TAudioProgress progress(parent, text, steps);
    QEventLoop loop;
    std::stop_source stop;
    bool cancelled = false;
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&] {
        cancelled = true;
        stop.request_stop();
    });
    std::exception_ptr failure;
    progress.show();
    if (opened)
        opened(&progress);
    {
        // Posted from the worker in order: every step arrives before the end.
        std::jthread worker([&] {
            try {
                work(stop.get_token(), [&progress](int done) {
                    QMetaObject::invokeMethod(
                        &progress,
                        [&progress, done] {
                            progress.setValue(done);
                            emit progress.Stepped(done);
                        },
                        Qt::QueuedConnection);
                });
            } catch (...) {
                // An exception leaving the thread function would end the program, so it is carried
                // over. Reading it below needs no lock, because the jthread's destructor has
                // joined the worker by then.
                failure = std::current_exception();
            }
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
    }
    progress.hide();
    if (failure)
        std::rethrow_exception(failure);
    return !cancelled;
}

}  // namespace vidlomar
