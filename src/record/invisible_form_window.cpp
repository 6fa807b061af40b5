/*
 * Owns the form and links it with the session: the session's calls go straight through to the
 * form, and the user's clicks and moves come back as signals. Help requests are the exception, as
 * they open the help window without passing through the session.
 */
#include "invisible_form_window.h"

#include "help/help_window.h"
#include "invisible_form.h"
#include "recording_session.h"

namespace vidlomar {

TInvisibleFormWindow::TInvisibleFormWindow(TRecordingSession& session,
                                           std::function<void(bool watching)> mouseWatchHook)
    : form_(std::make_unique<TInvisibleForm>()) {
    // An empty function may be handed over, as the form tests it before each call.
    form_->SetMouseWatchHook(std::move(mouseWatchHook));
    QObject::connect(form_.get(), &TInvisibleForm::StartClicked, &session,
                     &TRecordingSession::StartClicked);
    // The session ends the recording a moment later, not inside the click.
    QObject::connect(form_.get(), &TInvisibleForm::CancelClicked, &session,
                     &TRecordingSession::CancelClicked);
    QObject::connect(form_.get(), &TInvisibleForm::CaptureMoved, &session,
                     &TRecordingSession::CaptureMoved);
    QObject::connect(form_.get(), &TInvisibleForm::HelpRequested, form_.get(),
                     [](const QString& topic) { THelpWindow::ShowTopic(topic); });
}

// Defined here because unique_ptr needs the complete TInvisibleForm to delete it, and the header
// only declares the class.
TInvisibleFormWindow::~TInvisibleFormWindow() = default;

void TInvisibleFormWindow::SetGeometryPx(int left, int top, int width, int height) {
    form_->SetGeometryPx(left, top, width, height);
}

void TInvisibleFormWindow::HideAdjusting() {
    form_->HideAdjusting();
}

void TInvisibleFormWindow::HideFrameLines() {
    form_->HideFrameLines();
}

void TInvisibleFormWindow::OpenCustomSize() {
    form_->OpenCustomSize();
}

bool TInvisibleFormWindow::Adjusting() const {
    return form_->Adjusting();
}

void TInvisibleFormWindow::SetAutoCapture(bool on) {
    form_->SetAutoCapture(on);
}

void TInvisibleFormWindow::Show() {
    form_->show();
}

void TInvisibleFormWindow::Hide() {
    form_->hide();
}

void TInvisibleFormWindow::SetTopmost(bool on) {
    form_->SetTopmost(on);
}

}  // namespace vidlomar
