/*
 * Walks an outline's relative steps into one path, then fills and strokes it on a transparent
 * square.
 */
#include "canvas/pointer_picture.h"

#include <QPainter>
#include <QPainterPath>

#include "writer/swf_cursor_outlines.h"
#include "writer/swf_types.h"

namespace vidlomar {
namespace {

constexpr int kPicturePx = 40;

}  // namespace

QImage PointerPicture(int kind) {
    const TCursorOutline& outline = CursorOutline(kind >= 0 && kind < kCursorKinds ? kind : 0);
    QPainterPath path;
    QPointF at(outline.startX, outline.startY);
    path.moveTo(at);
    for (const TOutlinePoint& point : outline.points) {
        // This entry is a marker, not a step: it closes the current loop and starts the next at an
        // absolute point.
        if (point.dx == kPenUp.dx && point.dy == kPenUp.dy) {
            path.closeSubpath();
            at = QPointF(outline.penUpX, outline.penUpY);
            path.moveTo(at);
            continue;
        }
        // Steps are in twips, 20 to a pixel, so a dx of 30 moves 1.5 pixels; the start points are
        // already in pixels.
        at += QPointF(point.dx / double(kTwipsPerPixel), point.dy / double(kTwipsPerPixel));
        path.lineTo(at);
    }
    path.closeSubpath();
    // Odd-even filling leaves a loop inside another one unfilled, whichever way it runs.
    path.setFillRule(Qt::OddEvenFill);
    QImage picture(kPicturePx, kPicturePx, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawPath(path);
    return picture;
}

}  // namespace vidlomar
