#pragma once
// What the project commands ask of the main window. The GUI implements it with
// its dialogs and message boxes; each text is the one the user reads.

#include <string>

#include "engine/message_sink.h"

namespace vidlomar {

enum class TSaveChangesAnswer { Yes, No, Cancel };

class TProjectUi : public TMessageSink {
  public:
    // The name and description page of the project dialog, filled with the
    // current values; false on Cancel.
    virtual bool AskProjectDetails(std::string& name, std::string& description) = 0;
    // A question with OK and Cancel; true on OK.
    virtual bool Confirm(const std::string& text) = 0;
    // The save-changes question, with Yes, No and Cancel.
    virtual TSaveChangesAnswer AskSaveChanges(const std::string& text) = 0;

    // Before a save: the open frame's stale thumbnail is refreshed and the
    // geometry of its objects written back to the table.
    virtual void BeforeSave() {}
    // After the project was written.
    virtual void ProjectSaved() {}
    // After a save (and after the name dialog was cancelled): the project
    // list is refreshed with the project selected.
    virtual void ProjectListChanged(const std::string& projectName) { (void)projectName; }
    // Before a project is loaded: the name goes first in the recent list; the
    // editor is cleared.
    virtual void ProjectOpening(const std::string& projectName) { (void)projectName; }
    // After a project was opened: caption, commands, show-mouse check, the
    // frame list page.
    virtual void ProjectOpened() {}
    // Every frame is opened once in the editor so that its thumbnail is
    // redrawn, under a progress window; false when the user cancelled it
    // before the last frame.
    virtual bool RebuildThumbnails(int frameCount) {
        (void)frameCount;
        return true;
    }
    // After the project was closed: caption, side panel, project list page,
    // the bandwidth table emptied.
    virtual void ProjectClosed() {}
};

}  // namespace vidlomar
