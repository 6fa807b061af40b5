/*
 * Keeps one style image name, image_, in step with a style list and five variant buttons. Load
 * fills both from the images folder and a stored image name. From then on a pick in the list, a
 * press of a button or a custom file each set variant_ and image_ first and emit StyleImageChanged
 * last, so a listener can read the new StyleImage() at once. "<Custom>" is taken to be the last
 * entry of the list, and choosing it hides the variant bar.
 */
#include "options/caption_style_bar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QToolButton>

#include "caption/caption_style.h"
#include "editing/caption_properties.h"
#include "errors.h"
#include "image/bmp_file.h"
#include "image/resample.h"
#include "options/name_field.h"
#include "options/object_page_fields.h"
#include "strings/ui_text.h"
#include "text/text_utils.h"

namespace vidlomar {
namespace {

// Maps a place on the bar, from 0 at the left, to a variant's tag. variants_ is indexed by place
// and variantGroup_ by tag, so place 1 is tag 5 and place 4 is tag 2.
constexpr std::array<int, 5> kTags = {1, 5, 3, 4, 2};

// The variant scaled to 20 x 15 with the Hermite filter; its transparent
// colour (the top-left pixel) is left out before the scaling, so that the
// icon's edges blend with nothing.
QIcon VariantIcon(const std::string& path) {
    TBitmap style;
    try {
        style = LoadBmpFile(path);
    } catch (const TFileError&) {
        return {};
    }
    if (style.Empty())
        return {};
    const int bytes = style.BytesPerPixel();
    const uint8_t* key = style.Row(0);
    TBitmap masked(style.Width, style.Height, 32);
    for (int y = 0; y < style.Height; ++y) {
        const uint8_t* in = style.Row(y);
        uint8_t* out = masked.Row(y);
        for (int x = 0; x < style.Width; ++x, in += bytes, out += 4) {
            // Only the three colour bytes are compared; a fourth byte in the source plays no part.
            if (in[0] == key[0] && in[1] == key[1] && in[2] == key[2])
                continue;  // all four bytes stay 0
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = 255;
        }
    }
    const TBitmap small = Resample(masked, 20, 15, TResampleFilter::Hermite);
    // With alpha only 0 or 255 before the scaling, and the colour bytes 0 wherever alpha is 0, the
    // pixels already are premultiplied. The QImage merely borrows the buffer of `small`, so copy()
    // gives the icon pixels that outlive this function.
    const QImage image(small.Pixels.data(), small.Width, small.Height,
                       static_cast<qsizetype>(small.Stride()), QImage::Format_ARGB32_Premultiplied);
    return QIcon(QPixmap::fromImage(image.copy()));
}

}  // namespace

TCaptionStyleBar::TCaptionStyleBar(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    styles_ = new QComboBox(this);
    styles_->setObjectName("styleList");
    auto* label = MakeAccessLabel(Text("CaptionStyleLabel"), styles_, this);

    // The pointers point at sides of the screen: the bar keeps its order.
    variantBar_ = new QWidget(this);
    variantBar_->setObjectName("variantBar");
    variantBar_->setLayoutDirection(Qt::LeftToRight);
    auto* bar = new QHBoxLayout(variantBar_);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(2);
    variantGroup_ = new QButtonGroup(this);
    variantGroup_->setExclusive(true);
    for (size_t place = 0; place < kTags.size(); ++place) {
        auto* button = new QToolButton(variantBar_);
        const int tag = kTags[place];
        button->setObjectName(QString("variant%1").arg(tag));
        button->setCheckable(true);
        button->setAutoRaise(true);
        // A mouse click on a variant leaves the keyboard focus where it was; the Tab key still
        // reaches the button.
        button->setFocusPolicy(Qt::TabFocus);
        button->setIconSize(QSize(20, 15));
        const QString hint =
            WithNumber(WithNumber(Text("CaptionVariantHint"), tag), static_cast<int>(place) + 1);
        button->setToolTip(hint);
        button->setAccessibleName(hint);
        variantGroup_->addButton(button, tag);
        bar->addWidget(button);
        variants_[place] = button;
    }
    applyAll_ = new QCheckBox(Text("CaptionApplyStyleToAll"), this);
    applyAll_->setObjectName("applyStyleToAll");
    applyAll_->setVisible(false);

    row->addWidget(label);
    row->addWidget(styles_);
    row->addWidget(variantBar_);
    row->addWidget(applyAll_);
    row->addStretch(1);

    // Both signals come from the user's actions only. setCurrentIndex and setChecked elsewhere in
    // this class therefore don't run these slots or emit StyleImageChanged.
    connect(styles_, &QComboBox::activated, this, &TCaptionStyleBar::StyleChosen);
    connect(variantGroup_, &QButtonGroup::idClicked, this, &TCaptionStyleBar::PressVariant);
}

void TCaptionStyleBar::Load(const QString& imagesFolder, const std::string& image) {
    imagesFolder_ = imagesFolder;
    image_ = image;
    styles_->clear();
    for (const std::string& name : CaptionStyleNames(imagesFolder.toStdString()))
        styles_->addItem(QString::fromStdString(name));
    const TStyleChoice choice = StyleOfImage(image);
    variant_ = choice.Variant;
    if (choice.Custom()) {
        styles_->setCurrentIndex(styles_->count() - 1);
    } else {
        // The match ignores case. A style that isn't listed gives -1, which becomes entry 0 on
        // screen, while image_ keeps the name that was loaded.
        const int listed =
            styles_->findText(QString::fromStdString(choice.Style), Qt::MatchFixedString);
        styles_->setCurrentIndex(std::max(listed, 0));
    }
    listed_ = styles_->currentIndex();
    applyAll_->setChecked(false);
    applyAll_->setVisible(false);
    RefreshVariants();
}

std::string TCaptionStyleBar::StyleName() const {
    return styles_->currentText().toStdString();
}

bool TCaptionStyleBar::ApplyToAll() const {
    // isHidden() tells whether the box itself was hidden, whereas isVisible() would also be false
    // while the page around it isn't shown. A tick counts only after a style was chosen since the
    // last Load.
    return !applyAll_->isHidden() && applyAll_->isChecked();
}

QToolButton* TCaptionStyleBar::VariantButton(int tag) const {
    return qobject_cast<QToolButton*>(variantGroup_->button(tag));
}

// Shows the buttons whose files exist and marks the one for variant_, or tag 1 when that button is
// hidden. Marking a button changes neither variant_ nor image_, so callers set these first.
void TCaptionStyleBar::RefreshVariants() {
    const bool custom = StyleName() == kCustomStyleName;
    variantBar_->setVisible(!custom);
    if (custom)
        return;
    const std::string style = StyleName();
    for (size_t place = 0; place < kTags.size(); ++place) {
        const std::string name = StyleImageName(style, kTags[place]);
        const std::string path = imagesFolder_.toStdString() + name;
        const bool there = QFileInfo::exists(QString::fromStdString(path));
        variants_[place]->setVisible(there);
        variants_[place]->setIcon(there ? VariantIcon(path) : QIcon());
    }
    QAbstractButton* pressed = variantGroup_->button(variant_);
    if (pressed == nullptr || pressed->isHidden())
        pressed = variantGroup_->button(1);
    if (pressed != nullptr)
        pressed->setChecked(true);
}

void TCaptionStyleBar::StyleChosen(int index) {
    if (index == styles_->count() - 1 && StyleName() == kCustomStyleName) {
        AskCustomStyle();
        return;
    }
    listed_ = index;
    const std::string style = StyleName();
    // The variant number carries over to the new style if that style has a file for it: from
    // variant 3, the new style also starts at 3, otherwise at 1. After a custom picture variant_
    // is 0, which counts as 1.
    const int digit = variant_ == 0 ? 1 : variant_;
    const bool variantThere =
        QFileInfo::exists(imagesFolder_ + QString::fromStdString(StyleImageName(style, digit)));
    variant_ = variantThere ? digit : 1;
    image_ = StyleImageName(style, variant_);
    RefreshVariants();
    applyAll_->setVisible(true);
    emit StyleImageChanged(false);
}

// Asks again after each refused file, until one is accepted or the file dialog is cancelled.
void TCaptionStyleBar::AskCustomStyle() {
    for (;;) {
        const QString path = QFileDialog::getOpenFileName(
            this, Text("CaptionCustomStyleTitle"), imagesFolder_, Text("CaptionCustomStyleFilter"));
        if (path.isEmpty()) {
            // Nothing chosen: the style stays as it was.
            styles_->setCurrentIndex(listed_);
            return;
        }
        if (ChooseCustomStyle(path))
            return;
    }
}

bool TCaptionStyleBar::ChooseCustomStyle(const QString& path) {
    const QFileInfo file(path);
    const QString folder = QDir(imagesFolder_).canonicalPath();
    // Canonical paths resolve links and relative parts before the comparison. A file in a
    // subfolder is refused too, because its own folder must equal the images folder. The check for
    // an empty path stops two unresolvable folders from comparing as equal.
    if (!file.isFile() || folder.isEmpty() || file.canonicalPath() != folder) {
        ShowPageMessage(window(), Text("CaptionCustomStyleOutside"));
        return false;
    }
    styles_->setCurrentIndex(styles_->count() - 1);
    listed_ = styles_->currentIndex();
    // Only the bare file name is kept, without the folder.
    image_ = file.fileName().toStdString();
    variant_ = 0;
    RefreshVariants();
    applyAll_->setVisible(true);
    emit StyleImageChanged(true);
    return true;
}

// `place` counts from 0 and includes hidden buttons: a place whose button is hidden does nothing,
// and the next visible one doesn't take its turn.
void TCaptionStyleBar::PressVariantAt(int place) {
    if (place < 0 || place >= static_cast<int>(variants_.size()) || variantBar_->isHidden() ||
        variants_[place]->isHidden())
        return;
    // Checking the button in code emits no idClicked, hence the direct call of PressVariant.
    variants_[place]->setChecked(true);
    PressVariant(kTags[place]);
}

void TCaptionStyleBar::PressVariant(int tag) {
    variant_ = tag;
    image_ = StyleImageName(StyleName(), tag);
    emit StyleImageChanged(false);
}

}  // namespace vidlomar
