#pragma once
// The caption text commands of the main window: the export of the captions'
// texts as a text or HTML file (the export choice's captions entry) and as
// an HTML table, the import of an edited text file back into the captions
// (File > Import > Captions1), and the spelling check of every caption
// (Movie > Spelling1, F7) in a spelling dialog of our own over Hunspell.
// The layouts, the import's matching rules and the checker are the
// distribution layer's (captions/); this asks, shows and records the edit.
// GUI thread only.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace vidlomar {

class TCaptionRenderer;
class TCaptureEngine;
class TFrames;
class TSpellingDialog;

class TCaptionTextsController : public QObject {
    Q_OBJECT
  public:
    struct TParts {
        QWidget* window = nullptr;
        QMenu* importMenu = nullptr;  // takes Captions1
        QMenu* fileMenu = nullptr;    // takes the caption table export ...
        QAction* after = nullptr;     // ... after this item
        QMenu* movieMenu = nullptr;   // takes Spelling1
        TCaptionRenderer* renderer = nullptr;
        // The open dialog: title, folder, filter; empty on Cancel.
        std::function<QString(const QString&, const QString&, const QString&)> chooseOpenFile;
        // A message box: title, heading, text, buttons; the button pressed.
        std::function<int(const QString&, const QString&, const QString&, const QStringList&)>
            showMessage;
        std::function<void(const QString& heading, const QString& text)> showPanel;
        // The side panel's heading now, put back after the spelling check.
        std::function<QString()> panelHeading;
        std::function<void()> markModified;
        // The frame editor's page shows a frame: it is drawn again.
        std::function<void()> reloadFrame;
        // One user edit touching `frameIds`; the function returned ends it,
        // recording it when its argument is true.
        std::function<std::function<void(bool)>(const QString&, std::vector<int32_t>)> beginEdit;
        // Before a frame's rows change inside the edit begun last.
        std::function<void(int32_t frameId)> touchFrame;
    };
    TCaptionTextsController(TParts parts, TCaptureEngine& engine, TFrames& frames,
                            QObject* parent = nullptr);

    // The caption table: the caption text export in HTML only (the export
    // choice's captions entry is the registry's, captions/caption_texts_export.h).
    void ExportCaptionTable1Click();
    void Captions1Click();
    void Spelling1Click();

    QAction* ImportCaptionsItem() const { return importItem_; }
    QAction* CaptionTableItem() const { return tableItem_; }
    QAction* SpellingItem() const { return spellingItem_; }
    void SetProjectOpen(bool open);

  signals:
    // The spelling dialog of a check, before it asks the first word.
    void SpellingDialogOpened(TSpellingDialog* dialog);

  private:
    // The import's answer to a file that cannot be taken.
    void ShowNothingChanged(const QString& reason);
    int Message(const QString& title, const QString& heading, const QString& text,
                const QStringList& buttons);
    int IndentPx() const;

    TParts parts_;
    TCaptureEngine& engine_;
    TFrames& frames_;
    QAction* importItem_ = nullptr;
    QAction* tableItem_ = nullptr;
    QAction* spellingItem_ = nullptr;
};

}  // namespace vidlomar
