/*
 * Renders a caption into a bitmap: the style's picture is stretched to the caption's size and the
 * text is laid out and drawn over it. Sizing comes first and may write a new size into the
 * caller's caption; the background, the text rectangle and the drawing all follow from that size.
 * Styles, stretched backgrounds and the last laid-out text are cached, so drawing the same caption
 * again mostly reuses earlier work. The colour of the top left pixel serves as the transparent
 * colour, which is why text gets special blending where that colour lies under it.
 */
#include "caption/qt_caption_renderer.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "caption/caption_document.h"
#include "caption/caption_fonts.h"
#include "image/nine_slice.h"

namespace vidlomar {
namespace {

// Caption sizes and fonts are those of a 96 dots-per-inch screen, where the
// projects' sizes were made, whatever the screen of this run.
constexpr int kDotsPerMeter96 = 3780;
// Backgrounds are kept in order of last use; the ninth size pushes out the one unused for longest.
constexpr size_t kKeptBackgrounds = 8;

// The lower bound keeps a bitmap from having no pixels, the upper one limits its memory.
int ClampSide(int pixels) {
    return std::clamp(pixels, 1, kMaxCaptionSidePx);
}

// These are the Arabic blocks of the 16-bit range. A surrogate half matches none of them.
bool IsArabic(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x0600 && u <= 0x06FF) || (u >= 0x0750 && u <= 0x077F) ||
           (u >= 0x08A0 && u <= 0x08FF) || (u >= 0xFB50 && u <= 0xFDFF) ||
           (u >= 0xFE70 && u <= 0xFEFF);
}

// The text with the project font names replaced by the installed fonts that
// lay out like them, and its Arabic letters in the Noto Arabic face (the
// Latin stand-ins either lack Arabic or draw it poorly). Characters of
// neither script stay with the letters before them.
TRichText WithInstalledFonts(const TRichText& text) {
    const QString arabicFamily = CaptionArabicFamily();
    TRichText mapped;
    for (const TParagraph& paragraph : text.Paragraphs) {
        TParagraph out{paragraph.Align, {}};
        for (const TTextRun& run : paragraph.Runs) {
            TTextStyle latin = run.Style;
            latin.FontName =
                CaptionFontFamily(QString::fromStdString(run.Style.FontName)).toStdString();
            TTextStyle arabic = latin;
            if (!arabicFamily.isEmpty())
                arabic.FontName = arabicFamily.toStdString();
            const QString runText = QString::fromStdString(run.Text);
            QString piece;
            bool pieceArabic = false;
            // A new piece starts just at a letter of the other script. In "ab 12 " followed by
            // Arabic letters, the spaces and digits join the Latin piece, which is pushed when the
            // first Arabic letter comes. Surrogate halves are not letters to QChar, so a pair is
            // never split between two runs.
            for (const QChar c : runText) {
                const bool letter = c.isLetter();
                const bool isArabic = IsArabic(c);
                if (letter && isArabic != pieceArabic && !piece.isEmpty()) {
                    out.Runs.push_back({piece.toStdString(), pieceArabic ? arabic : latin});
                    piece.clear();
                }
                if (letter || piece.isEmpty())
                    pieceArabic = letter ? isArabic : pieceArabic;
                piece += c;
            }
            if (!piece.isEmpty())
                out.Runs.push_back({piece.toStdString(), pieceArabic ? arabic : latin});
        }
        mapped.Paragraphs.push_back(std::move(out));
    }
    return mapped;
}

// The style of the first character, or the default style of an empty text.
TTextStyle FirstCharacterStyle(const TRichText& text) {
    for (const TParagraph& paragraph : text.Paragraphs) {
        if (!paragraph.Runs.empty())
            return paragraph.Runs.front().Style;
    }
    return TTextStyle{};
}

// The plain text as one line.
QString OneLine(const TRichText& text) {
    QString line = QString::fromStdString(text.PlainText());
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QChar('\n'), QChar(' '));
    line.replace(QChar('\t'), QChar(' '));
    return line;
}

// Pixels are stored blue, green, red while the colour value has red in its low byte, hence the
// reversed shifts.
bool SameColor(const uint8_t* pixel, uint32_t color) {
    return pixel[0] == static_cast<uint8_t>(color >> 16) &&
           pixel[1] == static_cast<uint8_t>(color >> 8) && pixel[2] == static_cast<uint8_t>(color);
}

bool ColorInside(const TBitmap& picture, QRect rect, uint32_t color) {
    rect = rect.intersected(QRect(0, 0, picture.Width, picture.Height));
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const uint8_t* row = picture.Row(y);
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (SameColor(row + static_cast<size_t>(x) * 4, color))
                return true;
        }
    }
    return false;
}

// Puts the premultiplied text layer over the picture. Over the transparent
// colour a text pixel is either fully drawn (at least half covered) or left
// out: a blend with that colour would be a fringe once it is keyed out.
void CompositeText(const QImage& layer, TBitmap& picture, QRect rect, uint32_t key) {
    // Keeps both loops inside the bitmap, since small margins can push the text rectangle past its
    // edge. The layer has the bitmap's size, so the same x and y address both.
    rect = rect.intersected(QRect(0, 0, picture.Width, picture.Height));
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const QRgb* text = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        uint8_t* row = picture.Row(y);
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb source = text[x];
            const int alpha = qAlpha(source);
            if (alpha == 0)
                continue;
            uint8_t* pixel = row + static_cast<size_t>(x) * 4;
            if (SameColor(pixel, key)) {
                if (alpha < 128)
                    continue;
                // The layer's channels are scaled by alpha; a pixel drawn in full needs the plain
                // colour back, or half-covered edges would come out too dark.
                const QRgb plain = qUnpremultiply(source);
                pixel[0] = static_cast<uint8_t>(qBlue(plain));
                pixel[1] = static_cast<uint8_t>(qGreen(plain));
                pixel[2] = static_cast<uint8_t>(qRed(plain));
                continue;
            }
            const int rest = 255 - alpha;
            // The source is already multiplied by alpha, so just the background is scaled, and 127
            // rounds to nearest. Black text with alpha 51 over 255 gives 0 + (255 * 204 + 127) /
            // 255 = 204. A premultiplied channel is at most alpha, so the sum stays within 255.
            pixel[0] = static_cast<uint8_t>(qBlue(source) + (pixel[0] * rest + 127) / 255);
            pixel[1] = static_cast<uint8_t>(qGreen(source) + (pixel[1] * rest + 127) / 255);
            pixel[2] = static_cast<uint8_t>(qRed(source) + (pixel[2] * rest + 127) / 255);
        }
    }
}

}  // namespace

// Trades width for height by folding the line in half until it is at most four times as wide as
// high. A line of 800 by 20 goes to 400 by 40, then to 200 by 80, and stops as 200 is not above
// 320. The first fold happens in any case: 30 by 20 gives 15 by 40.
QSize AutoSizeTextArea(int widthPx, int lineHeightPx) {
    int w = std::max(widthPx, 0);
    int h = std::max(lineHeightPx, 0);
    do {
        w /= 2;
        h *= 2;
    } while (w > 4 * h && h >= 1 && h < kMaxCaptionSidePx);
    return {w, h};
}

// QRect built from two points includes both, so one is taken off the right and bottom edges. A
// width of 200 with side margins of 20 gives right = 176, and the rectangle covers x from 20 to
// 175, 156 pixels. Large margins can make it empty; callers have to check.
QRect CaptionTextRect(int width, int height, const TCaptionMargins& margins) {
    const int right = width - margins.Right - margins.Left + 16;
    const int bottom = height - margins.Bottom - margins.Top + 16;
    return QRect(QPoint(margins.Left, margins.Top), QPoint(right - 1, bottom - 1));
}

// The substitutes must be registered before the first font is matched. The one-pixel image is
// never drawn on; it just gives layouts and font metrics their resolution.
TQtCaptionRenderer::TQtCaptionRenderer(std::string imagesFolder)
    : imagesFolder_(std::move(imagesFolder)), layoutDevice_(1, 1, QImage::Format_RGB32) {
    InstallCaptionFontSubstitutes();
    layoutDevice_.setDotsPerMeterX(kDotsPerMeter96);
    layoutDevice_.setDotsPerMeterY(kDotsPerMeter96);
}

// Both caches go together because the backgrounds were made from the styles. References handed out
// by Style and Background end here.
void TQtCaptionRenderer::DropStyleCache() {
    styles_.clear();
    backgrounds_.clear();
}

const TCaptionStyle& TQtCaptionRenderer::Style(const std::string& styleImage) {
    auto found = styles_.find(styleImage);
    if (found == styles_.end())
        found = styles_.emplace(styleImage, LoadCaptionStyle(imagesFolder_, styleImage)).first;
    const TCaptionStyle& style = found->second;
    // A problem is queued once per style image, however often that style is used, until
    // TakeStyleProblems clears the record.
    if (!style.Problem.empty() && reported_.insert(styleImage).second)
        problems_.push_back(style.Problem);
    return style;
}

std::vector<std::string> TQtCaptionRenderer::TakeStyleProblems() {
    std::vector<std::string> problems;
    problems.swap(problems_);
    // Forgetting what was reported lets a style that still has a problem be reported again at its
    // next use.
    reported_.clear();
    return problems;
}

void TQtCaptionRenderer::SizeCaption(TCaption& caption, const TCaptionStyle& style) {
    const TBitmap& bitmap = style.Bitmap;
    // Without a width, a height that is set is replaced as well; a missing height alone leaves the
    // width as it is.
    if (caption.WidthPx <= 0) {
        caption.WidthPx = bitmap.Width;
        caption.HeightPx = bitmap.Height;
        caption.SizeChanged = true;
    } else if (caption.HeightPx <= 0) {
        caption.HeightPx = bitmap.Height;
        caption.SizeChanged = true;
    }
    if (!caption.AutoSize)
        return;
    // Automatic sizing happens once. Later renders keep the size found here, or the one the user
    // gives the box afterwards.
    caption.AutoSize = false;
    const TTextStyle first = FirstCharacterStyle(caption.RichText);
    QFont font(CaptionFontFamily(QString::fromStdString(first.FontName)));
    // Rounds half-points up and adds one point: 25 gives 13, then 14. Measuring larger and in bold
    // gives the estimate some slack.
    font.setPointSize(std::clamp((first.SizeHalfPoints + 1) / 2, 8, 400) + 1);
    font.setBold(true);
    const QFontMetrics metrics(font, &layoutDevice_);
    const QSize area =
        AutoSizeTextArea(metrics.horizontalAdvance(OneLine(caption.RichText)), metrics.height());
    const TCaptionMargins& m = style.Margins;
    caption.WidthPx = ClampSide(std::max(area.width() + m.Left + m.Right, bitmap.Width));
    caption.HeightPx = ClampSide(std::max(area.height() + m.Top + m.Bottom, bitmap.Height));
    caption.SizeChanged = true;
    // The estimate measures the text as one line, so several paragraphs or
    // a long word can need more lines than it gives; the caption then grows
    // to the laid-out text instead of cutting its last lines off.
    const QRect rect = CaptionTextRect(caption.WidthPx, caption.HeightPx, m);
    if (rect.width() < 1 || caption.RichText.Empty())
        return;
    // Laying out at this width also prepares DrawText, which asks for the same text and width and
    // gets the finished layout.
    const int neededPx =
        static_cast<int>(std::ceil(LaidOut(caption.RichText, rect.width()).size().height()));
    // The text rectangle grows pixel for pixel with the caption, so adding the shortfall is enough
    // unless the side limit stops it.
    if (neededPx > rect.height())
        caption.HeightPx = ClampSide(caption.HeightPx + neededPx - rect.height());
}

// The reference points into the cache, and a later call may drop that entry, so it should be used
// at once.
const TBitmap& TQtCaptionRenderer::Background(const TCaptionStyle& style, int width, int height) {
    for (auto it = backgrounds_.begin(); it != backgrounds_.end(); ++it) {
        if (it->styleImage == style.StyleImage && it->width == width && it->height == height) {
            backgrounds_.splice(backgrounds_.begin(), backgrounds_, it);
            return backgrounds_.front().bitmap;
        }
    }
    backgrounds_.push_front(
        {style.StyleImage, width, height, NineSlice(style.Bitmap, width, height)});
    if (backgrounds_.size() > kKeptBackgrounds)
        backgrounds_.pop_back();
    return backgrounds_.front().bitmap;
}

// Keeps one document. The key is the text before font mapping, so a hit skips the mapping too; a
// new width alone just rewraps. The reference holds until a call with other text replaces the
// document.
QTextDocument& TQtCaptionRenderer::LaidOut(const TRichText& text, int wrapWidth) {
    if (!document_ || !(laidOutText_ == text)) {
        document_ = std::make_unique<QTextDocument>();
        document_->setUndoRedoEnabled(false);
        // Qt's default margin would shift the text away from the corner of its rectangle and
        // narrow its lines.
        document_->setDocumentMargin(0);
        document_->documentLayout()->setPaintDevice(&layoutDevice_);
        RichTextToDocument(WithInstalledFonts(text), *document_);
        laidOutText_ = text;
        // No real width equals -1, so a new document is always wrapped below.
        laidOutWidth_ = -1;
    }
    if (laidOutWidth_ != wrapWidth) {
        document_->setTextWidth(wrapWidth);
        laidOutWidth_ = wrapWidth;
    }
    return *document_;
}

void TQtCaptionRenderer::DrawText(TBitmap& picture, const TCaption& caption,
                                  const TCaptionStyle& style) {
    if (caption.RichText.Empty())
        return;
    const QRect rect = CaptionTextRect(picture.Width, picture.Height, style.Margins);
    if (rect.width() < 1 || rect.height() < 1)
        return;
    QTextDocument& document = LaidOut(caption.RichText, rect.width());
    // Must be read before any text is drawn, while the corner still shows the background.
    const uint32_t key = PixelColor(picture, 0, 0);
    const bool overKey = ColorInside(picture, rect, key);

    QImage target;
    // Where the transparent colour lies under the text area, the text goes to a separate layer, so
    // that its soft edges can be judged pixel by pixel. Otherwise the painter works directly in
    // the bitmap's own memory and no compositing is needed.
    if (overKey) {
        target = QImage(picture.Width, picture.Height, QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::transparent);
    } else {
        target = QImage(picture.Pixels.data(), picture.Width, picture.Height,
                        static_cast<qsizetype>(picture.Stride()), QImage::Format_RGB32);
    }
    target.setDotsPerMeterX(kDotsPerMeter96);
    target.setDotsPerMeterY(kDotsPerMeter96);
    {
        // The inner scope ends the painter before CompositeText reads the layer.
        QPainter painter(&target);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(rect.topLeft());
        QAbstractTextDocumentLayout::PaintContext context;
        // The context's clip lets the layout skip blocks outside the rectangle; the painter's clip
        // cuts lines that cross its edge.
        context.clip = QRectF(0, 0, rect.width(), rect.height());
        painter.setClipRect(context.clip);
        document.documentLayout()->draw(&painter, context);
    }
    if (overKey)
        CompositeText(target, picture, rect, key);
}

TRenderedCaption TQtCaptionRenderer::RenderCaption(TCaption& caption) {
    TRenderedCaption rendered;
    const TCaptionStyle& style = Style(caption.StyleImage);
    rendered.StyleFound = style.Found;
    // Returns before sizing, so the caption stays unchanged when the margins cannot be used.
    if (style.MarginsBroken) {
        rendered.Drawn = false;
        return rendered;
    }
    SizeCaption(caption, style);
    // Clamped here too, because SizeCaption limits just the sizes it works out itself, not those
    // already stored in the caption. Text is then drawn on rendered.Bitmap, never on the cached
    // background.
    rendered.Bitmap = Background(style, ClampSide(caption.WidthPx), ClampSide(caption.HeightPx));
    DrawText(rendered.Bitmap, caption, style);
    rendered.TransparentColor = PixelColor(rendered.Bitmap, 0, 0);
    return rendered;
}

QImage TQtCaptionRenderer::ToImage(const TRenderedCaption& rendered) {
    const TBitmap& bitmap = rendered.Bitmap;
    if (bitmap.Empty())
        return {};
    // A QImage over foreign memory does not own it; the copy lets the result outlive the rendered
    // caption.
    return QImage(bitmap.Pixels.data(), bitmap.Width, bitmap.Height,
                  static_cast<qsizetype>(bitmap.Stride()), QImage::Format_RGB32)
        .copy();
}

}  // namespace vidlomar
