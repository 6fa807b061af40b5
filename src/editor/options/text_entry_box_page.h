#pragma once
// Page 25, a text entry box: the correct entry, password, show the box's
// frame, case sensitive, tracking with attempts, the font button (family,
// size 6 to 20 and colour), the action on success and the one after the last
// attempt, and the success and failure captions box (ticked for a new box).

#include <memory>

#include "options/dialog_page.h"
#include "options/object_page_fields.h"

class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QActionGroup;

namespace vidlomar {

class TActionEditor;
class TFeedbackBox;
class TResponseRows;

class TTextEntryBoxPage : public TDialogPage {
    Q_OBJECT
  public:
    explicit TTextEntryBoxPage(QWidget* parent = nullptr);
    ~TTextEntryBoxPage() override;

    bool Load(const QString& name, const TObjectPageContext& context);
    bool Stored() const { return stored_; }
    bool ObjectsChanged() const { return objectsChanged_; }
    // After OK: the box must be drawn again (its entry or font changed, or
    // it had no entry).
    bool NeedsRedraw() const { return needsRedraw_; }
    // The font menu's colour item, once a colour is chosen.
    void SetFontColour(int32_t colour);

    QString Heading() const override;
    QString Description() const override;
    QString HelpTopic() const override;
    bool Acceptable() const override;
    bool ConfirmAccept() override;
    void PageShown() override;

  private:
    void UpdateTracking();
    void ChooseColour();

    QLineEdit* correctEntry_ = nullptr;
    QCheckBox* password_ = nullptr;
    QCheckBox* showFrame_ = nullptr;
    QCheckBox* caseSensitive_ = nullptr;
    QCheckBox* trackResponse_ = nullptr;
    QComboBox* attempts_ = nullptr;
    std::unique_ptr<TResponseRows> response_;
    QPushButton* fontBtn_ = nullptr;
    QActionGroup* families_ = nullptr;
    QActionGroup* sizes_ = nullptr;
    TActionEditor* onSuccess_ = nullptr;
    TActionEditor* afterLast_ = nullptr;
    TFeedbackBox* feedback_ = nullptr;

    TObjectPageContext context_;
    QString name_;
    int frameNumber_ = 0;
    int32_t fontColour_ = 0;
    bool fontUsed_ = false;
    TTextEntryBoxFields loaded_;
    bool stored_ = false;
    bool objectsChanged_ = false;
    bool needsRedraw_ = false;
};

}  // namespace vidlomar
