/*
 * Edits one image row of a project. Load copies the row's fields into the controls, the user
 * changes them or picks another picture, and ConfirmAccept writes the result back under the same
 * name. A picked picture is only remembered by its path until ConfirmAccept copies it; before that
 * no file is touched. The preview, the background box and the copy all work from that one path.
 * Load has to succeed before ConfirmAccept, which relies on the context, name and fields it kept.
 */
#include "options/image_page.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "options/name_field.h"
#include "options/page_index.h"
#include "strings/ui_text.h"

namespace vidlomar {
namespace {

constexpr int kPreviewSidePx = 160;

// JPEG has no transparency, so such a picture locks the transparent background box. Case is
// ignored: "cat.JPG" and "cat.jpeg" both match.
bool IsJpegName(const QString& name) {
    return name.contains(".JPG", Qt::CaseInsensitive) ||
           name.contains(".JPEG", Qt::CaseInsensitive);
}

}  // namespace

TImagePage::TImagePage(QWidget* parent) : TDialogPage(parent) {
    setObjectName("imagePage");
    auto* layout = new QHBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid, 1);

    transparency_ = new TNumberList(TNumberList::WholeNumber, this);
    transparency_->setObjectName("imageTransparency");
    transparency_->SetWholeRange(0, 100, 0);
    // The list offers steps of ten, 0 to 100, while the range set above covers the whole numbers
    // between them.
    for (int t = 0; t <= 100; t += 10)
        transparency_->addItem(QString::number(t));
    startTime_ = new TNumberList(TNumberList::AppearAfter, this);
    startTime_->setObjectName("imageStartTime");
    transition_ = MakeTransitionList(this);
    transition_->setObjectName("imageTransition");
    timing_ = new TNumberList(TNumberList::DisplayTime, this);
    timing_->setObjectName("imageTiming");
    timing_->AddStatic();
    transparentBack_ = new QCheckBox(Text("TransparentBackgroundBox"), this);
    transparentBack_->setObjectName("transparentBack");

    int row = 0;
    AddGridRow(grid, row++, Text("ImageTransparencyLabel"), transparency_);
    // The labels of the two time rows are kept because Load hides them together with their fields.
    timingLabel_ = AddGridRow(grid, row++, Text("DisplayTimeLabel"), timing_);
    startTimeLabel_ = AddGridRow(grid, row++, Text("AppearAfterLabel"), startTime_);
    AddGridRow(grid, row++, Text("TransitionLabel"), transition_);
    grid->addWidget(transparentBack_, row++, 0, 1, 2);
    grid->setRowStretch(row, 1);

    picture_ = new QToolButton(this);
    picture_->setObjectName("picture");
    picture_->setToolTip(Text("ImagePictureHint"));
    picture_->setAccessibleName(Text("ChooseImageButton"));
    picture_->setIconSize(QSize(kPreviewSidePx, kPreviewSidePx));
    picture_->setFixedSize(kPreviewSidePx + 12, kPreviewSidePx + 12);
    auto* pictureColumn = new QVBoxLayout;
    pictureColumn->addWidget(picture_);
    auto* pick = new QToolButton(this);
    pick->setObjectName("choosePicture");
    pick->setText(Text("ChooseImageButton"));
    pictureColumn->addWidget(pick, 0, Qt::AlignHCenter);
    pictureColumn->addStretch(1);
    layout->addLayout(pictureColumn);

    connect(picture_, &QToolButton::clicked, this, &TImagePage::PickPicture);
    connect(pick, &QToolButton::clicked, this, &TImagePage::PickPicture);
    connect(transparency_, &QComboBox::currentTextChanged, this, &TImagePage::UpdatePreview);
}

// On false the controls still show the former object, although the context and name are already
// the new ones. The rows behind context.frames must still exist when ConfirmAccept runs, as it
// reads and writes through the kept pointer.
bool TImagePage::Load(const QString& name, const TObjectPageContext& context) {
    context_ = context;
    name_ = name;
    const std::string key = name.toStdString();
    const auto info = ReadObjectRowInfo(*context.frames, key);
    const auto fields = ReadImage(*context.frames, key);
    if (!info || !fields)
        return false;
    rollover_ = info->Kind == TObjectKind::RolloverImage;
    attached_ = info->Attached;
    frameNumber_ = info->FrameNumber;
    loaded_ = *fields;
    stored_ = false;
    newPicture_ = false;
    // The folder and the file name are joined without a separator, so projectFolder must end with
    // one. The path is set before the transparency, whose change signal redraws the preview from
    // it.
    picturePath_ = context.projectFolder + QString::fromStdString(fields->Image);
    transparency_->SetWhole(fields->Transparency);
    startTime_->SetTwentieths(fields->StartTime);
    // A stored 0 is no time: it shows as the default two seconds.
    timing_->SetTwentieths(fields->Timing == 0 ? 40 : fields->Timing);
    SelectTransition(transition_, fields->Transition);
    transparentBack_->setChecked(fields->TransparentBackground);
    for (QWidget* time : {static_cast<QWidget*>(timing_), timingLabel_,
                          static_cast<QWidget*>(startTime_), startTimeLabel_})
        time->setVisible(!rollover_);
    // An attached object's start time is shown but locked, and ConfirmAccept then keeps the loaded
    // one.
    startTime_->setEnabled(!attached_);
    UpdateBackgroundBox();
    // Called directly because a transparency equal to the previous object's sends no change
    // signal, yet the picture differs.
    UpdatePreview();
    return true;
}

void TImagePage::PickPicture() {
    const QString path = QFileDialog::getOpenFileName(this, Text("ChooseImageButton"),
                                                      QFileInfo(picturePath_).absolutePath(),
                                                      Text("ImagePictureFilter"));
    if (!path.isEmpty())
        ChoosePicture(path);
}

void TImagePage::ChoosePicture(const QString& path) {
    // A file that no image reader recognises is refused before any state changes, so the former
    // picture stays chosen.
    if (QImageReader(path).canRead() == false) {
        ShowPageMessage(window(), WithValue(Text("ImageUnreadable"), QFileInfo(path).fileName()));
        return;
    }
    picturePath_ = path;
    newPicture_ = true;
    UpdateBackgroundBox();
    UpdatePreview();
}

void TImagePage::UpdateBackgroundBox() {
    transparentBack_->setEnabled(!IsJpegName(QFileInfo(picturePath_).fileName()));
}

void TImagePage::UpdatePreview() {
    // A file that is missing or can't be decoded gives a null image, and the button then gets an
    // empty transparent icon.
    const QImage image(picturePath_);
    QPixmap shown(kPreviewSidePx, kPreviewSidePx);
    // A new pixmap has undefined contents, so it is cleared before the picture is drawn on it.
    shown.fill(Qt::transparent);
    if (!image.isNull()) {
        const QImage scaled = image.scaled(kPreviewSidePx, kPreviewSidePx, Qt::KeepAspectRatio,
                                           Qt::SmoothTransformation);
        // The value acts as opacity here: 100 draws the picture solid and 0 draws nothing. For 50,
        // 50 * 255 / 100 is 127, and 127 / 255.0 gives about 0.498.
        QPainter painter(&shown);
        // Integer division, as the movie's opacity is counted.
        painter.setOpacity((transparency_->Whole() * 255 / 100) / 255.0);
        // Centres the picture on its shorter side: 800 x 400 scales to 160 x 80 and is drawn at
        // (0, 40).
        painter.drawImage((kPreviewSidePx - scaled.width()) / 2,
                          (kPreviewSidePx - scaled.height()) / 2, scaled);
    }
    picture_->setIcon(QIcon(shown));
}

QString TImagePage::Heading() const {
    return Text(rollover_ ? "RolloverImageHeading" : "ImageHeading");
}

QString TImagePage::Description() const {
    QString text = WithNumber(Text("ImageText"), frameNumber_);
    if (attached_ && !rollover_)
        text += " " + Text("AttachedObjectNote");
    return text;
}

QString TImagePage::HelpTopic() const {
    return OptionsHelpTopic(kImagePage);
}

void TImagePage::PageShown() {
    transparency_->setFocus();
}

bool TImagePage::ConfirmAccept() {
    // Starting from the loaded fields preserves what the page doesn't offer for this object: both
    // times of a rollover image and the start time of an attached one.
    TImageFields fields = loaded_;
    fields.Transparency = transparency_->Whole();
    if (!rollover_) {
        if (!attached_)
            fields.StartTime = startTime_->Twentieths();
        fields.Timing = timing_->Twentieths();
    }
    fields.Transition = SelectedTransition(transition_);
    fields.TransparentBackground = transparentBack_->isChecked();
    const std::string key = name_.toStdString();
    // The row may have gone since Load. The user is told and true is returned, with Stored() still
    // false from Load; no picture is copied for a row that isn't there.
    if (!ReadObjectRowInfo(*context_.frames, key)) {
        ShowPageMessage(window(), WithValue(Text("ObjectNotFound"), name_));
        return true;
    }
    if (newPicture_) {
        // The copy is named after the object and keeps the picked extension: "cat.png" picked for
        // "Image3" becomes "Image3.png".
        const QString fileName = name_ + "." + QFileInfo(picturePath_).suffix();
        const QString target = context_.projectFolder + fileName;
        // Picking the object's own file again must skip this block, or the removal would delete
        // the very file to be copied.
        if (QFileInfo(picturePath_) != QFileInfo(target)) {
            // QFile::copy refuses to overwrite, so an existing target has to go first.
            QFile::remove(target);
            if (!QFile::copy(picturePath_, target)) {
                ShowPageMessage(window(), WithValue(Text("ImageNotCopied"), target));
                return false;
            }
        }
        // A copy takes over the permissions of its source, so one made from a read-only file would
        // be read-only too; the owner's write permission is added.
        QFile(target).setPermissions(QFile(target).permissions() | QFileDevice::WriteOwner);
        fields.Image = fileName.toStdString();
    }
    stored_ = WriteImage(*context_.frames, key, fields);
    return true;
}

}  // namespace vidlomar
