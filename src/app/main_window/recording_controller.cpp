/*
 * Turns the main window's recording commands into starts of the session and gives the session,
 * which holds this object as its host, its way back into the program. A command chooses two flags
 * for StartRecording; the host methods then pass work on through side_ to the engine, the frame
 * table, the project commands, the options and the widgets. The host program's project file and
 * movie name wait in two strings until StartNewProject uses them. What a method leaves behind,
 * such as the table's current row after PrepareInsertion, is often its real result.
 */
#include "main_window/recording_controller.h"

#include <QApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QProgressDialog>
#include <QScreen>
#include <QStackedWidget>
#include <algorithm>

#include "commands/project_commands.h"
#include "dialogs/std_message.h"
#include "engine/capture_engine.h"
#include "frames/frame_list_view.h"
#include "frames/frames.h"
#include "main_window/main_window_ui.h"
#include "paths/home_folder.h"
#include "preferences/options.h"
#include "recording_session.h"
#include "recording_sounds.h"
#include "recording_tray.h"
#include "strings/ui_text.h"
#include "x11_recording_parts.h"

namespace vidlomar {

TRecordingController::TRecordingController(TWindowSide side, std::unique_ptr<TRecordingParts> parts,
                                           QObject* parent)
    : QObject(parent), side_(std::move(side)), parts_(std::move(parts)) {
    // Without parts from the caller the X11 ones are built, which dereferences engine and
    // frameFiles, so both must be set in that case.
    if (!parts_)
        parts_ = std::make_unique<TX11RecordingParts>(*side_.engine, *side_.frameFiles);
    tray_ = std::make_unique<TRecordingTray>();
    sounds_ = std::make_unique<TRecordingSounds>();
    // The session comes last because it is handed the parts, tray and sounds, which must exist by
    // then. It is also the last of the four declared in the class, so it is destroyed before them.
    session_ = std::make_unique<TRecordingSession>(*this, *parts_, *tray_, *sounds_);
    connect(session_.get(), &TRecordingSession::Ended, this, &TRecordingController::RecordingEnded);
}

// Defined here, where the session, tray and sounds are complete types; the header only
// forward-declares them, and unique_ptr cannot delete an incomplete type.
TRecordingController::~TRecordingController() = default;

bool TRecordingController::Recording() const {
    return session_->Recording();
}

void TRecordingController::newItemTriggered() {
    // With the project page in front or frames in the open project both flags are true. Otherwise
    // the start is the same as for recording new frames, but with no rebuild requested.
    const bool listShown = side_.ui->pages->currentWidget() == side_.ui->projectPage;
    if (listShown || ProjectHasFrames())
        session_->StartRecording(true, true);
    else
        session_->StartRecording(false, false);
}

void TRecordingController::recordNewFramesItemTriggered() {
    // The rebuild flag is set only when StartRecording returns true, so a start that did not
    // happen leaves it as it was.
    if (session_->StartRecording(false, false))
        CompleteRebuild();
}

void TRecordingController::additionalFramesItemTriggered() {
    session_->StartRecording(true, false);
}

bool TRecordingController::StartNewRecording(const std::string& projectFile,
                                             const std::string& movieName) {
    // Stored before the session starts, since StartNewProject reads both.
    hostProjectFile_ = projectFile;
    hostMovieName_ = movieName;
    return session_->StartRecording(false, false);
}

TRecordingPreferences TRecordingController::Preferences() {
    const TOptions& options = *side_.options;
    return {.AutoCapture = options.AutoCapture,
            .KeystrokeCapture = options.KeystrokeCapture,
            .CameraSounds = options.CameraSounds,
            .MouseSounds = options.MouseSounds,
            .HideCapture = options.HideCapture,
            .ResizeRepos = options.ResizeRepos,
            .xSize = options.xSize,
            .ySize = options.ySize};
}

void TRecordingController::StoreCaptureSize(int widthPx, int heightPx) {
    side_.options->xSize = widthPx;
    side_.options->ySize = heightPx;
    side_.savePreferences();
}

QPoint TRecordingController::RememberedCapturePosition() {
    const TCaptureState& capture = side_.engine->Capture();
    return {capture.CapturePosX(), capture.CapturePosY()};
}

void TRecordingController::RememberCapturePosition(QPoint position) {
    side_.engine->Capture().SetCapturePosition(position.x(), position.y());
}

bool TRecordingController::ProjectHasFrames() {
    // Active is tested first, so a table that is not open is never asked whether it is empty.
    return side_.frames->Active() && !side_.frames->IsEmpty();
}

std::optional<QSize> TRecordingController::FirstFramePictureSize() {
    if (const auto size = side_.engine->FramePictureSize(1))
        return QSize(size->Width, size->Height);
    return std::nullopt;
}

bool TRecordingController::AskToSaveChanges() {
    return side_.commands->AskToSaveChanges();
}

void TRecordingController::CloseProject() {
    // The question was asked before; what is left goes without another.
    side_.commands->MarkSaved();
    side_.commands->Close();
    side_.showProjectPage();
}

std::optional<TRecordingSetup> TRecordingController::AskSetup(bool newMovie) {
    return side_.askSetup(newMovie);
}

void TRecordingController::StartNewProject(int pictureWidthPx) {
    TCaptureEngine& engine = *side_.engine;
    TFrames& frames = *side_.frames;
    engine.ApplyNewRecordingDefaults(pictureWidthPx);
    engine.StartNewProject(hostMovieName_);
    // An empty name keeps the path as the engine left it. Otherwise the name is joined to the
    // folder with nothing in between, so ProjectsFolder has to end in a separator.
    if (!hostProjectFile_.empty())
        engine.ProjectFile().SetPath(engine.Folders().ProjectsFolder() + hostProjectFile_);
    EnsureFolder(engine.Folders().ProjectFolder());
    // The stored frame count, the frame list and the table are reset together, so that none still
    // speaks of the earlier project's frames.
    engine.Settings().Project().Frames = 0;
    engine.FrameListEvents().FrameListReset(0);
    if (frames.Active())
        frames.Empty();
    else
        frames.Open();
    // The operations get the table last, once it has been emptied or opened.
    engine.Operations().SetFramesTable(&frames);
}

void TRecordingController::ApplyNewRecordingDefaults(int pictureWidthPx) {
    side_.engine->ApplyNewRecordingDefaults(pictureWidthPx);
}

void TRecordingController::PrepareInsertion(bool afterCurrentFrame) {
    TFrames& frames = *side_.frames;
    TCaptureState& capture = side_.engine->Capture();
    // Walks the whole table, as ids need not follow row order: ids 3, 7 and 5 give 7, and an empty
    // table gives 0.
    int highestId = 0;
    for (frames.First(); !frames.Eof(); frames.Next())
        highestId = std::max(highestId, frames.Field(TFrameField::FrameID).AsInteger());
    capture.SetLastFrameId(highestId);
    if (!afterCurrentFrame) {
        capture.SetInsertAt(-2);
        frames.Last();
        return;
    }
    // One past the highest id, so it matches no existing frame: with 7 as the highest it is 8.
    capture.SetInsertAt(highestId + 1);
    // Rows count from 0 and frame numbers from 1: row 4 looks for frame 5. With no current row the
    // index is -1, which is raised to 0 and so means frame 1.
    const int selected = std::max(0, side_.ui->frames->currentIndex().row()) + 1;
    for (frames.First(); !frames.Eof(); frames.Next()) {
        // Returning here leaves the table on the matching row, which is how the place is passed
        // on; with no match the last row is used.
        if (frames.Field(TFrameField::FrameNumber).AsInteger() == selected)
            return;
    }
    frames.Last();
}

void TRecordingController::MarkModified() {
    side_.commands->MarkModified();
}

void TRecordingController::MarkSaved() {
    side_.commands->MarkSaved();
}

void TRecordingController::CompleteRebuild() {
    side_.engine->UserFlags().SetCompleteRebuild(true);
}

void TRecordingController::HideMainWindow() {
    side_.window->hide();
}

void TRecordingController::ShowMainWindow() {
    side_.window->show();
}

void TRecordingController::BringToFront() {
    side_.window->raise();
    side_.window->activateWindow();
}

void TRecordingController::ShowFrameList() {
    side_.ui->pscreens->setCurrentWidget(side_.ui->frames);
    side_.ui->pages->setCurrentWidget(side_.ui->projectPage);
}

void TRecordingController::ShowProgress(const QString& heading, const QString& caption) {
    // Made on first use and kept: CloseProgress only hides it, and the main window deletes it as
    // its parent.
    if (progress_ == nullptr) {
        progress_ = new QProgressDialog(side_.window);
        progress_->setObjectName("recordingProgress");
        progress_->setCancelButton(nullptr);
        // An empty range makes the bar show activity without a percentage, and the zero duration
        // below removes Qt's usual wait before the dialog appears.
        progress_->setRange(0, 0);
        progress_->setMinimumDuration(0);
    }
    progress_->setWindowTitle(caption);
    progress_->setLabelText(heading);
    progress_->show();
}

void TRecordingController::CloseProgress() {
    if (progress_ != nullptr)
        progress_->hide();
}

void TRecordingController::ShowMessage(const QString& text) {
    TstdMessage::Show(side_.window, Text("ProductName"), {}, text, {Text("ButtonOk")});
}

bool TRecordingController::AskYesNo(const QString& text) {
    // Show answers with the button's place in the list, so 0 is Yes and every other result counts
    // as No.
    return TstdMessage::Show(side_.window, Text("ProductName"), {}, text,
                             {Text("ButtonYes"), Text("ButtonNo")}) == 0;
}

void TRecordingController::RecordingFinished(bool hasFrames) {
    if (hasFrames) {
        // The size of frame 1 bounds the mouse positions; if the engine has no size for it they
        // stay unchanged. The caption is refreshed either way.
        if (const auto size = side_.engine->FramePictureSize(1))
            side_.engine->Operations().ClampMousePositions(size->Width, size->Height);
    }
    side_.refreshCaption();
}

}  // namespace vidlomar
