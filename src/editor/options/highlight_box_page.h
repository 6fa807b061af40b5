#pragma once
// Page 5, a highlight box or a rollover area: frame and fill colour, frame
// width, fill transparency, display time, appear after and transition (a
// rollover area has no times). OK writes the row; the confirmed frame width
// and fill colour, and a changed frame colour or transparency, become the
// defaults of new boxes (HighlightDefaults).

#include "options/dialog_page.h"
#include "options/object_page_fields.h"

namespace vidlomar {

class THighlightBoxPage : public TDialogPage {
    Q_OBJECT
  public:
    explicit THighlightBoxPage(QWidget* parent = nullptr);

    // False when there is no row named `name`.
    bool Load(const QString& name, const TObjectPageContext& context);
    // After OK: the defaults for new boxes, and whether to write them.
    const THighlightDefaultsChange& HighlightDefaults() const { return defaults_; }
    // After OK: whether the row was there to take the values.
    bool Stored() const { return stored_; }

    QString Heading() const override;
    QString Description() const override;
    QString HelpTopic() const override;
    bool ConfirmAccept() override;
    void PageShown() override;

  private:
    TColourPanel* frameCol_ = nullptr;
    TColourPanel* fillCol_ = nullptr;
    TNumberList* frameWidth_ = nullptr;
    TNumberList* transparency_ = nullptr;
    TNumberList* timing_ = nullptr;
    TNumberList* startTime_ = nullptr;
    QComboBox* transition_ = nullptr;
    QWidget* timingLabel_ = nullptr;
    QWidget* startTimeLabel_ = nullptr;

    TObjectPageContext context_;
    QString name_;
    bool rollover_ = false;
    bool attached_ = false;
    int frameNumber_ = 0;
    THighlightBoxFields loaded_;
    THighlightDefaultsChange defaults_;
    bool stored_ = false;
};

}  // namespace vidlomar
