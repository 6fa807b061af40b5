#pragma once
// Page 6, an image or a rollover image (no times): transparency, appear
// after, transition, transparent background, display time ("Static" stays
// for the rest of the frame) and the picture; clicking the picture picks
// another file, which OK copies into the project folder as the object's
// Name plus the file's extension.

#include "options/dialog_page.h"
#include "options/object_page_fields.h"

class QCheckBox;
class QLabel;
class QToolButton;

namespace vidlomar {

class TImagePage : public TDialogPage {
    Q_OBJECT
  public:
    explicit TImagePage(QWidget* parent = nullptr);

    bool Load(const QString& name, const TObjectPageContext& context);
    // Takes `path` as the new picture (what the picture's click does after
    // the file dialog).
    void ChoosePicture(const QString& path);
    // After OK: the row took the values (the picture is then reloaded).
    bool Stored() const { return stored_; }

    QString Heading() const override;
    QString Description() const override;
    QString HelpTopic() const override;
    bool ConfirmAccept() override;
    void PageShown() override;

  private:
    void PickPicture();
    void UpdatePreview();
    void UpdateBackgroundBox();

    TNumberList* transparency_ = nullptr;
    TNumberList* startTime_ = nullptr;
    TNumberList* timing_ = nullptr;
    QComboBox* transition_ = nullptr;
    QCheckBox* transparentBack_ = nullptr;
    QToolButton* picture_ = nullptr;
    QWidget* startTimeLabel_ = nullptr;
    QWidget* timingLabel_ = nullptr;

    TObjectPageContext context_;
    QString name_;
    QString picturePath_;  // the picture shown: the project's or the one picked
    bool newPicture_ = false;
    bool rollover_ = false;
    bool attached_ = false;
    int frameNumber_ = 0;
    TImageFields loaded_;
    bool stored_ = false;
};

}  // namespace vidlomar
