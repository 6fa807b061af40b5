#pragma once
// The bandwidth analysis command of the Movie menu (Ctrl+Shift+W): the
// options dialog's three-page wizard over what the last build left, the
// table, the graph and the summary. With nothing built yet, the whole
// movie is built first, as for the browser.

#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace vidlomar {

class TExportController;
class TMovieBuildController;
class TOptionsController;

class TBandwidthController : public QObject {
    Q_OBJECT
  public:
    struct TParts {
        QWidget* window = nullptr;
        QMenu* movieMenu = nullptr;
        QAction* before = nullptr;  // the command goes before this one
        TMovieBuildController* builds = nullptr;
        TExportController* exports = nullptr;
        TOptionsController* pages = nullptr;
    };
    explicit TBandwidthController(TParts parts, QObject* parent = nullptr);

    QAction* BandwidthAnalysisItem() const { return item_; }

  public slots:
    void BandwidthAnalysis1Click();

  private:
    TParts parts_;
    QAction* item_ = nullptr;
};

}  // namespace vidlomar
