/*
 * Offers the kinds of export as an icon list built from one table, which gives each entry its
 * kind, text and drawing. Each list item carries its kind as data, and Choice() reads it back from
 * there. SetChoice and EntryName instead use the kind's number as a position, so the table and the
 * enum must keep the same order.
 */
#include "options/export_choice_page.h"

#include <QIcon>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "strings/ui_text.h"

// The icons are in this static library's own resource file, registered once.
static void InitOptionsIcons() {
    // The macro declares a function of the global namespace, so it has to be used outside
    // vidlomar.
    Q_INIT_RESOURCE(options_icons);
}

namespace vidlomar {
namespace {

struct TEntry {
    TExportKind kind;
    const char* textKey;
    const char* icon;
};

// The position of each entry must equal its TExportKind value: Exe is 3 and stands fourth, so
// SetChoice(Exe) selects row 3. A kind added to the enum needs its entry at the same position
// here.
constexpr TEntry kEntries[] = {
    {TExportKind::FlashMovie, "ExportEntryFlashMovie", ":/options/export_movie.svg"},
    {TExportKind::Outlook, "ExportEntryOutlook", ":/options/export_mail.svg"},
    {TExportKind::OutlookExpress, "ExportEntryOutlookExpress", ":/options/export_mail_send.svg"},
    {TExportKind::Exe, "ExportEntryExe", ":/options/export_projector.svg"},
    {TExportKind::FtpUpload, "ExportEntryFtp", ":/options/export_upload.svg"},
    {TExportKind::Captions, "ExportEntryCaptions", ":/options/export_captions.svg"},
    {TExportKind::Word, "ExportEntryWord", ":/options/export_document.svg"},
    {TExportKind::Scorm, "ExportEntryScorm", ":/options/export_scorm.svg"},
};

// Drawn at the list's sizes, so no image plug-in is needed.
QIcon DrawIcon(const char* file) {
    QSvgRenderer renderer{QString::fromLatin1(file)};
    QIcon icon;
    // 48 is the list's icon size; 96 serves screens with twice the pixel density, so the icon
    // isn't enlarged from the small drawing.
    for (const int sizePx : {48, 96}) {
        QPixmap pixmap(sizePx, sizePx);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        // Painting has to end before the pixmap is handed on, as the painter is still active on it
        // until then.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

TExportChoicePage::TExportChoicePage(QWidget* parent) : TDialogPage(parent) {
    InitOptionsIcons();
    setObjectName("exportChoicePage");
    auto* layout = new QVBoxLayout(this);
    exportList_ = new QListWidget(this);
    exportList_->setObjectName("exportList");
    exportList_->setViewMode(QListView::IconMode);
    exportList_->setIconSize({48, 48});
    exportList_->setGridSize({128, 96});
    exportList_->setMovement(QListView::Static);
    exportList_->setResizeMode(QListView::Adjust);
    exportList_->setWordWrap(true);
    for (const TEntry& entry : kEntries) {
        auto* item = new QListWidgetItem(DrawIcon(entry.icon), Text(entry.textKey), exportList_);
        item->setData(Qt::UserRole, static_cast<int>(entry.kind));
    }
    layout->addWidget(exportList_);
    connect(exportList_, &QListWidget::itemDoubleClicked, this, &TExportChoicePage::EntryActivated);
}

TExportKind TExportChoicePage::Choice() const {
    const QListWidgetItem* item = exportList_->currentItem();
    // An item can be current, for instance through the keyboard focus, without being selected.
    // Both that case and an empty choice give the first entry, FlashMovie.
    if (item == nullptr || !item->isSelected())
        return kEntries[0].kind;
    return static_cast<TExportKind>(item->data(Qt::UserRole).toInt());
}

void TExportChoicePage::SetChoice(TExportKind kind) {
    exportList_->setCurrentRow(static_cast<int>(kind));
}

QString TExportChoicePage::EntryName(TExportKind kind) {
    return Text(kEntries[static_cast<int>(kind)].textKey);
}

QString TExportChoicePage::Heading() const {
    return Text("ExportChoiceHeading");
}

QString TExportChoicePage::Description() const {
    return Text("ExportChoiceText");
}

void TExportChoicePage::PageShown() {
    exportList_->setFocus();
}

}  // namespace vidlomar
