#pragma once
// The web view of the embedded preview: the working page, served by the
// preview's own loopback server, with the page script that reports the
// movie's frames and FSCommand calls and lets the program seek, pause and
// resume the player.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

namespace vidlomar {

class TPreviewBridge;

class TPreviewView : public QWidget {
    Q_OBJECT
  public:
    explicit TPreviewView(QWidget* parent = nullptr);
    ~TPreviewView() override;

    void Load(const QUrl& page);
    // Starts the movie again at SWF frame `frame` (from 0), playing or stopped there.
    void Seek(int frame, bool play);
    void Suspend();
    void Resume();
    // Drops the page: the player stops and lets go of the movie.
    void Unload();
    QWebEngineView* WebView() const { return view_; }

  signals:
    // The page's player script is in place.
    void PageReady();
    // The movie shows SWF frame `frame` (from 0).
    void FrameShown(int frame);
    // The movie plays on by the player's own controls (its play button or
    // context menu), not by Resume() or Seek().
    void PlayStarted();
    void FSCommand(const QString& command, const QString& args);
    // The page or the web engine failed; `reason` is for the user.
    void Failed(const QString& reason);

  private:
    // Runs `script` on the page's player script, or once it is in place.
    void RunScript(const QString& script);

    bool ready_ = false;
    QStringList waiting_;

    QWebEngineProfile* profile_ = nullptr;
    QWebEnginePage* page_ = nullptr;
    QWebEngineView* view_ = nullptr;
    TPreviewBridge* bridge_ = nullptr;
};

}  // namespace vidlomar
