/*
 * Fills four frames of the story with objects, placed at fixed spots or relative to the rectangles
 * supplied by the caller. Each of those frames has its object list assigned whole, so anything put
 * there earlier is lost and additions have to come afterwards. Caption text is turned into rich
 * text and stored as a blob in the description, while the stamp is painted here and travels with
 * its object as a bitmap.
 */
#include "story_objects.h"

#include <QPainter>
#include <QPainterPath>
#include <cstdint>

#include "caption/caption.h"
#include "desktop_widgets.h"
#include "frames/frame_codes.h"
#include "frames/transitions.h"
#include "rtf/rich_text.h"

namespace vidlomar::sample {
namespace {

constexpr int kOpened = 0, kDialog = 2, kSaved = 5, kUnpaid = 6;
constexpr int kRight = 2;

int Kind(TObjectKind kind) {
    return static_cast<int>(kind);
}

// The caption's rich text, one paragraph in 10-point Tahoma; `color` 0x00BBGGRR.
std::string CaptionText(const std::string& text, TParagraphAlign align, uint32_t color = 0) {
    TTextStyle style;
    style.FontName = "Tahoma";
    style.SizeHalfPoints = 20;
    style.Color = color;
    TCaption caption;
    caption.RichText = RichTextFromPlain(text, style, align);
    return caption.SaveToBlob();
}

TSampleObject Caption(int left, int top, const std::string& style, const std::string& text,
                      bool arabic) {
    // Arabic changes two things together, the paragraph alignment inside the rich text and the
    // object's own textAlign; position and timing are the same for both languages.
    return {
        .type = Kind(TObjectKind::Caption),
        .left = left,
        .top = top,
        .width = 300,
        .height = 64,
        .startTime = 5,
        .endTime = 3,
        .timing = 40,
        .transition = std::string(kFadeInOutName),
        .image = style,
        .description = CaptionText(text, arabic ? TParagraphAlign::Right : TParagraphAlign::Left),
        .textAlign = arabic ? kRight : 0};
}

// A round green stamp with a tick, on the magenta key colour.
TBitmap SavedStamp() {
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    QPainter painter(&image);
    // Smoothed edges would mix the green with the magenta key into shades that no longer equal the
    // key colour and would show as a fringe.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(24, 120, 60), 4));
    painter.setBrush(QColor(52, 168, 92));
    painter.drawEllipse(QRect(4, 4, 56, 56));
    QPainterPath tick;
    tick.moveTo(18, 33);
    tick.lineTo(28, 43);
    tick.lineTo(47, 22);
    painter.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
    painter.end();
    return ToBitmap(image);
}

}  // namespace

void AddStoryObjects(TSampleProject& project, const TStoryPlaces& places) {
    // kUnpaid is the highest index used, so seven frames are enough for the accesses below; a
    // shorter project stays unchanged.
    if (project.frames.size() <= kUnpaid)
        return;
    // Two captions of one time: the Arabic one follows the English one.
    project.frames[kOpened].objects = {
        Caption(300, 200, "windows1.bmp",
                "Welcome! This short movie shows how to enter a new invoice and find it again.",
                false),
        Caption(300, 200, "windows1.bmp",
                "مرحباً! يعرض هذا الفيلم القصير طريقة إدخال فاتورة جديدة ثم العثور عليها.", true),
    };

    // Grown by 8 pixels on each side so that the border surrounds the fields instead of covering
    // them: a 200 x 100 area gives a 216 x 116 box.
    const QRect box = places.dialogFields.adjusted(-8, -8, 8, 8);
    project.frames[kDialog].objects = {
        {.type = Kind(TObjectKind::HighlightBox),
         .left = box.left(),
         .top = box.top(),
         .width = box.width(),
         .height = box.height(),
         .startTime = 8,
         .endTime = 9,
         .transition = std::string(kFadeInOutName),
         .transparency = 75,
         .fillColour = 0x00E0FF,
         .frameColour = 0x0030E0,
         .frameWidth = 3},
    };

    // The stamp is 64 pixels high, so a top 76 above the status bar leaves 12 pixels between them.
    project.frames[kSaved].objects = {
        {.type = Kind(TObjectKind::Image),
         .left = places.status.right() - 90,
         .top = places.status.top() - 76,
         .startTime = 4,
         .endTime = 10,
         .transition = std::string(kFadeInOnlyName),
         .transparency = 90,
         .image = "saved-stamp.bmp",
         .audioPause = true,
         .picture = SavedStamp()},
    };

    const QRect total = places.totalRow;
    // The order matters: linkTo = 1 in the area is the position of the rollover caption in this
    // same list, so an object inserted before the caption needs the link changed.
    project.frames[kUnpaid].objects = {
        {.type = Kind(TObjectKind::RolloverArea),
         .left = total.left(),
         .top = total.top(),
         .width = total.width(),
         .height = total.height(),
         .endTime = 10,
         .transition = "",
         .transparency = 100,
         .linkTo = 1},
        {.type = Kind(TObjectKind::RolloverCaption),
         .left = total.left() + 120,
         .top = total.bottom() + 8,
         .width = 300,
         .height = 44,
         .transition = std::string(kFadeInOutName),
         .image = "tooltip1.bmp",
         // Light text on the dark tooltip.
         .description = CaptionText("Total due: 3,685.50 — المبلغ المستحق: ٣٬٦٨٥٫٥٠",
                                    TParagraphAlign::Left, 0xFFFFFF)},
    };
}

}  // namespace vidlomar::sample
