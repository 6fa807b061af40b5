/*
 * A check box whose meaning depends on the object: it offers to delete the feedback captions that
 * exist, or to add them when there are none. Load must run before Apply.
 */
#include "options/feedback_box.h"

#include "options/object_page_fields.h"
#include "strings/ui_text.h"

namespace vidlomar {

TFeedbackBox::TFeedbackBox(QWidget* parent) : QCheckBox(parent) {
    setObjectName("feedbackCaptions");
}

void TFeedbackBox::Load(TFrames& frames, const QString& name, bool ticked) {
    captions_ = FeedbackCaptionsOf(frames, name.toStdString());
    const char* key = "FeedbackAddBox";
    if (captions_.Success && captions_.Failure)
        key = "FeedbackDeleteBothBox";
    else if (captions_.Success)
        key = "FeedbackDeleteSuccessBox";
    else if (captions_.Failure)
        key = "FeedbackDeleteFailureBox";
    setText(Text(key));
    setChecked(ticked);
}

bool TFeedbackBox::Apply(const TObjectPageContext& context, const QString& name,
                         const TFeedbackTexts& texts) const {
    if (!isChecked())
        return false;
    const std::string key = name.toStdString();
    // Uses what Load found rather than looking again, so the action matches the label the user
    // ticked. One caption of the two is enough for deletion.
    if (captions_.Any())
        return DeleteFeedbackObjects(*context.frames, key) > 0;
    // Only creating needs the operations; deleting works on the frames alone.
    if (context.operations == nullptr)
        return false;
    return CreateFeedbackCaptions(*context.operations, key, texts, context.captionStyle,
                                  context.captionAlign);
}

}  // namespace vidlomar
