#pragma once
// Page 4, a caption or rollover caption: its rich text with font, size,
// bold, italic, underline, colour and alignment, its style and variant with
// a preview drawn by the caption renderer, its transition and display time
// (a rollover caption has no time). Every change of the text times the
// caption anew for its reading speed; what is typed into the time list
// overrides it. OK writes the row, sized to its text when it is new or, with
// the preference on, when its font, size, boldness or style changed; with
// the box ticked the style goes to every caption of the same kind.

#include <QImage>
#include <QString>
#include <memory>
#include <string>

#include "caption/caption.h"
#include "editing/caption_properties.h"
#include "options/dialog_page.h"
#include "options/object_page_fields.h"
#include "rtf/rich_text.h"

class QLabel;

namespace vidlomar {

class TCaptionEditor;
class TCaptionFormatBar;
class TCaptionStyleBar;
class TQtCaptionRenderer;

// What a confirmed caption page leaves for the main window to keep.
struct TConfirmedCaption {
    bool Stored = false;  // the row was there to take the values
    // The registry's LastAlignment and the caption's TextAlign.
    TParagraphAlign Alignment = TParagraphAlign::Left;
    // The project's caption font, size and colour (Font, FontSize, FontColor).
    TTextStyle CaptionFont;
    // The style of new captions; empty: keep the one there is.
    std::string NewCaptionStyle;
    int Indent = 0;                  // the project's Indent
    int StyledCaptions = 0;          // rows the style was given to
    bool CustomStyleChosen = false;  // the canvas's style cache is stale
};

class TCaptionPage : public TDialogPage {
    Q_OBJECT
  public:
    explicit TCaptionPage(QWidget* parent = nullptr);
    ~TCaptionPage() override;

    // False when no caption or rollover caption row is named `name`.
    bool Load(const QString& name, const TObjectPageContext& context);
    const TConfirmedCaption& Confirmed() const { return confirmed_; }

    // The picture of the caption as it stands, drawn by the renderer
    // (unscaled, the style's transparent colour kept); PreviewDrawn follows
    // each new one.
    const QImage& PreviewPicture() const { return previewPicture_; }

    TCaptionEditor* Editor() const { return editor_; }
    TCaptionFormatBar* FormatBar() const { return format_; }
    TCaptionStyleBar* StyleBar() const { return styleBar_; }

    QString Heading() const override;
    QString Description() const override;
    QString HelpTopic() const override;
    bool ConfirmAccept() override;
    void PageShown() override;

  signals:
    void PreviewDrawn();
    // Ctrl+Enter in the editor.
    void AcceptRequested();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void TextChanged(int position, int removed, int added);
    void SchedulePreview();
    void DrawPreview();
    void ShowPreview();
    void ShowNotes();
    TRichText CurrentText() const;
    // The caption as OK would store it, to be sized by the renderer.
    TCaption CaptionToDraw() const;
    bool AutoSizeDue() const;

    TCaptionEditor* editor_ = nullptr;
    TCaptionFormatBar* format_ = nullptr;
    TCaptionStyleBar* styleBar_ = nullptr;
    QLabel* preview_ = nullptr;
    QLabel* notes_ = nullptr;
    QComboBox* transition_ = nullptr;
    TNumberList* timing_ = nullptr;
    QWidget* timingLabel_ = nullptr;

    TObjectPageContext context_;
    std::unique_ptr<TQtCaptionRenderer> renderer_;
    QString name_;
    TCaptionRowKind kind_;
    TCaptionFields loaded_;
    int frameNumber_ = 0;
    std::string plainText_;
    bool measureChanged_ = false;  // font, size, boldness or style
    bool customChosen_ = false;
    bool previewDue_ = false;
    bool loading_ = false;
    QString fallbackNote_;
    QString pasteNote_;
    QString styleNote_;
    QImage previewPicture_;
    uint32_t previewKey_ = 0;  // 0x00BBGGRR
    TConfirmedCaption confirmed_;
};

}  // namespace vidlomar
