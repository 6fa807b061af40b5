#pragma once
// Pages 18 to 20, the bandwidth analysis of the last build as a three-page
// wizard: the table `bw` (per built frame its rate, play time and sizes),
// the graph (the paint box `pb` with its legend and axes) and the summary
// `movieInfo` (the movie's figures). Button1 goes on ("< التالي"),
// exportBtn back ("السابق >"), Button2 closes ("&إنهاء").

#include <vector>

#include "bandwidth_analysis.h"
#include "options/dialog_page.h"

class QTreeWidget;

namespace vidlomar {

class TBandwidthGraph;
class TFProjectOptions;

class TBandwidthTablePage : public TDialogPage {
    Q_OBJECT
  public:
    explicit TBandwidthTablePage(QWidget* parent = nullptr);

    void Load(const std::vector<TBandwidthRow>& rows);
    QTreeWidget* Table() const { return bw_; }

    QString Heading() const override;
    QString Description() const override;
    QString HelpTopic() const override;
    // Button1 goes on to the graph instead of closing.
    bool ConfirmAccept() override;

  signals:
    void NextRequested();

  private:
    QTreeWidget* bw_ = nullptr;
};

class TBandwidthGraphPage : public TDialogPage {
    Q_OBJECT
  public:
    explicit TBandwidthGraphPage(QWidget* parent = nullptr);

    void Load(const std::vector<TBandwidthRow>& rows);
    TBandwidthGraph* Graph() const { return pb_; }

    QString Heading() const override;
    QString Description() const override;
    QString HelpTopic() const override;
    bool ConfirmAccept() override;

  signals:
    void NextRequested();

  private:
    TBandwidthGraph* pb_ = nullptr;
};

class TBandwidthSummaryPage : public TDialogPage {
    Q_OBJECT
  public:
    explicit TBandwidthSummaryPage(QWidget* parent = nullptr);

    void Load(const TMovieInfo& stats);
    QTreeWidget* Summary() const { return movieInfo_; }

    QString Heading() const override;
    QString Description() const override;
    QString HelpTopic() const override;

  private:
    QTreeWidget* movieInfo_ = nullptr;
};

// Makes `dialog` the wizard over its pages 18 to 20, loaded with `rows` and
// `stats`, on the table; the caller shows it.
void PrepareBandwidthWizard(TFProjectOptions& dialog, const std::vector<TBandwidthRow>& rows,
                            const TMovieInfo& stats);

}  // namespace vidlomar
