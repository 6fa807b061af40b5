/*
 * Shows the preview page in a web view with a private profile and links it to the program in both
 * directions. Calls from the page arrive at the bridge's slots, which emit the view's signals;
 * commands to the page go out as small scripts through RunScript. Until the page reports ready,
 * commands wait in waiting_, and the PageReady handler runs them in order. Load and Unload both
 * reset that state, so a command meant for one page does not reach the next.
 */
#include "preview/preview_view.h"

#include <QFile>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <utility>

// Outside any namespace, as the resource's registration must be.
static void InitPreviewResources() {
    // Resources linked in from a static library are registered only by this call, so it has to run
    // before ResourceText reads them.
    Q_INIT_RESOURCE(preview);
}

namespace vidlomar {

// What the page script calls; its slots are the page's side of the channel.
class TPreviewBridge : public QObject {
    Q_OBJECT
  public:
    // As a child of the view, the bridge is deleted with it, so view_ stays valid while the bridge
    // is in use.
    explicit TPreviewBridge(TPreviewView* view) : QObject(view), view_(view) {}

  public slots:
    void pageReady() { emit view_->PageReady(); }
    void frameShown(int frame) { emit view_->FrameShown(frame); }
    void playStarted() { emit view_->PlayStarted(); }
    void fsCommand(const QString& command, const QString& args) {
        emit view_->FSCommand(command, args);
    }
    void pageFailed(const QString& reason) { emit view_->Failed(reason); }

  private:
    TPreviewView* view_;
};

namespace {

// Nothing the preview page asks for leaves the machine.
class TLoopbackOnly final : public QWebEngineUrlRequestInterceptor {
  public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QUrl url = info.requestUrl();
        const QString scheme = url.scheme();
        const bool local = scheme == "data" || scheme == "blob" || scheme == "qrc" ||
                           (scheme == "http" && url.host() == "127.0.0.1");
        if (!local)
            info.block(true);
    }
};

// A resource that cannot be opened gives an empty text and no error.
QString ResourceText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

TPreviewView::TPreviewView(QWidget* parent) : QWidget(parent) {
    InitPreviewResources();
    setObjectName("previewView");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A profile of its own, in memory only: a built movie never comes from
    // a cache of an earlier one.
    profile_ = new QWebEngineProfile(this);
    QWebEngineProfile* profile = profile_;
    profile->setUrlRequestInterceptor(new TLoopbackOnly(profile));
    page_ = new QWebEnginePage(profile, this);
    QWebEnginePage* page = page_;
    // Lets the movie start without a click in the page.
    page->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    // Keeps the page from taking the keyboard focus each time a movie is loaded.
    page->settings()->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    view_ = new QWebEngineView(this);
    view_->setObjectName("previewWebView");
    view_->setPage(page);
    layout->addWidget(view_);

    bridge_ = new TPreviewBridge(this);
    // Connected in the constructor, ahead of any outside listener, so by the time others hear
    // PageReady the waiting commands have been handed to the page.
    connect(this, &TPreviewView::PageReady, this, [this] {
        ready_ = true;
        // The list is emptied before its scripts run, so none of them is sent twice.
        for (const QString& script : std::exchange(waiting_, {}))
            view_->page()->runJavaScript(script);
    });
    auto* channel = new QWebChannel(page);
    channel->registerObject("vidlomarPreview", bridge_);
    page->setWebChannel(channel);

    QWebEngineScript script;
    script.setName("vidlomarPreview");
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    // The main world is where the page's own scripts and runJavaScript work by default, so the
    // names the script defines there are visible to the commands.
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    // qwebchannel.js comes first because it defines the QWebChannel class. The line break keeps a
    // comment at its end from swallowing the next script.
    script.setSourceCode(ResourceText(":/qtwebchannel/qwebchannel.js") + "\n" +
                         ResourceText(":/preview/preview_page.js"));
    // Stays with the page object, so it is injected into every document loaded later, not just the
    // first.
    page->scripts().insert(script);

    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        // The blank page set by Unload is not reported as a failure.
        if (!ok && !view_->url().isEmpty() && view_->url() != QUrl("about:blank"))
            emit Failed(tr("The preview page did not load."));
    });
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                if (status != QWebEnginePage::NormalTerminationStatus)
                    emit Failed(tr("The web engine of the preview stopped."));
            });
}

// QObject would delete its children in the order they were created, the profile before the page.
// Deleting them here sets the order, and each one leaves the parent's list as it goes, so nothing
// is deleted twice.
TPreviewView::~TPreviewView() {
    // The page before the profile it lives in.
    delete view_;
    delete page_;
    delete profile_;
}

// Commands still waiting were meant for the previous page and are dropped.
void TPreviewView::Load(const QUrl& page) {
    ready_ = false;
    waiting_.clear();
    view_->load(page);
}

// Seek(12, true) sends "vidlomarPreview.seek(12, true)" behind a test that the object exists, so a
// page without it ignores the command.
void TPreviewView::Seek(int frame, bool play) {
    RunScript(QString("window.vidlomarPreview && vidlomarPreview.seek(%1, %2);")
                  .arg(frame)
                  .arg(play ? "true" : "false"));
}

void TPreviewView::Suspend() {
    RunScript("window.vidlomarPreview && vidlomarPreview.suspend();");
}

void TPreviewView::Resume() {
    RunScript("window.vidlomarPreview && vidlomarPreview.resume();");
}

// Commands given after this only collect in waiting_, and the next Load discards them.
void TPreviewView::Unload() {
    ready_ = false;
    waiting_.clear();
    view_->setUrl(QUrl("about:blank"));
}

void TPreviewView::RunScript(const QString& script) {
    // A command of the player bar given while the page loads is not lost.
    if (!ready_) {
        waiting_.append(script);
        return;
    }
    view_->page()->runJavaScript(script);
}

}  // namespace vidlomar

#include "preview_view.moc"
