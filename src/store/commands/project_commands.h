#pragma once
// The main window's project commands as plain operations: open, save, save
// as, close and the question to save changes. The GUI calls them and answers
// their questions through TProjectUi; errors (TFileError and the like) reach
// the caller, which shows them, and leave the project on disk as it was.
//
// In the command-line modes that close the program instead of the project,
// the GUI calls AskToSaveChanges itself and skips Close.

#include <string>

#include "commands/project_ui.h"

namespace vidlomar {

class TCaptureEngine;
class TFrames;

class TProjectCommands {
  public:
    // The engine must have been handed `frames`, the frame list and the
    // registry it uses; all three arguments must outlive this object.
    TProjectCommands(TCaptureEngine& engine, TFrames& frames, TProjectUi& ui);

    // The open project changed since it was last saved or opened.
    void MarkModified() { modified_ = true; }
    void MarkSaved() { modified_ = false; }
    bool Modified() const { return modified_; }
    // A Save or Save As ran through in this run (the command line asks).
    bool SavedDuringRun() const { return savedDuringRun_; }

    // Asks to save changes first; false when the project was not opened.
    bool Open(const std::string& projectFile);
    // Both do nothing when the project has no frames. True when the project
    // was written.
    bool Save() { return SaveProjectCommand(false); }
    bool SaveAs() { return SaveProjectCommand(true); }
    // Asks to save changes, then empties the open project. False on Cancel.
    bool Close();
    // For a modified project: Yes saves, No lets the changes go, Cancel stops.
    // False when the calling command must stop.
    bool AskToSaveChanges();

  private:
    enum class TChangesAnswer { Kept, Discarded, Stop };
    TChangesAnswer AskAboutChanges();
    bool SaveProjectCommand(bool saveAs);
    void DiscardProject();

    TCaptureEngine& engine_;
    TFrames& frames_;
    TProjectUi& ui_;
    bool modified_ = false;
    bool savedDuringRun_ = false;
};

}  // namespace vidlomar
