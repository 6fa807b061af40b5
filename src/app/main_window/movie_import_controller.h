#pragma once
// The File › Import commands that bring material from outside into the open
// project: the frames of another saved movie appended after the last frame
// (Framesfromanothermovie1, Ctrl+Shift+A), another movie's objects onto the
// frames with the same numbers (Captionsfromanothermovie1, Ctrl+Shift+O), and
// the pages of a presentation or PDF appended as frames
// (FramesfromaDifferentProject1, Ctrl+Shift+L).
//
// The movie is chosen on the options dialog's page 17, which lists the saved
// projects but the open one; the work is the core's (append/movie_append.h),
// run under the program's progress window, whose Cancel leaves the project
// as it was. What was brought in is one step of the edit history. GUI
// thread only.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "append/movie_append.h"

class QAction;
class QMenu;
class QWidget;

namespace vidlomar {

class TCaptureEngine;
class TFProjectOptions;
class TMovieProgressWindow;

class TMovieImportController : public QObject {
    Q_OBJECT
  public:
    struct TParts {
        QWidget* window = nullptr;
        // The Import submenu goes into this menu, before `before`.
        QMenu* fileMenu = nullptr;
        QAction* before = nullptr;
        TCaptureEngine* engine = nullptr;
        // The size of a presentation's pages when the project has no frames.
        int defaultWidthPx = 800;
        int defaultHeightPx = 600;
        // The editor gives way to the start page (the open frame is stored).
        std::function<void()> showStartPage;
        std::function<void(const QString& heading, const QString& text)> showPanel;
        // One step of the edit history over the frames `touched` (by
        // FrameID); the function returned ends it, recording it on true.
        std::function<std::function<void(bool)>(const QString& label, std::vector<int32_t> touched)>
            beginEdit;
        // Before the step changes these frames' files (their audio).
        std::function<void(int32_t frameId)> keepFrameFiles;
        // After frames or objects came in: the list, the canvas, the
        // project's modified mark; the first new frame (0: none) is selected.
        std::function<void(int firstNewFrame)> framesChanged;
        std::function<void(bool)> setEditorKeys;
    };
    explicit TMovieImportController(TParts parts, QObject* parent = nullptr);

    QMenu* ImportMenu() const { return menu_; }
    QAction* AppendMovieAction() const { return appendMovie_; }
    QAction* ImportObjectsAction() const { return importObjects_; }
    QAction* AppendPresentationAction() const { return appendPresentation_; }
    // The commands follow whether a project is open.
    void SetProjectOpen(bool open);

    // The routine behind the first two commands: `kind` AppendFrames (tag 0)
    // or ImportObjects (tag 1); with a project file the chooser is skipped.
    // True when something came in.
    bool AppendOrImport(TMovieImportKind kind, const QString& projectFile = {});
    // The third command with the document given; true when pages came in.
    bool AppendPresentation(const QString& document);

    // The document choice; a test sets its own. Empty: cancelled.
    std::function<QString()> chooseDocument;

  public slots:
    void Framesfromanothermovie1Click();
    void Captionsfromanothermovie1Click();
    void FramesfromaDifferentProject1Click();

  signals:
    // The chooser is about to be shown (tests drive it, shots take it).
    void ChooserOpening(TFProjectOptions* dialog);
    void ProgressShown(TMovieProgressWindow* progress);
    // A message box is about to tell `text` (tests read it).
    void MessageShown(const QString& text);

  private:
    // Saved projects but the open one, by caption.
    std::optional<QString> ChooseMovie(TMovieImportKind kind);
    // Stages and commits `import` under `progress`; true when it came in.
    bool Run(TMovieImport& import, TMovieProgressWindow& progress, const QString& label);
    void ShowMessage(const QString& text);

    TParts parts_;
    QMenu* menu_ = nullptr;
    QAction* appendMovie_ = nullptr;
    QAction* importObjects_ = nullptr;
    QAction* appendPresentation_ = nullptr;
    bool busy_ = false;
};

}  // namespace vidlomar
