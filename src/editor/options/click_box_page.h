#pragma once
// Page 11, a click box: the action on a click inside it with its target,
// stop audio, pause until clicked, and tracking of the user's response with
// the attempts and the action after the last one; the success and failure
// captions box. OK is enabled only while every shown target is complete.

#include <memory>

#include "options/dialog_page.h"
#include "options/object_page_fields.h"

class QCheckBox;
class QLabel;

namespace vidlomar {

class TActionEditor;
class TFeedbackBox;
class TResponseRows;

class TClickBoxPage : public TDialogPage {
    Q_OBJECT
  public:
    explicit TClickBoxPage(QWidget* parent = nullptr);
    ~TClickBoxPage() override;

    bool Load(const QString& name, const TObjectPageContext& context);
    // After OK: the row took the values; the frame's objects changed (captions).
    bool Stored() const { return stored_; }
    bool ObjectsChanged() const { return objectsChanged_; }

    QString Heading() const override;
    QString Description() const override;
    QString HelpTopic() const override;
    bool Acceptable() const override;
    bool ConfirmAccept() override;
    void PageShown() override;

  private:
    void UpdateTracking();

    TActionEditor* onClick_ = nullptr;
    TActionEditor* afterLast_ = nullptr;
    QCheckBox* stopAudio_ = nullptr;
    QCheckBox* pauseUntilClick_ = nullptr;
    QCheckBox* trackResponse_ = nullptr;
    QComboBox* attempts_ = nullptr;
    std::unique_ptr<TResponseRows> response_;
    TFeedbackBox* feedback_ = nullptr;

    TObjectPageContext context_;
    QString name_;
    int frameNumber_ = 0;
    bool stored_ = false;
    bool objectsChanged_ = false;
};

// The attempts list: "unlimited", then 1 to 5.
QComboBox* MakeAttemptsList(QWidget* parent);

}  // namespace vidlomar
