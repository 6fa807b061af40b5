/*
 * Paints a desktop and its window controls through one QPainter that the caller owns, and turns
 * the finished QImage into a TBitmap. Nothing is retained between calls: each control goes
 * straight onto the picture, so whatever is drawn later covers what was drawn earlier. Pen, brush
 * and font stay set on the shared painter, which is why the methods set what they need before
 * drawing. Many methods return rectangles, so that a caller can place further controls inside them
 * or aim a pointer at them.
 */
#include "desktop_widgets.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <cstring>

namespace vidlomar::sample {

// The conversion gives three bytes a pixel in blue, green, red order. Rows are copied one at a
// time because each image finds its own row start. Stride() bytes are read from each scan line, so
// a bitmap row must not be longer than the QImage one, which Qt pads to a multiple of four: a
// width of 5 takes 15 bytes and is padded to 16.
TBitmap ToBitmap(const QImage& image) {
    const QImage bgr = image.convertToFormat(QImage::Format_BGR888);
    TBitmap bitmap(bgr.width(), bgr.height());
    for (int y = 0; y < bgr.height(); ++y)
        std::memcpy(bitmap.Row(y), bgr.constScanLine(y), bitmap.Stride());
    return bitmap;
}
namespace {

// The palette of the made-up desktop.
const QColor kWallTop(34, 74, 116);
const QColor kWallBottom(18, 38, 66);
const QColor kTaskBar(24, 28, 36);
const QColor kWindowBack(246, 247, 249);
const QColor kTitleActive(44, 98, 168);
const QColor kTitleInactive(150, 158, 170);
const QColor kBorder(172, 178, 188);
const QColor kText(32, 36, 44);
const QColor kMutedText(104, 110, 122);
const QColor kAccent(38, 112, 214);
const QColor kSelection(206, 224, 250);
const QColor kHeader(232, 235, 240);
const QColor kStripe(250, 251, 252);
const QString kFamily = QStringLiteral("Liberation Sans");

constexpr int kTitleHeightPx = 30;
constexpr int kMenuEntryHeightPx = 24;
constexpr int kListRowHeightPx = 24;

}  // namespace

// Only a reference is kept, so the painter must outlive this object. The hints are set on the
// caller's own painter and stay on for whatever else it draws.
TDesktopPainter::TDesktopPainter(QPainter& painter) : p_(painter) {
    p_.setRenderHint(QPainter::Antialiasing, true);
    p_.setRenderHint(QPainter::TextAntialiasing, true);
}

// The size is in pixels, not points, so text does not grow or shrink with the resolution of the
// device. MenuBar, TextField and Link measure with this same font, so that their widths match the
// drawn text.
QFont TDesktopPainter::Font(int sizePx, bool bold) const {
    QFont font(kFamily);
    font.setPixelSize(sizePx);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

void TDesktopPainter::Text(const QRect& box, const QString& text, int sizePx, bool bold,
                           const QColor& color, int flags) {
    p_.setFont(Font(sizePx, bold));
    p_.setPen(color);
    p_.drawText(box, flags, text);
}

// The outline is centred on its path, so the half pixel inset puts it on pixel centres: a box at
// 10 with width 36 gives a path from 10.5 to 45.5, whose one pixel line fills pixels 10 and 45.
// The border is thus sharp and stays inside the box.
void TDesktopPainter::Panel(const QRect& box, const QColor& fill, const QColor& border) {
    p_.setPen(border);
    p_.setBrush(fill);
    p_.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

QRect TDesktopPainter::Desktop(const QRect& screen, const QStringList& icons,
                               const QString& taskName, const QString& clock) {
    QLinearGradient wall(screen.topLeft(), screen.bottomRight());
    wall.setColorAt(0, kWallTop);
    wall.setColorAt(1, kWallBottom);
    p_.fillRect(screen, wall);
    // Soft hills, so that the wallpaper is not one gradient.
    QPainterPath hills;
    // Heights are measured up from the bottom edge and the path is closed through both lower
    // corners, so the fill reaches down behind the task bar, which is painted later.
    hills.moveTo(screen.left(), screen.bottom() - 160);
    hills.cubicTo(screen.left() + 260, screen.bottom() - 260, screen.left() + 520,
                  screen.bottom() - 90, screen.right(), screen.bottom() - 200);
    hills.lineTo(screen.bottomRight());
    hills.lineTo(screen.bottomLeft());
    p_.fillPath(hills, QColor(255, 255, 255, 24));

    for (int i = 0; i < icons.size(); ++i) {
        // Tiles are 76 high at a step of 86, which leaves 10 pixels between them: the first covers
        // rows 18 to 93 and the second starts at 104. There is no check against the screen height.
        const QRect tile(screen.left() + 18, screen.top() + 18 + i * 86, 64, 76);
        Panel(QRect(tile.left() + 14, tile.top(), 36, 36), QColor(236, 240, 246),
              QColor(90, 110, 140));
        Glyph(QRect(tile.left() + 20, tile.top() + 6, 24, 24), i);
        // The caption box is 8 pixels wider than the tile on both sides, to give longer names room
        // before they wrap.
        Text(QRect(tile.left() - 8, tile.top() + 40, 80, 30), icons[i], 11, false, Qt::white,
             Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap);
    }

    // QRect::bottom() is the last row inside, not one past it. On a screen 600 high it is 599, so
    // the bar covers rows 560 to 599 and the returned work area is 560 high.
    const QRect bar(screen.left(), screen.bottom() - 39, screen.width(), 40);
    p_.fillRect(bar, kTaskBar);
    // The start button: four panes.
    Panel(QRect(bar.left() + 6, bar.top() + 6, 28, 28), kAccent, kAccent);
    // i % 2 picks the column and i / 2 the row; panes of 7 at a step of 9 leave a gap of 2.
    for (int i = 0; i < 4; ++i)
        p_.fillRect(QRect(bar.left() + 12 + i % 2 * 9, bar.top() + 12 + i / 2 * 9, 7, 7),
                    Qt::white);
    if (!taskName.isEmpty()) {
        const QRect task(bar.left() + 44, bar.top() + 5, 190, 30);
        Panel(task, QColor(52, 58, 72), QColor(70, 78, 96));
        p_.fillRect(QRect(task.left() + 8, task.bottom() - 2, task.width() - 16, 2), kAccent);
        Text(task.adjusted(10, 0, -6, 0), taskName, 12, false, QColor(230, 234, 240));
    }
    Text(QRect(bar.right() - 90, bar.top(), 80, bar.height()), clock, 12, false,
         QColor(230, 234, 240), Qt::AlignRight | Qt::AlignVCenter);
    return QRect(screen.left(), screen.top(), screen.width(), screen.height() - bar.height());
}

QRect TDesktopPainter::Window(const QRect& outer, const QString& title, bool active, bool dialog) {
    // Six faint copies, each one pixel further down and right, add up to a soft edge: the column
    // just right of the frame is covered by all six, the sixth column by one only. They must come
    // before the window's fill, which hides the part under it.
    for (int i = 1; i <= 6; ++i)  // shadow
        p_.fillRect(outer.translated(i, i), QColor(0, 0, 0, 10));
    p_.fillRect(outer, kWindowBack);
    const QRect titleBar(outer.left(), outer.top(), outer.width(), kTitleHeightPx);
    p_.fillRect(titleBar, active ? kTitleActive : kTitleInactive);
    Glyph(QRect(titleBar.left() + 8, titleBar.top() + 7, 16, 16), 0);
    // The 110 pixels kept free on the right hold the buttons: the leftmost stroke of the three
    // starts 93 pixels before the bar's last column.
    Text(titleBar.adjusted(32, 0, -110, 0), title, 13, true, Qt::white);
    // Minimise, maximise, close.
    const int buttonTop = titleBar.top() + 8;
    int x = titleBar.right() - 30;
    p_.setPen(QPen(Qt::white, 1.6));
    p_.drawLine(x + 5, buttonTop + 5, x + 15, buttonTop + 15);
    p_.drawLine(x + 15, buttonTop + 5, x + 5, buttonTop + 15);
    if (!dialog) {
        x -= 34;
        // Glyph left its brush on the painter, and drawRect would fill the square with it.
        p_.setBrush(Qt::NoBrush);
        p_.drawRect(x + 5, buttonTop + 5, 10, 10);
        x -= 34;
        p_.drawLine(x + 5, buttonTop + 14, x + 15, buttonTop + 14);
    }
    p_.setPen(kBorder);
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(QRectF(outer).adjusted(0.5, 0.5, -0.5, -0.5));
    // The client area leaves out the title bar and the one pixel border at the left, right and
    // bottom. An outer rectangle at 236,150 of 380 by 290 gives 237,180 of 378 by 259.
    return QRect(outer.left() + 1, titleBar.bottom() + 1, outer.width() - 2,
                 outer.height() - kTitleHeightPx - 1);
}

std::vector<QRect> TDesktopPainter::MenuBar(const QRect& bar, const QStringList& items,
                                            int openIndex) {
    p_.fillRect(bar, Qt::white);
    p_.fillRect(QRect(bar.left(), bar.bottom(), bar.width(), 1), QColor(222, 225, 230));
    // This has to be the font that Text is given below, 13 and not bold, or the items would not
    // fit their captions.
    const QFontMetrics metrics(Font(13));
    std::vector<QRect> rects;
    int x = bar.left() + 4;
    for (int i = 0; i < items.size(); ++i) {
        const QRect item(x, bar.top() + 2, metrics.horizontalAdvance(items[i]) + 20,
                         bar.height() - 4);
        if (i == openIndex)
            Panel(item, kSelection, QColor(150, 184, 232));
        Text(item, items[i], 13, false, kText, Qt::AlignCenter);
        rects.push_back(item);
        // right() is the last column inside, so the next item starts directly beside this one
        // without overlap.
        x = item.right() + 1;
    }
    return rects;
}

std::vector<QRect> TDesktopPainter::DropDown(const QPoint& topLeft, int widthPx,
                                             const std::vector<TMenuEntry>& entries,
                                             int highlighted) {
    // The height is summed first because shadow and box are painted before the entries. The 8 is a
    // margin of 4 above and below; five entries and two separators give 8 + 5 * 24 + 2 * 9 = 146.
    // The steps of y in the loop below must add up to the same.
    int height = 8;
    for (const TMenuEntry& entry : entries)
        height += entry.text.isEmpty() ? 9 : kMenuEntryHeightPx;
    const QRect box(topLeft, QSize(widthPx, height));
    for (int i = 1; i <= 5; ++i)
        p_.fillRect(box.translated(i, i), QColor(0, 0, 0, 14));
    p_.fillRect(box, Qt::white);
    p_.setPen(kBorder);
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));

    std::vector<QRect> rects;
    int y = box.top() + 4;
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        const TMenuEntry& entry = entries[static_cast<size_t>(i)];
        if (entry.text.isEmpty()) {
            p_.fillRect(QRect(box.left() + 8, y + 4, widthPx - 16, 1), QColor(226, 229, 234));
            // Separators get a rectangle too, so that index i of the result stays entry i of the
            // input.
            rects.emplace_back(box.left(), y, widthPx, 9);
            y += 9;
            continue;
        }
        const QRect row(box.left() + 4, y, widthPx - 8, kMenuEntryHeightPx);
        const bool lit = i == highlighted;
        if (lit)
            Panel(row, kAccent, kAccent);
        const QColor color = lit ? QColor(Qt::white) : kText;
        // The indent of 26 belongs to the text alone; the shortcut shares the row and is aligned
        // to its right end.
        Text(row.adjusted(26, 0, -10, 0), entry.text, 13, false, color);
        if (!entry.shortcut.isEmpty())
            Text(row.adjusted(0, 0, -10, 0), entry.shortcut, 12, false,
                 lit ? QColor(Qt::white) : kMutedText, Qt::AlignRight | Qt::AlignVCenter);
        rects.push_back(row);
        y += kMenuEntryHeightPx;
    }
    return rects;
}

// Kinds wrap round after five, so callers can pass a plain index: 7 gives the same disk as 2.
// Insets are fixed pixels and do not scale with the box, so it has to be wider than 14 for the
// lines on the sheet to show; in a box of 16 they are 2 wide.
void TDesktopPainter::Glyph(const QRect& box, int kind) {
    // A few simple pictograms; which is which only needs to look different.
    const QColor colors[] = {kAccent, QColor(46, 160, 96), QColor(226, 140, 40),
                             QColor(120, 96, 200), QColor(200, 70, 70)};
    const QColor color = colors[static_cast<size_t>(kind) % std::size(colors)];
    p_.setPen(QPen(color.darker(130), 1.2));
    p_.setBrush(color);
    switch (kind % 5) {
        case 0:  // a sheet with lines
            p_.setBrush(Qt::white);
            p_.drawRect(QRectF(box).adjusted(3.5, 0.5, -3.5, -0.5));
            for (int i = 0; i < 3; ++i)
                p_.fillRect(QRect(box.left() + 7, box.top() + 5 + i * 4, box.width() - 14, 2),
                            color);
            break;
        case 1:  // a folder
            p_.drawRoundedRect(QRectF(box).adjusted(0.5, 4.5, -0.5, -1.5), 2, 2);
            break;
        case 2:  // a disk
            p_.drawRect(QRectF(box).adjusted(1.5, 1.5, -1.5, -1.5));
            p_.fillRect(QRect(box.left() + 6, box.top() + 3, box.width() - 12, 5), Qt::white);
            break;
        case 3:  // a printer
            p_.drawRoundedRect(QRectF(box).adjusted(0.5, 6.5, -0.5, -4.5), 2, 2);
            p_.setBrush(Qt::white);
            p_.drawRect(QRectF(box).adjusted(5.5, 1.5, -5.5, -11.5));
            break;
        default:  // a magnifier
            p_.setBrush(Qt::NoBrush);
            p_.setPen(QPen(color, 2.2));
            // The circle stops 8 pixels short at the right and bottom, which leaves the corner for
            // the handle.
            p_.drawEllipse(QRectF(box).adjusted(2, 2, -8, -8));
            p_.drawLine(box.right() - 7, box.bottom() - 7, box.right() - 2, box.bottom() - 2);
            break;
    }
}

std::vector<QRect> TDesktopPainter::ToolBar(const QRect& bar, const QStringList& captions) {
    QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
    fill.setColorAt(0, QColor(252, 252, 253));
    fill.setColorAt(1, QColor(238, 240, 244));
    p_.fillRect(bar, fill);
    p_.fillRect(QRect(bar.left(), bar.bottom(), bar.width(), 1), QColor(214, 218, 224));
    std::vector<QRect> rects;
    for (int i = 0; i < captions.size(); ++i) {
        // Buttons are 56 wide at a step of 62, so the third starts 132 pixels into the bar. The
        // bar's own width is not consulted, and no frame is drawn: the rectangle just encloses
        // glyph and caption.
        const QRect button(bar.left() + 8 + i * 62, bar.top() + 3, 56, bar.height() - 6);
        Glyph(QRect(button.center().x() - 10, button.top() + 3, 20, 20), i);
        Text(QRect(button.left(), button.top() + 24, button.width(), 16), captions[i], 11, false,
             kText, Qt::AlignHCenter | Qt::AlignTop);
        rects.push_back(button);
    }
    return rects;
}

void TDesktopPainter::Label(const QRect& box, const QString& text, bool bold) {
    Text(box, text, 13, bold, kText);
}

void TDesktopPainter::TextField(const QRect& box, const QString& text, bool focused) {
    p_.setBrush(Qt::white);
    p_.setPen(QPen(focused ? kAccent : kBorder, focused ? 2 : 1));
    p_.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    const QRect inner = box.adjusted(8, 0, -8, 0);
    Text(inner, text, 13, false, kText);
    if (focused) {
        // Measured in the font the text was drawn with, so the caret lands one pixel after the
        // last character; with an empty text it stands at the start of the field.
        const int x = inner.left() + QFontMetrics(Font(13)).horizontalAdvance(text) + 1;
        p_.fillRect(QRect(x, box.top() + 6, 1, box.height() - 12), kText);
    }
}

void TDesktopPainter::Button(const QRect& box, const QString& text, bool isDefault, bool pressed) {
    QColor fill = isDefault ? kAccent : QColor(244, 245, 247);
    // Only the fill darkens when pressed; border and text keep their colours.
    if (pressed)
        fill = fill.darker(115);
    p_.setBrush(fill);
    p_.setPen(isDefault ? kAccent.darker(120) : kBorder);
    p_.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    Text(box, text, 13, isDefault, isDefault ? QColor(Qt::white) : kText, Qt::AlignCenter);
}

// The point is the left end of the text's baseline, not a corner, so the returned rectangle starts
// above it by the font's ascent.
QRect TDesktopPainter::Link(const QPoint& baseline, const QString& text) {
    QFont font = Font(13);
    font.setUnderline(true);
    p_.setFont(font);
    p_.setPen(kAccent);
    p_.drawText(baseline, text);
    const QFontMetrics metrics(font);
    return QRect(baseline.x(), baseline.y() - metrics.ascent(), metrics.horizontalAdvance(text),
                 metrics.height());
}

// Draws the header, then as many whole rows as fit. Row numbers for `selected` and `boldRow` count
// from the first row below the header, so -1 matches none.
std::vector<QRect> TDesktopPainter::ListView(const QRect& box,
                                             const std::vector<TListColumn>& columns,
                                             const std::vector<QStringList>& rows, int selected,
                                             int boldRow) {
    std::vector<QRect> shown;
    p_.fillRect(box, Qt::white);
    const QRect header(box.left(), box.top(), box.width(), kListRowHeightPx + 2);
    p_.fillRect(header, kHeader);
    int x = box.left();
    for (const TListColumn& column : columns) {
        // Text keeps 8 pixels clear on both sides of its column, so a column of 80 has 64 left.
        // The body cells use the same inset and line up with their titles.
        const QRect cell(x + 8, header.top(), column.widthPx - 16, header.height());
        Text(cell, column.title, 12, true, kMutedText,
             (column.alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        x += column.widthPx;
        // The last column is recognised by its address, which works only because the loop variable
        // is a reference into the vector. It gets no divider.
        if (&column != &columns.back())
            p_.fillRect(QRect(x - 1, header.top() + 5, 1, header.height() - 10), kBorder);
    }
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const QRect line(box.left(), header.bottom() + 1 + r * kListRowHeightPx, box.width(),
                         kListRowHeightPx);
        // A row that would be cut off is not drawn at all and ends the loop. The result may
        // therefore be shorter than `rows`, but its index i is still row i. With a box 280 high
        // and a header of 26, ten rows of 24 fit.
        if (line.bottom() > box.bottom())
            break;
        shown.push_back(line);
        p_.fillRect(line, r == selected ? kSelection : (r % 2 ? kStripe : QColor(Qt::white)));
        x = box.left();
        const QStringList& cells = rows[static_cast<size_t>(r)];
        // Either side may be shorter: missing cells stay blank and surplus cells are ignored.
        for (size_t c = 0; c < columns.size() && static_cast<int>(c) < cells.size(); ++c) {
            const QRect cell(x + 8, line.top(), columns[c].widthPx - 16, line.height());
            // The choice goes by the text alone, so these three words become a tag in whichever
            // column they stand. A tag ignores the column's alignment and the bold row.
            const QString& text = cells[static_cast<int>(c)];
            // A status column draws its value as a coloured tag.
            if (text == QStringLiteral("Paid") || text == QStringLiteral("Unpaid") ||
                text == QStringLiteral("Overdue")) {
                const QColor tag = text == QStringLiteral("Paid")     ? QColor(46, 160, 96)
                                   : text == QStringLiteral("Unpaid") ? QColor(226, 140, 40)
                                                                      : QColor(200, 70, 70);
                const QRect pill(cell.left(), line.top() + 4, 64, line.height() - 8);
                Panel(pill, tag.lighter(185), tag);
                Text(pill, text, 11, true, tag.darker(140), Qt::AlignCenter);
            } else {
                Text(cell, text, 13, r == boldRow, kText,
                     (columns[c].alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            }
            x += columns[c].widthPx;
        }
        p_.fillRect(QRect(box.left(), line.bottom(), box.width(), 1), QColor(236, 238, 242));
    }
    // The border comes last, because header and row fills span the full width and would paint over
    // it.
    p_.setPen(kBorder);
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
    return shown;
}

void TDesktopPainter::StatusBar(const QRect& bar, const QString& text) {
    p_.fillRect(bar, kHeader);
    p_.fillRect(QRect(bar.left(), bar.top(), bar.width(), 1), QColor(214, 218, 224));
    Text(bar.adjusted(10, 0, -10, 0), text, 12, false, kMutedText);
}

}  // namespace vidlomar::sample
