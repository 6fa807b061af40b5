#pragma once
// The success and failure captions check box of click boxes and text entry
// boxes: its text says what ticking it does (add both captions, or delete
// those there are), and OK with it ticked does it.

#include <QCheckBox>

#include "editing/feedback_captions.h"

namespace vidlomar {

struct TObjectPageContext;

class TFeedbackBox : public QCheckBox {
    Q_OBJECT
  public:
    explicit TFeedbackBox(QWidget* parent = nullptr);

    // Reads which captions the box `name` has; `ticked` is the starting state.
    void Load(TFrames& frames, const QString& name, bool ticked);
    // OK: when ticked, deletes the captions there are or creates both. True
    // when the frame's objects changed.
    bool Apply(const TObjectPageContext& context, const QString& name,
               const TFeedbackTexts& texts) const;

  private:
    TFeedbackCaptions captions_;
};

}  // namespace vidlomar
