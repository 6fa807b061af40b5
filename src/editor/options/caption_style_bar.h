#pragma once
// The caption page's style row: the style list of the images folder, the
// variant bar (five buttons, tags 1, 5, 3, 4, 2 from left to right, each
// showing its variant at 20 x 15; a variant without a file has no button)
// and the box that gives the style to every caption. "<Custom>" takes any
// bitmap of the images folder.

#include <QWidget>
#include <array>
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QToolButton;

namespace vidlomar {

class TCaptionStyleBar : public QWidget {
    Q_OBJECT
  public:
    explicit TCaptionStyleBar(QWidget* parent = nullptr);

    // Lists the styles of `imagesFolder` (ending in "/") and shows `image`.
    void Load(const QString& imagesFolder, const std::string& image);

    // The style image the caption takes, e.g. "windows3.bmp".
    const std::string& StyleImage() const { return image_; }
    // The list's entry: a style name or "<Custom>".
    std::string StyleName() const;
    bool ApplyToAll() const;

    // A custom style picture; false, after saying why, when it is not a file
    // of the images folder.
    bool ChooseCustomStyle(const QString& path);
    // Ctrl+1 .. Ctrl+5: the visible variant buttons from the left.
    void PressVariantAt(int place);

    QComboBox* StyleList() const { return styles_; }
    QToolButton* VariantButton(int tag) const;

  signals:
    // The user chose another style image (a style, a variant or a custom picture).
    void StyleImageChanged(bool custom);

  private:
    void StyleChosen(int index);
    void AskCustomStyle();
    void RefreshVariants();
    void PressVariant(int tag);

    QString imagesFolder_;
    std::string image_;
    int variant_ = 0;  // 0: custom
    int listed_ = 0;   // the entry before "<Custom>" was picked
    QComboBox* styles_ = nullptr;
    QWidget* variantBar_ = nullptr;
    std::array<QToolButton*, 5> variants_{};  // in screen order
    QButtonGroup* variantGroup_ = nullptr;
    QCheckBox* applyAll_ = nullptr;
};

}  // namespace vidlomar
