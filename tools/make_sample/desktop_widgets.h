#pragma once
// Drawing of a made-up desktop and the controls of its windows, in a plain
// modern look: wallpaper, task bar, windows with title bars, menu bars and
// drop-down menus, tool bars, labels, text fields, buttons, links, list views
// and status bars. Integer geometry and fixed fonts, so the same calls give
// the same pixels.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

#include "image/bitmap.h"

namespace vidlomar::sample {

// The picture as a 24-bit bitmap.
TBitmap ToBitmap(const QImage& image);

// One entry of a drop-down menu; an empty text is a separator.
struct TMenuEntry {
    QString text;
    QString shortcut;
};

struct TListColumn {
    QString title;
    int widthPx;
    bool alignRight = false;
};

class TDesktopPainter {
  public:
    explicit TDesktopPainter(QPainter& painter);

    // Wallpaper, desktop icons and the task bar with its clock; returns the
    // work area above the task bar.
    QRect Desktop(const QRect& screen, const QStringList& icons, const QString& taskName,
                  const QString& clock);
    // Frame, shadow and title bar; a dialog has only the close button.
    // Returns the client area.
    QRect Window(const QRect& outer, const QString& title, bool active, bool dialog = false);
    // Returns each item's rectangle; `openIndex` is drawn pressed (-1 none).
    std::vector<QRect> MenuBar(const QRect& bar, const QStringList& items, int openIndex);
    // With its top left at `topLeft`; `highlighted` is drawn selected (-1
    // none). Returns each entry's rectangle.
    std::vector<QRect> DropDown(const QPoint& topLeft, int widthPx,
                                const std::vector<TMenuEntry>& entries, int highlighted);
    // Square buttons with a small glyph and a caption each; returns their rectangles.
    std::vector<QRect> ToolBar(const QRect& bar, const QStringList& captions);
    void Label(const QRect& box, const QString& text, bool bold = false);
    // A caret is drawn after the text when focused.
    void TextField(const QRect& box, const QString& text, bool focused);
    void Button(const QRect& box, const QString& text, bool isDefault, bool pressed = false);
    // Returns the text's rectangle.
    QRect Link(const QPoint& baseline, const QString& text);
    // Header, rows (cells by column), a selected row and a row drawn bold
    // (the totals); -1 for none.
    // Returns each shown row's rectangle.
    std::vector<QRect> ListView(const QRect& box, const std::vector<TListColumn>& columns,
                                const std::vector<QStringList>& rows, int selected,
                                int boldRow = -1);
    void StatusBar(const QRect& bar, const QString& text);
    // A filled rounded panel, for side bars and headers.
    void Panel(const QRect& box, const QColor& fill, const QColor& border);
    void Text(const QRect& box, const QString& text, int sizePx, bool bold, const QColor& color,
              int flags = Qt::AlignLeft | Qt::AlignVCenter);

  private:
    QFont Font(int sizePx, bool bold = false) const;
    void Glyph(const QRect& box, int kind);

    QPainter& p_;
};

}  // namespace vidlomar::sample
