#pragma once
// The paint box `pb` of the bandwidth graph: the data rate of every built
// frame as a black line from the bottom left corner, against the modem and
// broadband speeds as coloured lines across the box. The whole widget is
// the plotting area, so its points are the core's for its size.

#include <QWidget>
#include <vector>

#include "bandwidth_analysis.h"

namespace vidlomar {

class TBandwidthGraph : public QWidget {
    Q_OBJECT
  public:
    explicit TBandwidthGraph(QWidget* parent = nullptr);

    // Kilobytes per second of each built frame, in order.
    void SetRates(std::vector<double> rates);
    const std::vector<double>& Rates() const { return rates_; }
    // The line's points at the present size, and the pixels per kilobyte
    // per second into `scale`.
    std::vector<TGraphPoint> Points(double* scale) const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<double> rates_;
};

}  // namespace vidlomar
