#pragma once
// One object as the canvas shows it, filled from its row by the canvas's
// owner: where it is (frame pixels), how it looks, and what its box says.
// The canvas knows nothing of the table.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

namespace vidlomar {

// How the object's picture is drawn under its box.
enum class TObjectLook {
    Picture,     // `picture` stretched into the box (captions, text entry boxes, images)
    Highlight,   // filled rectangle with a frame, as the movie draws it
    LabelledBox  // an outline with `label` centred (click boxes, rollover areas)
};

struct TCanvasObject {
    QString name;  // the row's Name: the box's key
    QRect rect;    // frame pixels
    TObjectLook look = TObjectLook::LabelledBox;
    // Picture: ARGB32 with the key colour already transparent; drawn at
    // `opacity`.
    QImage picture;
    double opacity = 1.0;
    // The box takes the picture's own size (images), so it cannot be sized.
    bool pictureSized = false;
    // Highlight: the frame `frameWidthPx` wide in `frameColour` (none when
    // 0), the fill at `fillOpacity` (0..1).
    QColor frameColour = QColor(0x80, 0x80, 0x80);
    int frameWidthPx = 1;
    QColor fillColour = Qt::white;
    double fillOpacity = 0;
    QString label;
    // The hint's start: the kind name and its running number on the frame;
    // the box adds its size.
    QString hint;
    // Whether the unfocused box draws its frame.
    bool passiveFrame = true;
};

}  // namespace vidlomar
