#pragma once
// The rich text editor of the caption page. It holds only what a caption
// stores and the renderer draws: pasted or dropped text comes in as plain
// text in the format at the cursor (no pictures, tables or links), without
// control characters, and a caption is kept to kMaxCaptionCharacters.

#include <QTextEdit>

namespace vidlomar {

// Far more than a caption on a 4096-pixel picture can show.
inline constexpr int kMaxCaptionCharacters = 10000;

struct TCleanedText {
    QString Text;
    bool ControlsRemoved = false;
    bool Cut = false;  // longer than the room left: its start was kept
};

// `text` without the control characters a caption cannot show (tabs and line
// ends stay, CR LF and CR become LF), cut to `room` characters.
TCleanedText CleanCaptionText(const QString& text, qsizetype room);

class TCaptionEditor : public QTextEdit {
    Q_OBJECT
  public:
    explicit TCaptionEditor(QWidget* parent = nullptr);

  signals:
    // A paste or drop was changed on the way in; the page says so.
    void InsertCleaned(bool controlsRemoved, bool cut);
    // Ctrl+Enter: OK (Enter starts a new paragraph).
    void AcceptRequested();

  protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace vidlomar
