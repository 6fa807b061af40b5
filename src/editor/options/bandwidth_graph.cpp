/*
 * Plots data rates over time against fixed reference speeds. SetRates() stores the values and
 * schedules a repaint; paintEvent() has Points() compute the curve for the present size, so
 * resizing needs no extra handling. The scale returned with the points also places the reference
 * lines, which keeps both comparable.
 */
#include "options/bandwidth_graph.h"

#include <QPainter>
#include <QPainterPath>

namespace vidlomar {

TBandwidthGraph::TBandwidthGraph(QWidget* parent) : QWidget(parent) {
    setObjectName("pb");
    setMinimumSize(240, 160);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Time runs from left to right in either direction of the interface.
    setLayoutDirection(Qt::LeftToRight);
}

void TBandwidthGraph::SetRates(std::vector<double> rates) {
    rates_ = std::move(rates);
    update();
}

std::vector<TGraphPoint> TBandwidthGraph::Points(double* scale) const {
    return BandwidthGraph(rates_, width(), height(), scale);
}

void TBandwidthGraph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    double scale = 0;
    const std::vector<TGraphPoint> points = Points(&scale);
    painter.setRenderHint(QPainter::Antialiasing);
    // Thick enough to tell apart on a large screen.
    const qreal lineWidth = std::max(2.0, height() / 200.0);
    for (const TReferenceSpeed& speed : kReferenceSpeeds) {
        // Widget y grows downwards, hence the subtraction: at height 160 and scale 2, a speed of
        // 50 lies at y = 60.
        const int y = height() - static_cast<int>(speed.kps * scale);
        painter.setPen(QPen(QColor::fromRgb(speed.rgb), lineWidth));
        painter.drawLine(QPointF(0, y), QPointF(width(), y));
    }
    // A line needs two points, and front() needs at least one.
    if (points.size() > 1) {
        QPainterPath line;
        line.moveTo(points.front().x, points.front().y);
        for (size_t i = 1; i < points.size(); ++i)
            line.lineTo(points[i].x, points[i].y);
        painter.setPen(QPen(Qt::black, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(line);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    // A one-pixel outline reaches one pixel past its rectangle at the right and bottom, so it is
    // shrunk to stay visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace vidlomar
