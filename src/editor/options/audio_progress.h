#pragma once
// A long audio job (an import's encoding, the movie-wide re-encoding) runs on
// a worker thread under a modal progress window with Cancel, so the window
// keeps painting and answering while LAME works.

#include <QProgressDialog>
#include <functional>
#include <stop_token>

namespace vidlomar {

class TAudioProgress final : public QProgressDialog {
    Q_OBJECT
  public:
    TAudioProgress(QWidget* parent, const QString& text, int steps);

  signals:
    // On the GUI thread, after the bar moved to `done`.
    void Stepped(int done);
};

// The work gets the stop token that Cancel sets and a function to report the
// steps done, callable from the worker thread.
using TAudioWork = std::function<void(std::stop_token, const std::function<void(int done)>& step)>;

// Runs `work` on a worker thread while the progress window shows, with the
// event loop running; `opened` is called with the window once it is shown.
// Returns false when Cancel was pressed before the work's end was seen here,
// even if the work then finished. An exception of the work is thrown again
// on this thread.
bool RunAudioWork(QWidget* parent, const QString& text, int steps, const TAudioWork& work,
                  const std::function<void(TAudioProgress*)>& opened = {});

}  // namespace vidlomar
