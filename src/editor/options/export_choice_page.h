#pragma once
// Page 13, the export choice: eight kinds of export as large icons. A
// double-click on an entry counts as OK; OK without a choice takes the first.
// The caller captions Button1 "< التالي" and starts the chosen export.

#include "options/dialog_page.h"

class QListWidget;

namespace vidlomar {

// In list order.
enum class TExportKind {
    FlashMovie,
    Outlook,
    OutlookExpress,
    Exe,
    FtpUpload,
    Captions,
    Word,
    Scorm,
};

class TExportChoicePage : public TDialogPage {
    Q_OBJECT
  public:
    explicit TExportChoicePage(QWidget* parent = nullptr);

    TExportKind Choice() const;
    void SetChoice(TExportKind kind);
    // The entry's name, as the export is called.
    static QString EntryName(TExportKind kind);

    QString Heading() const override;
    QString Description() const override;
    QString HelpTopic() const override { return {}; }
    void PageShown() override;

  signals:
    void EntryActivated();

  private:
    QListWidget* exportList_ = nullptr;
};

}  // namespace vidlomar
