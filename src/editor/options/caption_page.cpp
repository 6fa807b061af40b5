/*
 * Edits one caption of the movie: Load reads its stored fields into the text editor, style bar,
 * transition and timing controls, and ConfirmAccept writes them back to the same frames. In
 * between, changes to text, font or style end in SchedulePreview, which gathers them into one
 * drawing by the renderer. measureChanged_ and customChosen_ remember the changes that may call
 * for a new caption size. Load must have returned true before ConfirmAccept, as it creates the
 * renderer and sets the frames used there.
 */
#include "options/caption_page.h"

#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include "canvas/bitmap_image.h"
#include "caption/caption_document.h"
#include "caption/caption_editor.h"
#include "caption/caption_fonts.h"
#include "caption/qt_caption_renderer.h"
#include "editing/caption_timing.h"
#include "editing/object_properties.h"
#include "frames/caption_row.h"
#include "options/caption_format_bar.h"
#include "options/caption_style_bar.h"
#include "options/page_index.h"
#include "strings/ui_text.h"
#include "text/text_utils.h"

namespace vidlomar {
namespace {

// A stored indent above this is taken as none.
constexpr int kMaxIndentPx = 50;

}  // namespace

TCaptionPage::TCaptionPage(QWidget* parent) : TDialogPage(parent) {
    setObjectName("captionPage");
    auto* layout = new QVBoxLayout(this);

    editor_ = new TCaptionEditor(this);
    editor_->setObjectName("capMemo");
    editor_->setMinimumHeight(80);
    // The bar connects to the editor's signals in its constructor, so the editor has to exist
    // first.
    format_ = new TCaptionFormatBar(editor_, this);
    format_->setObjectName("formatBar");
    auto* textLabel = MakeAccessLabel(Text("CaptionTextLabel"), editor_, this);

    notes_ = new QLabel(this);
    notes_->setObjectName("captionNotes");
    notes_->setWordWrap(true);
    notes_->setStyleSheet("color: #b71c1c;");
    notes_->setVisible(false);

    styleBar_ = new TCaptionStyleBar(this);
    styleBar_->setObjectName("styleBar");

    auto* previewFrame = new QFrame(this);
    previewFrame->setFrameShape(QFrame::StyledPanel);
    auto* previewLayout = new QVBoxLayout(previewFrame);
    previewLayout->setContentsMargins(4, 4, 4, 4);
    preview_ = new QLabel(previewFrame);
    preview_->setObjectName("captionPreview");
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setMinimumHeight(70);
    // The label ignores the size of its pixmap. Otherwise a large picture would push the layout
    // wider, and the picture is itself fitted to the label.
    preview_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    preview_->setAccessibleName(Text("CaptionPreviewLabel"));
    previewLayout->addWidget(preview_);

    transition_ = MakeTransitionList(this);
    transition_->setObjectName("captionTransition");
    timing_ = new TNumberList(TNumberList::CaptionTime, this);
    timing_->setObjectName("captionTiming");
    // A typed figure stands as entered instead of being completed to a longer entry of the list.
    timing_->setCompleter(nullptr);

    layout->addWidget(format_);
    layout->addWidget(textLabel);
    layout->addWidget(editor_, 3);
    layout->addWidget(notes_);
    layout->addWidget(styleBar_);
    layout->addWidget(new QLabel(Text("CaptionPreviewLabel"), this));
    layout->addWidget(previewFrame, 2);
    auto* times = new QGridLayout;
    layout->addLayout(times);
    AddGridRow(times, 0, Text("TransitionLabel"), transition_);
    timingLabel_ = AddGridRow(times, 1, Text("DisplayTimeLabel"), timing_);
    times->setColumnStretch(2, 1);

    // The keyboard's way through the page: the text first, as it has the focus.
    setTabOrder(editor_, format_->FontList());

    // Keys set on the editor work while it has the focus itself; those set on the page work from
    // any control inside it. The widget passed as on owns the shortcut.
    const auto shortcut = [this](const QKeySequence& keys, QWidget* on, auto&& action) {
        auto* key = new QShortcut(keys, on);
        key->setContext(on == editor_ ? Qt::WidgetShortcut : Qt::WidgetWithChildrenShortcut);
        connect(key, &QShortcut::activated, this, action);
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_B), editor_, [this] { format_->ToggleBold(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_I), editor_, [this] { format_->ToggleItalic(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_U), editor_, [this] { format_->ToggleUnderline(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_L), editor_,
             [this] { format_->ApplyAlignment(TParagraphAlign::Left); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_E), editor_,
             [this] { format_->ApplyAlignment(TParagraphAlign::Center); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_R), editor_,
             [this] { format_->ApplyAlignment(TParagraphAlign::Right); });
    // The digit keys have consecutive codes, so place 0 is Ctrl+1 and place 4 is Ctrl+5.
    for (int place = 0; place < 5; ++place) {
        shortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + place)), this,
                 [this, place] { styleBar_->PressVariantAt(place); });
    }

    // contentsChange reports changes of format as well as of text, and the preview has to follow
    // both.
    connect(editor_->document(), &QTextDocument::contentsChange, this, &TCaptionPage::TextChanged);
    connect(editor_, &TCaptionEditor::InsertCleaned, this, [this](bool controls, bool cut) {
        QStringList notes;
        if (controls)
            notes << Text("CaptionPasteControls");
        if (cut)
            notes << WithNumber(Text("CaptionPasteCut"), kMaxCaptionCharacters);
        // Replaces the note of the insert before; with neither flag set the note becomes empty.
        pasteNote_ = notes.join(" ");
        ShowNotes();
    });
    connect(editor_, &TCaptionEditor::AcceptRequested, this, &TCaptionPage::AcceptRequested);
    connect(format_, &TCaptionFormatBar::MeasureChanged, this, [this] {
        measureChanged_ = true;
        SchedulePreview();
    });
    connect(format_, &TCaptionFormatBar::FallbackNoteChanged, this, [this](const QString& note) {
        fallbackNote_ = note;
        ShowNotes();
    });
    connect(styleBar_, &TCaptionStyleBar::StyleImageChanged, this, [this](bool custom) {
        measureChanged_ = true;
        if (custom) {
            // Stays set until the next Load, even if a listed style is picked afterwards. Dropping
            // the cache makes the renderer read the style picture anew. There is no renderer
            // before the first Load, hence the test.
            customChosen_ = true;
            if (renderer_)
                renderer_->DropStyleCache();
        }
        SchedulePreview();
    });
}

// Defined here, where TQtCaptionRenderer is a complete type, as renderer_ needs for deleting it.
TCaptionPage::~TCaptionPage() = default;

// The three reads come before any member is changed, so a false result leaves the page as it was.
// The frames in context are kept by pointer and must stay alive until ConfirmAccept has run.
bool TCaptionPage::Load(const QString& name, const TObjectPageContext& context) {
    const std::string key = name.toStdString();
    const auto info = ReadObjectRowInfo(*context.frames, key);
    const auto kind = ReadCaptionKind(*context.frames, key);
    const auto fields = ReadCaption(*context.frames, key);
    if (!info || !kind || !fields)
        return false;
    context_ = context;
    name_ = name;
    kind_ = *kind;
    loaded_ = *fields;
    frameNumber_ = info->FrameNumber;
    confirmed_ = {};
    measureChanged_ = false;
    customChosen_ = false;
    pasteNote_.clear();
    styleNote_.clear();
    renderer_ = std::make_unique<TQtCaptionRenderer>(context.imagesFolder.toStdString());

    // Text without a format of its own is in the project's caption font.
    const TTextStyle& projectFont = context.captionStyle;
    QFont font(QString::fromStdString(projectFont.FontName));
    // Half points become points, so 21 gives 10.5. The lower bound of 1 keeps the size above zero,
    // which QFont requires.
    font.setPointSizeF(std::max(1, projectFont.SizeHalfPoints) / 2.0);
    editor_->document()->setDefaultFont(font);

    TCaption caption;
    caption.LoadFromBlob(fields->Description);
    // Filling the editor fires contentsChange; the flag keeps TextChanged from treating the stored
    // text as typed.
    loading_ = true;
    SaveToEditor(caption, *editor_);
    // Undo cannot go back past the loaded text to an empty editor.
    editor_->document()->clearUndoRedoStacks();
    loading_ = false;
    // The baseline for TextChanged: the timing is worked out again once the plain text differs
    // from this.
    plainText_ = caption.RichText.PlainText();

    styleBar_->Load(context.imagesFolder, fields->Image);
    SelectTransition(transition_, fields->Transition);
    timing_->SetTwentieths(fields->Timing);
    // A rollover caption has no display time to edit here, and ConfirmAccept leaves its stored one
    // alone.
    timing_->setVisible(!kind_.Rollover);
    timingLabel_->setVisible(!kind_.Rollover);

    QTextCursor cursor(editor_->document());
    if (context.newObject) {
        // The new caption in the project's font, size and colour and the last
        // alignment, its placeholder selected so that typing replaces it.
        cursor.select(QTextCursor::Document);
        // The selection must be in the editor before the formats below, because they go to the
        // editor's cursor.
        editor_->setTextCursor(cursor);
        format_->ApplyFontName(QString::fromStdString(projectFont.FontName));
        // Rounds up to whole points as the size box does: 21 half points give 11. ApplySize then
        // keeps the result within its limits.
        format_->ApplySize((projectFont.SizeHalfPoints + 1) / 2);
        format_->ApplyColour(static_cast<int32_t>(projectFont.Color));
        format_->ApplyAlignment(context.captionAlign);
    } else {
        cursor.movePosition(QTextCursor::End);
        editor_->setTextCursor(cursor);
    }
    format_->Refresh();
    // An empty text has no alignment of its own to read, so the stored one presses the button.
    // This comes after Refresh, which would otherwise set the button from the empty paragraph.
    if (caption.RichText.Empty() && !context.newObject)
        format_->SetAlignment(TextAlignOf(fields->TextAlign));
    ShowNotes();
    SchedulePreview();
    return true;
}

QString TCaptionPage::Heading() const {
    return Text(kind_.Rollover ? "RolloverCaptionHeading" : "CaptionHeading");
}

QString TCaptionPage::Description() const {
    return WithNumber(Text(kind_.Rollover ? "RolloverCaptionText" : "CaptionText"), frameNumber_);
}

QString TCaptionPage::HelpTopic() const {
    return OptionsHelpTopic(kCaptionTextPage);
}

void TCaptionPage::PageShown() {
    editor_->setFocus();
}

TRichText TCaptionPage::CurrentText() const {
    return RichTextFromDocument(*editor_->document());
}

// Runs for edits and for format changes. Comparing the plain text tells them apart, so making a
// word bold redraws the preview but leaves a display time the user entered.
void TCaptionPage::TextChanged(int /*position*/, int removed, int added) {
    if (loading_)
        return;
    if (removed != 0 || added != 0) {
        std::string plain = CurrentText().PlainText();
        if (plain != plainText_) {
            // Stored before ApplyAlignment below, whose own change to the document calls this
            // method again; that inner call then finds the text equal and goes no further than the
            // preview.
            plainText_ = std::move(plain);
            // A change of the text replaces the display time, even one entered by hand. The length
            // test after it counts QString units, so a single Arabic letter is 1 although it takes
            // two bytes in UTF-8.
            timing_->SetTwentieths(CaptionAutoTiming(plainText_, context_.captionSpeed));
            // The first character typed takes the alignment pressed.
            if (QString::fromStdString(plainText_).size() == 1 &&
                format_->Alignment() != TParagraphAlign::Left)
                format_->ApplyAlignment(format_->Alignment());
        }
    }
    SchedulePreview();
}

// A new caption is always fitted to its text. An existing one is fitted only if the option is on
// and its font, size, boldness or style was changed since Load, so editing the words alone keeps
// its size.
bool TCaptionPage::AutoSizeDue() const {
    return context_.newObject || (context_.autoSizeCaptions && measureChanged_);
}

// Builds the caption from the controls, for the preview and for storing alike, so both start from
// the same values. Width and height are those loaded, not the ones a preview worked out.
TCaption TCaptionPage::CaptionToDraw() const {
    TCaption caption;
    caption.Name = name_.toStdString();
    caption.RichText = CurrentText();
    caption.StyleImage = styleBar_->StyleImage();
    caption.TextAlign = format_->Alignment();
    caption.IndentPx = context_.captionIndent;
    // A custom picture starts at its own size.
    caption.WidthPx = customChosen_ ? 0 : loaded_.Width;
    caption.HeightPx = customChosen_ ? 0 : loaded_.Height;
    caption.AutoSize = AutoSizeDue();
    caption.BeingEdited = true;
    return caption;
}

// One keystroke can report several changes; the first starts a zero timer and the others find
// previewDue_ set. The drawing then happens once, when control is back in the event loop.
void TCaptionPage::SchedulePreview() {
    if (previewDue_)
        return;
    previewDue_ = true;
    // Once for all the changes of one event.
    QTimer::singleShot(0, this, &TCaptionPage::DrawPreview);
}

void TCaptionPage::DrawPreview() {
    // Cleared before drawing, so a change that arrives meanwhile can schedule the next preview.
    previewDue_ = false;
    if (!renderer_)
        return;
    TCaption caption = CaptionToDraw();
    const TRenderedCaption drawn = renderer_->RenderCaption(caption);
    QStringList problems;
    for (const std::string& problem : renderer_->TakeStyleProblems())
        problems << QString::fromStdString(problem);
    styleNote_ = problems.join(" ");
    // A caption that could not be drawn leaves a null image, which ShowPreview turns into an empty
    // label. Picture and colour key are kept so that a resize needs no new rendering.
    previewPicture_ = drawn.Drawn ? TQtCaptionRenderer::ToImage(drawn) : QImage();
    previewKey_ = drawn.TransparentColor;
    ShowPreview();
    ShowNotes();
    emit PreviewDrawn();
}

void TCaptionPage::ShowPreview() {
    if (previewPicture_.isNull()) {
        preview_->clear();
        return;
    }
    // As the canvas shows it: without the style's transparent colour.
    QImage shown = KeyedImage(previewPicture_, previewKey_);
    // Larger pictures are scaled down and smaller ones keep their size: 400 by 100 in a room of
    // 200 by 70 becomes 200 by 50. Scaling comes after the colour key, as smoothing would mix the
    // key colour into the edges. It starts from the stored picture each time, so repeated resizing
    // loses no quality.
    const QSize room = preview_->contentsRect().size();
    if (room.isValid() && (shown.width() > room.width() || shown.height() > room.height()))
        shown = shown.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    preview_->setPixmap(QPixmap::fromImage(shown));
}

void TCaptionPage::resizeEvent(QResizeEvent* event) {
    TDialogPage::resizeEvent(event);
    ShowPreview();
}

// Joins the three independent notes, one to a line, and hides the label when none is set so that
// it takes no room.
void TCaptionPage::ShowNotes() {
    QStringList notes;
    for (const QString& note : {fallbackNote_, pasteNote_, styleNote_}) {
        if (!note.isEmpty())
            notes << note;
    }
    notes_->setText(notes.join("\n"));
    notes_->setVisible(!notes.isEmpty());
}

bool TCaptionPage::ConfirmAccept() {
    TCaption caption = CaptionToDraw();
    // Starting from the loaded fields keeps the values this page does not edit.
    TCaptionFields fields = loaded_;
    fields.Description = caption.SaveToBlob();
    fields.TextAlign = TextAlignCode(format_->Alignment());
    fields.Transition = SelectedTransition(transition_);
    if (!kind_.Rollover)
        fields.Timing = timing_->Twentieths();
    fields.Image = styleBar_->StyleImage();
    // Here the rendering is wanted for the size it leaves in caption, not for the picture. It runs
    // when the size is to follow the text or is still unknown, as for a custom picture, whose
    // width and height start at 0.
    if (caption.AutoSize || caption.WidthPx <= 0 || caption.HeightPx <= 0)
        renderer_->RenderCaption(caption);
    fields.Width = caption.WidthPx;
    fields.Height = caption.HeightPx;
    TFrames& frames = *context_.frames;
    // Written before the style goes to the other captions, so a row that is gone ends the method
    // without touching them.
    confirmed_.Stored = WriteCaption(frames, name_.toStdString(), fields);
    if (!confirmed_.Stored)
        return true;  // the row went meanwhile: the values go with it
    confirmed_.Alignment = format_->Alignment();
    confirmed_.CaptionFont = format_->ShownStyle();
    confirmed_.NewCaptionStyle = StyleForNewCaptions(styleBar_->StyleName());
    // An indent of 50 is kept and 51 becomes 0.
    confirmed_.Indent = context_.captionIndent > kMaxIndentPx ? 0 : context_.captionIndent;
    confirmed_.CustomStyleChosen = customChosen_;
    const std::string style = styleBar_->StyleName();
    // Compared with the image the caption had when loaded, ignoring case: if its name already
    // contains the chosen style, the other captions are left as they are.
    if (styleBar_->ApplyToAll() && !ContainsIgnoreCase(loaded_.Image, style)) {
        const QString folder = context_.imagesFolder;
        confirmed_.StyledCaptions = ApplyStyleToAllCaptions(
            frames, kind_.FillColour, style, fields.Image, [&folder](const std::string& image) {
                // The names are joined without a separator, so imagesFolder has to end in one. The
                // callback refers to the local folder and must not be kept beyond this call.
                return QFileInfo::exists(folder + QString::fromStdString(image));
            });
    }
    return true;
}

}  // namespace vidlomar
