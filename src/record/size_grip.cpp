/*
 * Paints the grip from the bottom-right corner outwards, using the widget's fixed size. It handles
 * no mouse input itself.
 */
#include "size_grip.h"

#include <QPainter>

namespace vidlomar {

TSizeGrip::TSizeGrip(QWidget* parent) : QWidget(parent) {
    setObjectName("sizeGrip");
    setFixedSize(16, 17);
    setCursor(Qt::SizeFDiagCursor);
}

void TSizeGrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xF0, 0xF0, 0xF0));
    // Three ridges, each a light line above a dark one, towards the corner.
    const int right = width() - 1;
    const int bottom = height() - 1;
    for (int ridge = 0; ridge < 3; ++ridge) {
        // Offsets are 3, 7 and 11. At 16 × 17 the first light line runs from (12, 16) to (15, 13),
        // with dark ones starting at x 13 and 14.
        const int offset = 3 + ridge * 4;
        painter.setPen(Qt::white);
        painter.drawLine(right - offset, bottom, right, bottom - offset);
        painter.setPen(QColor(0xA0, 0xA0, 0xA0));
        painter.drawLine(right - offset + 1, bottom, right, bottom - offset + 1);
        painter.drawLine(right - offset + 2, bottom, right, bottom - offset + 2);
    }
}

}  // namespace vidlomar
