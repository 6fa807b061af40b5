#pragma once
// Page 14, the file options of an export to a file: the file name (cleaned
// like the project name; OK needs one), the folder with its browse button, and
// the boxes full screen, Pocket PC, HTML page and view after export, as the
// preferences section "Export" keeps them; for a SCORM package the pass
// mark and the completed box instead of the page boxes.

#include <string>

#include "options/dialog_page.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace vidlomar {

struct TExportFileOptions {
    std::string FileName;
    std::string Directory;
    bool FullScreen = false;
    bool PocketPC = false;
    bool HTML = true;
    bool AndView = false;
    bool operator==(const TExportFileOptions&) const = default;
};

class TFileOptionsPage : public TDialogPage {
    Q_OBJECT
  public:
    explicit TFileOptionsPage(QWidget* parent = nullptr);

    void Load(const TExportFileOptions& options);
    TExportFileOptions Options() const;
    // For an export of several movies, each named after its project: the
    // file name, its label and the view box are hidden, and OK needs no name.
    void HideFileName();
    // For a projector: no page boxes, and the view box runs the projector.
    void ForProjector();
    // For a SCORM package, which holds its own page: no page or view boxes,
    // but the pass mark (percent) and whether a movie without questions
    // counts as completed at its end, loaded with these values.
    void ForScorm(int passMark, bool completedAtEnd);
    int PassMark() const;
    bool CompletedAtEnd() const;

    QString Heading() const override;
    QString Description() const override;
    QString HelpTopic() const override { return {}; }
    bool Acceptable() const override;
    void PageShown() override;

  private:
    void fileDirectoryExit();
    void browseClick();

    QLineEdit* filename_ = nullptr;
    bool nameHidden_ = false;
    QLineEdit* fileDirectory_ = nullptr;
    QCheckBox* expFull_ = nullptr;
    QCheckBox* expPpc_ = nullptr;
    QCheckBox* expHtml_ = nullptr;
    QCheckBox* expView_ = nullptr;
    QSpinBox* scormPassMark_ = nullptr;
    QCheckBox* scormCompletedAtEnd_ = nullptr;
    bool scorm_ = false;
};

}  // namespace vidlomar
