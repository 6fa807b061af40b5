#pragma once
// The caption renderer: a caption's style bitmap stretched to its size, with
// its rich text laid out by a QTextDocument and drawn with QPainter in the
// margin rectangle. The editor's canvas and the movie build use the same one.
// GUI thread only (Qt's text layout).
//
// Kept between renderings: the style bitmaps with their margins (dropped by
// DropStyleCache, as when a frame is opened or a custom style chosen), the
// background of the last sizes, and the laid-out text of the last caption.

#include <QImage>
#include <QSize>
#include <QTextDocument>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "caption/caption_style.h"
#include "caption_renderer.h"

namespace vidlomar {

// The text area auto-size gives text `widthPx` wide on one line of
// `lineHeightPx`: halve the width and double the height until the width is
// at most four times the height (at least once; and not past a height below 1).
QSize AutoSizeTextArea(int widthPx, int lineHeightPx);

// The text rectangle of a W x H caption with `margins`: from (left, top) to
// (W - right - left + 16, H - bottom - top + 16).
QRect CaptionTextRect(int width, int height, const TCaptionMargins& margins);

class TQtCaptionRenderer final : public TCaptionRenderer {
  public:
    // `imagesFolder` ends in "/".
    explicit TQtCaptionRenderer(std::string imagesFolder);

    TRenderedCaption RenderCaption(TCaption& caption) override;
    std::vector<std::string> TakeStyleProblems() override;

    void DropStyleCache();
    const std::string& ImagesFolder() const { return imagesFolder_; }
    // The rendered picture as a QImage (RGB32) sharing nothing with `rendered`.
    static QImage ToImage(const TRenderedCaption& rendered);

  private:
    const TCaptionStyle& Style(const std::string& styleImage);
    void SizeCaption(TCaption& caption, const TCaptionStyle& style);
    const TBitmap& Background(const TCaptionStyle& style, int width, int height);
    QTextDocument& LaidOut(const TRichText& text, int wrapWidth);
    void DrawText(TBitmap& picture, const TCaption& caption, const TCaptionStyle& style);

    std::string imagesFolder_;
    std::map<std::string, TCaptionStyle> styles_;
    // Backgrounds by style image and size, the most recent first.
    struct TBackground {
        std::string styleImage;
        int width = 0;
        int height = 0;
        TBitmap bitmap;
    };
    std::list<TBackground> backgrounds_;
    // The last text laid out.
    TRichText laidOutText_;
    int laidOutWidth_ = -1;
    std::unique_ptr<QTextDocument> document_;
    QImage layoutDevice_;  // 96 dots per inch, for the layout's font sizes
    std::vector<std::string> problems_;
    std::set<std::string> reported_;
};

}  // namespace vidlomar
