/*
 * Puts the program together: the constructor makes the engine, the hooks and one controller per
 * area of work, and joins them through callbacks and references. A command goes from a menu action
 * to its controller and on to the engine or the frames table; what changed comes back as
 * MarkModified calls, refreshes of the list and canvas, and commands turned on or off. The
 * controllers share the engine, frames_, options_ and the edit history, which BeginEdit opens for
 * them. Opening and closing a project passes through EnableProjectCommands. The order of
 * construction matters, since later controllers take earlier ones by reference.
 */
#include "main_window/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <utility>

#include "caption/qt_caption_renderer.h"
#include "commands/project_commands.h"
#include "commands/project_ui.h"
#include "dialogs/std_message.h"
#include "editing/caption_defaults.h"
#include "engine/capture_engine.h"
#include "engine/frame_list_events.h"
#include "errors.h"
#include "framefiles/frame_files.h"
#include "frames/frame_list_view.h"
#include "help/help_window.h"
#include "hooks/ui_hooks.h"
#include "main_window/bandwidth_controller.h"
#include "main_window/canvas_controller.h"
#include "main_window/caption_texts_controller.h"
#include "main_window/command_host.h"
#include "main_window/edit_history.h"
#include "main_window/export_controller.h"
#include "main_window/frame_audio_controller.h"
#include "main_window/frame_list_controller.h"
#include "main_window/frame_timing_controller.h"
#include "main_window/movie_build_controller.h"
#include "main_window/movie_import_controller.h"
#include "main_window/multi_export_controller.h"
#include "main_window/object_commands_controller.h"
#include "main_window/options_controller.h"
#include "main_window/preview_controller.h"
#include "main_window/project_list_controller.h"
#include "main_window/recent_projects_menu.h"
#include "main_window/recording_controller.h"
#include "main_window/startup_controller.h"
#include "main_window/toolbar_layout_controller.h"
#include "main_window/window_sides.h"
#include "options/object_page_fields.h"
#include "paths/home_folder.h"
#include "preferences/locale_date_codec.h"
#include "strings/ui_text.h"

namespace vidlomar {
namespace {

constexpr qint64 kJulianDayOfEpoch = 2415019;  // 30 December 1899

}  // namespace

// Two kinds of dependency set the order here. What is passed as a reference or a plain pointer
// must already exist, while a lambda reads the member when it is called and may name a controller
// made further down. Such a lambda must not run before that member is set, unless it tests for
// null. When moving a block, check both what it takes and which earlier lambdas reach it.
TMainWindow::TMainWindow(TCommandLine& commandLine, QWidget* parent)
    : QMainWindow(parent),
      commandLine_(commandLine),
      registry_(TUserRegistry::DefaultPath()),
      secrets_(TSodiumSecretProtector::DefaultKeyPath()),
      dates_(LocaleDateCodec()) {
    ui_.Build(this);
    productName_ = Text("ProductName");
    // Made and enabled here, but it sees no events until it is installed on the application near
    // the end of this constructor.
    keyHook_ = new TKeyMessageHook(this);
    keyHook_->SetEnabled(true);
    registry_.SetWriteFailureHandler([this](const std::string& message) {
        TstdMessage::ShowError(
            this, Text("PreferencesNotSaved") + "\n" + QString::fromStdString(message));
    });

    engine_ = std::make_unique<TCaptureEngine>();
    // Operations works on this table, so it is attached before a controller is given the engine.
    engine_->Operations().SetFramesTable(&frames_);

    hintHook_ = new THintHook(this);
    qApp->installEventFilter(hintHook_);
    // The hook is made before the build controller, which is why Building tests builds_ before it
    // asks for the state.
    exceptionHook_ = std::make_unique<TExceptionHook>(TExceptionHook::Hooks{
        .Building = [this] { return builds_ != nullptr && builds_->State().buildInProgress; },
        .FramesTableOpen = [] { return false; },
        .CancelFramesRange = [] {},
        .EnableMainWindow = [this] { setEnabled(true); },
        .CompleteRebuild = [this] { return registry_.CompleteRebuild(); },
        .SetCompleteRebuild = [this] { registry_.SetCompleteRebuild(true); },
        .RestartPreview = [] {},
        .ShowError =
            [this](const std::string& text) {
                TstdMessage::ShowError(this, QString::fromStdString(text));
            },
    });

    setWindowTitle(productName_ + " - " + "Qomva Corporation");

    // Needs engine_, which receives the movie defaults, and has to come before the controllers
    // below, which are handed options_ or values from it. It also comes before ConnectCommands, so
    // setting the ticks does not write the preferences back.
    LoadPreferences();
    toolbars_ = new TToolbarLayoutController(
        *this, ui_, options_, [this] { SavePreferences(); }, this);

    ui_.pages->setCurrentWidget(ui_.projectPage);
    // The project commands are enabled by their controllers once they exist.
    for (QAction* command : {ui_.newItem, ui_.openItem, ui_.saveItem, ui_.saveAsItem, ui_.closeItem,
                             ui_.exportItem, ui_.backupItem, ui_.restoreItem}) {
        // ConnectCommands turns newItem on again and ConnectProjectList the open, backup and
        // restore items; Save As and export wait for EnableProjectCommands with a project open.
        command->setEnabled(false);
    }

    engine_->SetUserRegistry(&registry_);
    projectList_ = new TProjectListController(
        {.window = this,
         .projects = ui_.projects,
         .panelTitle = ui_.panelTitle,
         .panelText = ui_.panelText,
         .exportMultipleLink = ui_.exportMultipleLink,
         .progress = ui_.progressBar},
        *engine_, options_, [this] { SavePreferences(); }, this);
    optionsCommands_ =
        new TOptionsController(this, *engine_, options_,
                               {.projectModified = [this] { commands_->MarkModified(); },
                                .refreshCaption = [this] { projectUi_->RefreshCaption(); },
                                .savePreferences = [this] { SavePreferences(); },
                                .setEditorKeys = [this](bool on) { keyHook_->SetEnabled(on); },
                                .captionConfirmed =
                                    [this](int alignment, const QString& newCaptionStyle) {
                                        // Kept for the next caption: ObjectProperties and the
                                        // object commands read LastAlignment back. An empty style
                                        // name means there is no new style, and the current one
                                        // stays.
                                        registry_.WriteInteger("LastAlignment", alignment);
                                        if (!newCaptionStyle.isEmpty())
                                            objects_->SetCurrentCaptionStyle(newCaptionStyle);
                                    }},
                               this);
    // The callback leads to EnableProjectCommands, which uses canvas_, objects_, timing_ and
    // frameAudio_ untested, so no project may be shown open or closed before those four are made.
    projectUi_ = std::make_unique<TWindowProjectUi>(
        *this, ui_, productName_, *projectList_, *engine_, options_.RecentProjects,
        *optionsCommands_, [this](bool open) { EnableProjectCommands(open); });
    engine_->ProjectFile().SetMessageSink(projectUi_.get());
    frameFiles_ = std::make_unique<TFrameFiles>(*engine_);
    frameFiles_->SetMessageSink(projectUi_.get());
    // The build controller takes this by reference, so it is made first; the same goes for
    // frameFiles_ above.
    buildWindow_ = std::make_unique<TWindowBuildSide>(*this);
    builds_ =
        new TMovieBuildController(*buildWindow_, *engine_, frames_, options_, *frameFiles_, this);
    exports_ = new TExportController(
        this, *builds_, *engine_, options_,
        {.chooseExport = [this] { return optionsCommands_->ChooseExport(); },
         .askFileOptions =
             [this](bool projector) { return optionsCommands_->AskFileOptions(projector); },
         .askScormOptions = [this] { return optionsCommands_->AskScormOptions(); },
         .savePreferences = [this] { SavePreferences(); },
         .openUrl = {},
         .showMessage = {},
         .showHtmlCode = [this](
                             const QString& title,
                             const QString& text) { optionsCommands_->ShowHtmlCode(title, text); },
         .showPanel = [this](const QString& heading) { ShowPanel(heading); },
         .makeProgress = {},
         .askFtpSettings = [this] { return optionsCommands_->AskFtpSettings(); },
         .confirm = {},
         .showInformation = {},
         .panelHeading = [this] { return ui_.panelTitle->text(); }},
        this);
    commands_ = std::make_unique<TProjectCommands>(*engine_, frames_, *projectUi_);
    history_ = new TEditHistory(
        frames_, *engine_, [this] { commands_->MarkModified(); }, HomeFolder(), this);
    history_->SetErrorHandler(
        [this](const QString& message) { TstdMessage::ShowError(this, message); });
    history_->AttachActions(ui_.undoItem, ui_.redoItem);
    projectUi_->SetHistory(history_);
    // Made before the frame list, so frameCount answers 0 until there is one. The markModified
    // callback has no such test and must wait for the list.
    canvas_ = new TCanvasController(
        {.window = this,
         .pages = ui_.pages,
         .editorPage = ui_.editorPage,
         .viewMenu = ui_.viewMenu,
         .showMouseItem = ui_.showMouseItem,
         .productName = productName_,
         .frameCount = [this] { return frameList_ ? frameList_->FrameCount() : 0; },
         // Through the list: a changed frame's thumbnail is stale.
         .markModified = [this] { frameList_->MarkModified(); },
         .beginEdit =
             [this](const QString& label, int frameId, const QString& mergeKey) {
                 return BeginEdit(label, {frameId}, 0, mergeKey);
             }},
        *engine_, frames_, *frameFiles_, builds_->CaptionRenderer(), this);
    frameAudio_ = new TFrameAudioController(
        {.window = this,
         .movieMenu = ui_.movieMenu,
         .frameNumber =
             [this] {
                 // The frame on the canvas comes before the selection in the list, so the command
                 // acts on what the user is looking at.
                 if (const int open = canvas_->OpenFrameNumber(); open > 0)
                     return open;
                 return frameList_->SelectedFrameNumber();
             },
         .frameCount = [this] { return frameList_->FrameCount(); },
         .showFrame =
             [this](int frameNumber) {
                 // The selection always moves, but the canvas follows only if it already shows a
                 // frame. Stepping through the frames from the project page therefore does not
                 // open the editor.
                 frameList_->SelectFrame(frameNumber);
                 if (canvas_->OpenFrameNumber() > 0)
                     canvas_->OpenFrame(frameNumber);
             },
         .markModified = [this] { commands_->MarkModified(); },
         .setEditorKeys = [this](bool on) { keyHook_->SetEnabled(on); }},
        *engine_, frames_, this);
    ui_.tbar->addAction(frameAudio_->FrameAudioAction());
    // Works through the selected projects with the window's own open and close. OpenProject shows
    // an error itself and returns false, so the batch gets a plain answer and no exception derived
    // from std::exception.
    multiExport_ = new TMultiExportController(
        this, *exports_, *builds_, *engine_, options_,
        {.selectedProjects = [this] { return projectList_->SelectedProjectFiles(); },
         .openProject = [this](const QString& file) { return OpenProject(file); },
         .closeProject = [this] { return commands_->Close(); },
         .askFolder =
             [this](const std::string& folder) {
                 return optionsCommands_->AskMultiExportFolder(folder);
             },
         .showHtmlCode = [this](
                             const QString& title,
                             const QString& text) { optionsCommands_->ShowHtmlCode(title, text); },
         .showMessage = {}},
        this);
    // objectCopied tests objects_, because the object commands are made after this list and take
    // their insert menu from it. Until then the answer is that nothing has been copied.
    frameList_ = new TFrameListController(
        {.window = this,
         .ui = &ui_,
         .engine = engine_.get(),
         .frames = &frames_,
         .frameFiles = frameFiles_.get(),
         .commands = commands_.get(),
         .options = optionsCommands_,
         .showPanel = [this](const QString& heading,
                             const QString& text) { ShowPanel(heading, text); },
         .refreshCaption = [this] { projectUi_->RefreshCaption(); },
         .beginEdit =
             [this](const QString& label, std::vector<int32_t> touchedFrameIds,
                    int32_t keptPictureId) {
                 return BeginEdit(label, std::move(touchedFrameIds), keptPictureId);
             },
         .objectCopied = [this] { return objects_ && objects_->HasCopiedObject(); },
         .pasteObject =
             [this] {
                 objects_->Paste2Click();
                 frameList_->UpdateFrameCommands();
             }},
        this);
    // After an undo or redo the list and the open frame show the table anew.
    connect(history_, &TEditHistory::Restored, this, [this] {
        // Refreshed first, so that the count asked for below is that of the restored table.
        frameList_->RefreshFrames();
        const int open = canvas_->OpenFrameNumber();
        if (open == 0)
            return;
        // A step that took the open frame away leaves the last one open.
        const int count = frameList_->FrameCount();
        // With frame 3 open and 5 frames left, frame 3 is loaded again. With frame 7 open and 5
        // left, frame 5 is selected and opened, provided the editor is the page in front;
        // otherwise the canvas is closed. With no frames left the project page is shown as well.
        if (open <= count) {
            canvas_->ReloadFrame();
        } else if (count > 0 && ui_.pages->currentWidget() == ui_.editorPage) {
            frameList_->SelectFrame(count);
            canvas_->OpenFrame(count);
            frameList_->SetOpenFrame(canvas_->OpenFrameNumber());
        } else {
            canvas_->CloseFrame();
            frameList_->SetOpenFrame(0);
            if (count == 0)
                ShowProjectPage();
        }
    });
    projectUi_->SetThumbnailRebuild(
        [this](int frameCount) { return frameList_->RebuildThumbnails(frameCount); });
    // The list and the canvas meet here: the list asks a frame open, the
    // canvas asks to step.
    connect(frameList_, &TFrameListController::OpenFrameRequested, this, [this](int frameNumber) {
        canvas_->OpenFrame(frameNumber);
        // The list is told the number the canvas reports, not the one asked for, so the two agree
        // whatever came of the opening.
        frameList_->SetOpenFrame(canvas_->OpenFrameNumber());
    });
    // Leaving a frame: its rows take the boxes' places and its thumbnail
    // what the canvas shows.
    connect(frameList_, &TFrameListController::SaveObjectGeometryRequested, this, [this] {
        // Has to happen while the canvas still holds the frame being left; the boxes' places are
        // read from it.
        canvas_->SaveObjectGeometry();
        // Drawing the whole frame is the dearest part of a step: only for a
        // thumbnail that needs it.
        if (frameList_->ThumbnailStale())
            frameList_->RefreshThumbnail(canvas_->RenderedFrame(false));
    });
    connect(canvas_, &TCanvasController::StepRequested, frameList_, &TFrameListController::Step);
    // Comes after the canvas, taken by reference, and after the list, whose insert menu is passed
    // by value. Its edits keep no frame picture at the start; keepFramePicture and touchFrame add
    // to the history while an edit is under way.
    objects_ = new TObjectCommandsController(
        {.window = this,
         .insertMenu = frameList_->Actions().insertMenu,
         .toolbar = ui_.tbar,
         .pages = ui_.pages,
         .editorPage = ui_.editorPage,
         .markModified = [this] { commands_->MarkModified(); },
         .setCompleteRebuild = [this] { registry_.SetCompleteRebuild(true); },
         .highlightDefaults = [this] { return HighlightDefaults(); },
         .lastAlignment = [this] { return registry_.ReadInteger("LastAlignment", 0); },
         .showProperties = [this](const QString& name,
                                  bool newObject) { return ObjectProperties(name, newObject); },
         .confirmMerge =
             [this] {
                 return optionsCommands_->AskQuestion(
                     Text("MergeImageTitle"), Text("MergeImageSubtitle"), Text("MergeImageText"));
             },
         .choosePicture = {},
         .showMessage = {},
         .beginEdit = [this](const QString& label,
                             int frameId) { return BeginEdit(label, {frameId}, 0); },
         .keepFramePicture = [this](int frameId) { history_->KeepFramePicture(frameId); },
         .touchFrame = [this](int frameId) { history_->Touch(frameId); }},
        *engine_, frames_, *frameFiles_, *canvas_, this);
    // The constructor of this controller already updates its commands, but as for a closed
    // project, so the frame callbacks given here are not called until a project is shown.
    timing_ = new TFrameTimingController(
        {.window = this,
         .before = ui_.helpMenu,
         .movieMenu = ui_.movieMenu,
         .toolbar = ui_.tbar,
         .showMouseItem = ui_.showMouseItem,
         .mouseEffectItems = {ui_.mouseClickItem, ui_.keyClickItem, ui_.visualClickItem,
                              ui_.doubleSizeItem},
         .pages = optionsCommands_,
         // The open frame; else the one selected in the list.
         .selectedFrame =
             [this] {
                 const int open = canvas_->OpenFrameNumber();
                 return open != 0 ? open : frameList_->SelectedFrameNumber();
             },
         .openFrame = [this] { return canvas_->OpenFrameNumber(); },
         .reloadFrame = [this] { canvas_->ReloadFrame(); },
         .markModified = [this] { commands_->MarkModified(); },
         .refreshCaption =
             [this] {
                 // The frame editor's caption names the frame.
                 if (canvas_->OpenFrameNumber() != 0)
                     canvas_->ReloadFrame();
                 else
                     projectUi_->RefreshCaption();
             },
         .savePreferences = [this] { SavePreferences(); },
         .beginEdit = [this](const QString& label,
                             int frameId) { return BeginEdit(label, {frameId}, 0); }},
        *engine_, frames_, *frameFiles_, options_, this);
    connect(canvas_, &TCanvasController::FrameLoaded, timing_,
            &TFrameTimingController::UpdateFrameCommands);
    // The pointer shape menu is also the end pointer's pop-up, with a key.
    canvas_->SetPointerMenu(timing_->Actions().pointerShapeMenu);
    // Puts the canvas's own action for the pointer menu just above the click submenu.
    timing_->Actions().menu->insertAction(timing_->Actions().clickMenu->menuAction(),
                                          canvas_->PointerMenuAction());
    // This binds to the selection model the view has now. A view given another model gets another
    // selection model, and neither this connection nor the next one would follow it.
    connect(ui_.frames->selectionModel(), &QItemSelectionModel::selectionChanged, timing_,
            &TFrameTimingController::UpdateFrameCommands);
    // The frame selected may be opened next; looked up once the edit that
    // changed the selection, if any, is over.
    connect(ui_.frames->selectionModel(), &QItemSelectionModel::selectionChanged, canvas_, [this] {
        // The canvas is the context object, so a call still waiting is dropped if the canvas goes
        // away first.
        QTimer::singleShot(0, canvas_, [this] {
            // Any state but Browse means the table is in the middle of something, and the reading
            // ahead is skipped this time. The list may also be gone by now, hence the null test.
            if (frameList_ && frames_.State() == TTableState::Browse)
                canvas_->ReadAhead(frameList_->SelectedFrameNumber());
        });
    });
    connect(frameList_, &TFrameListController::FramesChanged, timing_,
            &TFrameTimingController::UpdateFrameCommands);
    const TFrameListActions& frameCommands = frameList_->Actions();
    // The movie-wide palette tick is the build's, not the project's.
    connect(frameCommands.use1ColorPalette1, &QAction::toggled, this,
            [this](bool on) { builds_->MenuOptions().reuseFirstPalette = on; });
    // The canvas pop-up also holds the commands on the open frame itself.
    objects_->ObjectsMenu()->addSeparator();
    // The same action objects as in the list's menus, so their enabled states need no second
    // update.
    objects_->ObjectsMenu()->addActions({frameCommands.frameDelete,
                                         frameCommands.copyFrameToClipboard,
                                         frameCommands.replaceFrameWithClipboard});

    movieImport_ = new TMovieImportController(
        {.window = this,
         .fileMenu = ui_.fileMenu,
         .before = ui_.exportItem,
         .engine = engine_.get(),
         .defaultWidthPx = options_.xSize,
         .defaultHeightPx = options_.ySize,
         .showStartPage =
             [this] {
                 if (canvas_->OpenFrameNumber() > 0) {
                     // Raised from here to reuse the steps for leaving a frame: the boxes' places
                     // are stored and a stale thumbnail is redrawn. It must come before
                     // CloseFrame, after which the canvas no longer has the frame.
                     emit frameList_->SaveObjectGeometryRequested();
                     canvas_->CloseFrame();
                     frameList_->SetOpenFrame(0);
                 }
                 ui_.pages->setCurrentWidget(ui_.projectPage);
             },
         .showPanel = [this](const QString& heading,
                             const QString& text) { ShowPanel(heading, text); },
         .beginEdit = [this](const QString& label,
                             std::vector<int32_t> touched) { return BeginEdit(label, touched, 0); },
         .keepFrameFiles = [this](int32_t frameId) { history_->KeepFramePicture(frameId); },
         .framesChanged =
             [this](int firstNewFrame) {
                 commands_->MarkModified();
                 // The list must hold the new rows before one of them can be selected. A first
                 // frame of 0 or less leaves the selection as the refresh left it.
                 frameList_->RefreshFrames();
                 if (firstNewFrame > 0)
                     frameList_->SelectFrame(firstNewFrame);
             },
         .setEditorKeys = [this](bool on) { keyHook_->SetEnabled(on); }},
        this);

    // Hangs its items in the import menu, so the movie import has to be made first.
    captionTexts_ = new TCaptionTextsController(
        {.window = this,
         .importMenu = movieImport_->ImportMenu(),
         .fileMenu = ui_.fileMenu,
         .after = ui_.exportItem,
         .movieMenu = ui_.movieMenu,
         .renderer = &builds_->CaptionRenderer(),
         .showPanel = [this](const QString& heading,
                             const QString& text) { ShowPanel(heading, text); },
         .panelHeading = [this] { return ui_.panelTitle->text(); },
         .markModified =
             [this] {
                 // Goes through the list and not straight to commands_, because a changed caption
                 // makes the thumbnail stale too. The rebuild flag is set as well.
                 frameList_->MarkModified();
                 registry_.SetCompleteRebuild(true);
             },
         .reloadFrame =
             [this] {
                 if (canvas_->OpenFrameNumber() != 0)
                     canvas_->ReloadFrame();
             },
         .beginEdit = [this](
                          const QString& label,
                          std::vector<int32_t> frameIds) { return BeginEdit(label, frameIds, 0); },
         .touchFrame = [this](int32_t frameId) { history_->Touch(frameId); }},
        *engine_, frames_, this);
    // The preview and the bandwidth controller below take pointers to other controllers as plain
    // values. A pointer still unset at this point would stay so in their copies, so both come
    // after the builds, the exports, the list and the canvas.
    preview_ =
        new TPreviewController({.window = this,
                                .ui = &ui_,
                                .builds = builds_,
                                .exports = exports_,
                                .frameList = frameList_,
                                .canvas = canvas_,
                                .productName = productName_,
                                .showMessage = {},
                                .setEditorKeys = [this](bool on) { keyHook_->SetEnabled(on); }},
                               this);
    bandwidth_ = new TBandwidthController({.window = this,
                                           .movieMenu = ui_.movieMenu,
                                           .before = ui_.htmlCodeItem,
                                           .builds = builds_,
                                           .exports = exports_,
                                           .pages = optionsCommands_},
                                          this);

    // ApplyPreferences has only set the tick, and the handler that passes it to the list is not
    // connected yet, so the view is told here.
    projectList_->SetDetailView(options_.DetailView);
    projectList_->FillProjectList();
    // No control follows the table: everything reads and writes it by name.
    frames_.DisableControls();

    recording_ = new TRecordingController(
        {.window = this,
         .ui = &ui_,
         .engine = engine_.get(),
         .frames = &frames_,
         .frameFiles = frameFiles_.get(),
         .commands = commands_.get(),
         .options = &options_,
         .savePreferences = [this] { SavePreferences(); },
         .refreshCaption =
             [this] {
                 setWindowTitle(
                     productName_ + " - " +
                     QString::fromStdString(engine_->ProjectFile().ProjectDisplayName()));
             },
         .showProjectPage = [this] { ShowProjectPage(); },
         .askSetup =
             [this](bool newMovie) { return optionsCommands_->AskRecordingSetup(newMovie); }},
        nullptr, this);
    // A recording changes the table outside the history.
    connect(recording_, &TRecordingController::RecordingEnded, history_, &TEditHistory::Clear);
    // Holds references to six parts made above, and the host below wraps it in turn. The command
    // line reaches the window through that host, both at start and when the window closes.
    commandWindow_ = std::make_unique<TWindowCommandSide>(
        *this, *projectList_, *commands_, *builds_, *exports_, *recording_, *engine_);
    commandHost_ = std::make_unique<TMainWindowCommandHost>(*commandWindow_);
    startup_ =
        new TStartupController(options_, registry_,
                               {.savePreferences = [this] { SavePreferences(); },
                                .runCommandLine = [this] { commandLine_.Run(*commandHost_); },
                                .today =
                                    [] {
                                        // The result counts days from the epoch above: 1 January
                                        // 2000 is Julian day 2451545 and gives 36526.
                                        return static_cast<TDateTime>(
                                            QDate::currentDate().toJulianDay() - kJulianDayOfEpoch);
                                    }},
                               this);
    startup_->Arm(!commandLine_.StartsHidden());
    recentMenu_ = new TRecentProjectsMenu(
        ui_.fileMenu, ui_.backupItem,
        [this](const QString& caption) {
            // A recent project that is no longer in the list selects nothing, and the panel keeps
            // its text.
            if (projectList_->SelectByPrefix(caption))
                ShowPanel(Text("WelcomeHeading").trimmed(), caption);
        },
        this);
    // Asks the project list which names it still has, so it has to run after FillProjectList.
    recentMenu_->Build(options_.RecentProjects,
                       [this](const QString& name) { return projectList_->Contains(name); });
    // Qt calls the filter installed last first, so this one sees an event before hintHook_ does.
    qApp->installEventFilter(keyHook_);
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    // The connections take the controllers' pointers as they are now, so both calls stay at the
    // end, when the controllers exist.
    ConnectCommands();
    ConnectProjectList();
}

// Connects the project list both ways: menu actions lead to its slots, and its signals lead to the
// parts that open, record, import and save. The rename, delete, clean-up and recover items are
// connected but not enabled here.
void TMainWindow::ConnectProjectList() {
    for (QAction* command : {ui_.openItem, ui_.backupItem, ui_.restoreItem})
        command->setEnabled(true);
    TProjectListController* list = projectList_;
    using Handler = void (TProjectListController::*)();
    // To add a command of the project list, add a pair here; the slot must take no arguments to
    // fit Handler.
    const std::pair<QAction*, Handler> handlers[] = {
        {ui_.openItem, &TProjectListController::openItemTriggered},
        {ui_.renameProjectItem, &TProjectListController::renameProjectItemTriggered},
        {ui_.deleteProjectItem, &TProjectListController::deleteProjectItemTriggered},
        {ui_.backupItem, &TProjectListController::backupItemTriggered},
        {ui_.restoreItem, &TProjectListController::restoreItemTriggered},
        {ui_.cleanUpItem, &TProjectListController::cleanUpItemTriggered},
        {ui_.recoverItem, &TProjectListController::recoverItemTriggered},
    };
    for (const auto& [action, handler] : handlers)
        connect(action, &QAction::triggered, list, handler);
    // The result can be ignored, because OpenProject has already shown the error by the time it
    // returns.
    connect(list, &TProjectListController::OpenProjectRequested, this,
            [this](const QString& file) { OpenProject(file); });
    connect(list, &TProjectListController::ProjectDeleted, this, [this](const QString& caption) {
        // The deleted project may still be on show, so the page is changed before its name leaves
        // the recent menu.
        ShowProjectPage();
        recentMenu_->Remove(caption);
    });
    connect(list, &TProjectListController::NewMovieRequested, recording_,
            &TRecordingController::newItemTriggered);
    // The import reports a missing converter tool itself, naming the one the
    // chosen document needs.
    connect(list, &TProjectListController::ImportRequested, list,
            &TProjectListController::ImportDocument);
    connect(list, &TProjectListController::SaveRequested, this, [this] { commands_->Save(); });
}

// Returns false both when the opening did not take place and when it threw; in the second case the
// message has been shown. EndBusy is called on both ways out, and before the message box, so that
// the window is not left busy behind it.
bool TMainWindow::OpenProject(const QString& projectFile) {
    try {
        const bool opened = commands_->Open(projectFile.toStdString());
        projectUi_->EndBusy();
        return opened;
    } catch (const std::exception& error) {
        projectUi_->EndBusy();
        TstdMessage::ShowError(this, QString::fromUtf8(error.what()));
        return false;
    }
}

void TMainWindow::ShowProjectPage() {
    projectUi_->ShowProjectPage();
}

// Opens the edit at once and returns the function that ends it, so the caller makes its change
// between the two. Calling it with true commits. With false nothing is committed, and the scope
// ends when the last copy of the function is gone. A caller must therefore keep the function until
// its change is done, as RunEdit of the timing controller does.
std::function<void(bool)> TMainWindow::BeginEdit(const QString& label,
                                                 std::vector<int32_t> touchedFrameIds,
                                                 int32_t keptPictureId, const QString& mergeKey) {
    // Held by a shared pointer because a std::function is copyable and its copies must share one
    // scope.
    auto scope = std::make_shared<TEditScope>(history_->Begin(label, std::move(touchedFrameIds)));
    // Frame IDs above 0 name a picture to keep. The callers that pass 0 change rows and have no
    // picture to save at this point. It is done before returning, while the picture is still as it
    // was.
    if (keptPictureId > 0)
        scope->KeepFramePicture(keptPictureId);
    scope->SetMergeKey(mergeKey);
    return [scope](bool record) {
        if (record)
            scope->Commit();
    };
}

TCommandLineHost& TMainWindow::CommandHost() {
    return *commandHost_;
}

TMainWindow::~TMainWindow() {
    // Before the engine it listens to.
    delete frameList_;
    frameList_ = nullptr;
    // Saved without a message box, as the window is on its way out. This needs options_ and the
    // engine, so it belongs in this body, before the members are destroyed.
    SavePreferences(false);
    // The hooks are children of the window and are deleted after its members; until then the
    // application would go on passing them events.
    qApp->removeEventFilter(hintHook_);
    qApp->removeEventFilter(keyHook_);
}

void TMainWindow::LoadPreferences() {
    // The namespace has to be spelled out: inside the class the plain name finds this method, not
    // the function that reads the file. SavePreferences below does the same.
    options_ = vidlomar::LoadPreferences(PreferencesPath(), secrets_, dates_);
    engine_->Settings().KeepMovieDefaults(options_.MovieDefaults);
    ApplyPreferences();
}

// Writes the whole of options_ at once, so a caller changes its field first and then calls this. A
// TFileError becomes the result false, with a message if `report` is set; other exceptions go on
// to the caller.
bool TMainWindow::SavePreferences(bool report) {
    try {
        // The folder may not exist yet when the program runs for the first time.
        EnsureFolder(HomeFolder());
        vidlomar::SavePreferences(PreferencesPath(), options_, secrets_, dates_);
    } catch (const TFileError& error) {
        if (report)
            TstdMessage::ShowError(
                this, Text("PreferencesNotSaved") + "\n" + QString::fromUtf8(error.what()));
        return false;
    }
    // Reached after a successful write, so the engine's defaults do not get ahead of the file.
    engine_->Settings().SetMovieDefaults(options_.MovieDefaults);
    return true;
}

// Copies options_ into the ticks. It runs before ConnectCommands has connected toggled; called
// later, a tick that changes would run its handler and save the preferences.
void TMainWindow::ApplyPreferences() {
    ui_.detailViewItem->setChecked(options_.DetailView);
    ui_.autoSizeItem->setChecked(options_.AutoSizeCaptions);
    ui_.mouseClickItem->setChecked(options_.RecordClicks);
    ui_.keyClickItem->setChecked(options_.PlayKeyClicks);
    ui_.visualClickItem->setChecked(options_.VisualClicks);
    ui_.doubleSizeItem->setChecked(options_.DoubleSize);
    // The movie's own show-mouse tick and the effects' states follow the open
    // project (TFrameTimingController).
    ui_.advancedToolbar->setVisible(options_.AdvancedToolbar);
    ui_.advancedToolbarItem->setChecked(options_.AdvancedToolbar);
}

void TMainWindow::ConnectCommands() {
    // Ties a tick to a bool field of TOptions and saves on every change: ticking autoSizeItem sets
    // AutoSizeCaptions to true and writes the file. It listens to toggled, so a tick changed by
    // code is stored as well.
    const auto bindOption = [this](QAction* action, bool TOptions::*field) {
        connect(action, &QAction::toggled, this, [this, field](bool on) {
            options_.*field = on;
            SavePreferences();
        });
    };
    bindOption(ui_.autoSizeItem, &TOptions::AutoSizeCaptions);
    bindOption(ui_.mouseClickItem, &TOptions::RecordClicks);
    bindOption(ui_.keyClickItem, &TOptions::PlayKeyClicks);
    bindOption(ui_.visualClickItem, &TOptions::VisualClicks);
    bindOption(ui_.doubleSizeItem, &TOptions::DoubleSize);
    // Not done with bindOption, because the list has to change its view too. The toolbar's tick
    // below is separate for the same kind of reason.
    connect(ui_.detailViewItem, &QAction::toggled, this, [this](bool on) {
        options_.DetailView = on;
        projectList_->SetDetailView(on);
        SavePreferences();
    });
    connect(ui_.advancedToolbarItem, &QAction::toggled, this, [this](bool on) {
        options_.AdvancedToolbar = on;
        ui_.advancedToolbar->setVisible(on);
        SavePreferences();
    });
    // Goes through close(), so the question in closeEvent is asked here too.
    connect(ui_.exitItem, &QAction::triggered, this, &QWidget::close);
    ui_.newItem->setEnabled(true);
    connect(ui_.newItem, &QAction::triggered, recording_, &TRecordingController::newItemTriggered);
    connect(ui_.recordNewFramesItem, &QAction::triggered, recording_,
            &TRecordingController::recordNewFramesItemTriggered);
    connect(ui_.additionalFramesItem, &QAction::triggered, recording_,
            &TRecordingController::additionalFramesItemTriggered);

    TOptionsController* pages = optionsCommands_;
    connect(ui_.aboutItem, &QAction::triggered, pages, &TOptionsController::aboutExecute);
    // The topic of what has the focus, else the contents.
    connect(ui_.helpItem, &QAction::triggered, this,
            [] { THelpWindow::ShowTopic(THelpWindow::TopicOf(QApplication::focusWidget())); });
    connect(ui_.projectDetailsItem, &QAction::triggered, pages,
            &TOptionsController::ProjectDetails1Execute);
    connect(ui_.movieStartEndItem, &QAction::triggered, pages,
            &TOptionsController::MovieStartEndExecute);
    connect(ui_.playbackControlsItem, &QAction::triggered, pages,
            &TOptionsController::PlaybackControlsExecute);
    connect(ui_.recordingOptionsItem, &QAction::triggered, pages,
            &TOptionsController::RecordingOptions1Execute);
    connect(ui_.exportItem, &QAction::triggered, exports_, &TExportController::MovieExportExecute);
    connect(ui_.previewItem, &QAction::triggered, exports_,
            &TExportController::PreviewinBrowser1Click);
    connect(ui_.htmlCodeItem, &QAction::triggered, exports_, &TExportController::HTMLCode1Click);
    connect(ui_.copyHtmlItem, &QAction::triggered, exports_,
            &TExportController::CopyHTMLtoClipboard1Click);
    connect(ui_.multiExportItem, &QAction::triggered, multiExport_,
            &TMultiExportController::multiExportClick);
    // The signal also carries the link's text, which the slot does not take; Qt drops the extra
    // argument. The link and the menu item thus start the same export.
    connect(ui_.exportMultipleLink, &QLabel::linkActivated, multiExport_,
            &TMultiExportController::multiExportClick);
    connect(ui_.saveAsItem, &QAction::triggered, this, [this] {
        try {
            // A failure to save under another name is shown here and goes no further.
            commands_->SaveAs();
        } catch (const std::exception& error) {
            TstdMessage::ShowError(this, QString::fromUtf8(error.what()));
        }
    });
    // The window starts without a project. This is the first full pass over the commands, so it
    // comes after the connections and after the controllers are made.
    EnableProjectCommands(false);
}

// Read from options_ at each call, so a changed preference applies to the next object without
// further notice.
THighlightDefaults TMainWindow::HighlightDefaults() const {
    return {.FrameColour = options_.HighlightColor,
            .Transparency = options_.HighlightFill,
            .FrameWidth = options_.HighlightFrameWidth,
            .FillColour = options_.HighlightFillColor};
}

TPropertiesResult TMainWindow::ObjectProperties(const QString& name, bool newObject) {
    // Gathered anew for each dialog, because the frame count, the project folder and the caption
    // style belong to the project open now.
    TObjectPageContext context;
    context.frames = &frames_;
    context.operations = &engine_->Operations();
    context.frameCount = engine_->Settings().Project().Frames;
    context.projectFolder = QString::fromStdString(engine_->Folders().ProjectFolder());
    context.highlightDefaults = HighlightDefaults();
    context.captionStyle = ProjectCaptionTextStyle(engine_->Settings());
    // Gives 0 when no caption has been confirmed yet; optionsCommands_ stores the value when one
    // is.
    context.captionAlign = static_cast<TParagraphAlign>(registry_.ReadInteger("LastAlignment", 0));
    context.newObject = newObject;
    return optionsCommands_->ObjectPropertiesExecute(name, context);
}

// Passes the project's state on to the controllers and the menu. The members tested for null are
// made after projectUi_ gets this method as its callback; canvas_, objects_, timing_ and
// frameAudio_ are used untested and must exist at the first call.
void TMainWindow::EnableProjectCommands(bool projectOpen) {
    if (!projectOpen) {
        // The canvas is closed before the others are told, so that none of them still finds a
        // frame of the closed project open. Forgetting the copied object keeps it from being
        // pasted into the next project.
        canvas_->CloseFrame();
        objects_->ForgetCopiedObject();
    }
    timing_->ProjectShown(projectOpen);
    frameAudio_->SetProjectOpen(projectOpen);
    if (movieImport_)
        movieImport_->SetProjectOpen(projectOpen && !restricted_);
    if (captionTexts_)
        captionTexts_->SetProjectOpen(projectOpen && !restricted_);
    for (QAction* command :
         {ui_.projectDetailsItem, ui_.movieStartEndItem, ui_.playbackControlsItem, ui_.previewItem,
          ui_.htmlCodeItem, ui_.copyHtmlItem}) {
        command->setEnabled(projectOpen);
    }
    if (bandwidth_)
        bandwidth_->BandwidthAnalysisItem()->setEnabled(projectOpen);
    if (preview_) {
        for (QAction* command : {preview_->PreviewMovieItem(), preview_->ToNextFrameItem(),
                                 preview_->FromThisFrameItem(), preview_->NextFiveFramesItem()}) {
            command->setEnabled(projectOpen);
        }
    }
    // In a restricted window these two stay off with a project open, while preview and the HTML
    // code come on. With restricted_ unset they follow projectOpen alone.
    ui_.saveAsItem->setEnabled(projectOpen && !restricted_);
    ui_.exportItem->setEnabled(projectOpen && !restricted_);
    if (frameList_)
        frameList_->ProjectShown(projectOpen);
}

void TMainWindow::ShowAtStart() {
    if (options_.Maximized) {
        showMaximized();
    } else {
        show();
    }
}

void TMainWindow::ShowPanel(const QString& heading, const QString& text) {
    ui_.panelTitle->setText(heading);
    ui_.panelText->setText(text);
}

void TMainWindow::HandleException(const std::string& message) {
    exceptionHook_->Handle(message);
}

// Sets the flag first of all because EnableProjectCommands runs again when a project opens and
// would otherwise turn export and Save As back on. It does not touch newItem and multiExportItem,
// so switching those off once is enough.
void TMainWindow::RestrictWindow() {
    restricted_ = true;
    ui_.closeItem->setText(Text("ButtonFinish"));
    ui_.exportItem->setEnabled(false);
    ui_.multiExportItem->setEnabled(false);
    ui_.saveAsItem->setEnabled(false);
    ui_.newItem->setEnabled(false);
    ui_.newItem->setVisible(false);
    ui_.sidePanel->setEnabled(false);
}

// close() returns false when closeEvent ignored the event; the program then keeps running.
void TMainWindow::CloseProgram() {
    // A hidden window's close does not end the event loop by itself.
    if (close())
        QCoreApplication::quit();
}

void TMainWindow::closeEvent(QCloseEvent* event) {
    // A refusal leaves the window open, and Closed is not called. Otherwise the command line is
    // told before the event is accepted, while the window and its controllers are still there to
    // be used through the host.
    if (!commandLine_.CloseQuery(*commandHost_)) {
        event->ignore();
        return;
    }
    commandLine_.Closed(*commandHost_);
    event->accept();
}

}  // namespace vidlomar
