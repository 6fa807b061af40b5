#pragma once
// The help window: our own short help pages, shipped as resources, in a text
// browser. One window for the whole program; asking for a topic opens its
// page, an empty or unknown topic the contents page. While a modal dialog is
// open the window is put above it as its child, so that it can be read and
// clicked without closing the dialog first.

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace vidlomar {

class THelpWindow : public QWidget {
    Q_OBJECT
  public:
    // The page of a topic ("Movies/Recording_options"); the contents page
    // when there is no page for it.
    static QUrl TopicPage(const QString& topic);
    // The help topic of `widget`: its own or that of the nearest parent
    // that names one (the "helpTopic" property); empty for none.
    static QString TopicOf(const QWidget* widget);

    // Shows the one help window at `topic` and brings it to the front.
    static THelpWindow* ShowTopic(const QString& topic);
    // The help window when one is open, else null.
    static THelpWindow* Current();

    QUrl Page() const;
    QTextBrowser* Browser() const { return browser_; }

  private:
    explicit THelpWindow(QWidget* parent);
    void Open(const QUrl& page);
    void PlaceOnScreen();

    QTextBrowser* browser_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* forward_ = nullptr;
    static QPointer<THelpWindow> current_;
};

}  // namespace vidlomar
