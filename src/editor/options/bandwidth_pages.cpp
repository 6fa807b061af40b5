/*
 * Fills a three-step wizard inside the project options dialog with the bandwidth figures of a
 * movie: a table, a graph and a summary. PrepareBandwidthWizard hands the rows and totals to the
 * pages' Load methods, relabels the dialog's buttons and wires the steps together. The table and
 * graph pages answer ConfirmAccept with NextRequested and a refusal, and the wizard turns that
 * signal into a page change. Both lists are cleared before they are filled, so a second Load
 * replaces the first.
 */
#include "options/bandwidth_pages.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "options/bandwidth_graph.h"
#include "options/page_index.h"
#include "options/project_options.h"
#include "strings/ui_text.h"

namespace vidlomar {
namespace {

// A flat list whose columns fit their contents, with the last one taking the spare width. A caller
// that wants the width shared otherwise sets the resize mode again afterwards.
QTreeWidget* MakeList(QWidget* parent, const char* name, const QStringList& columns) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAlternatingRowColors(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setColumnCount(static_cast<int>(columns.size()));
    list->setHeaderLabels(columns);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list->header()->setStretchLastSection(true);
    return list;
}

QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// True as soon as one character has the bidirectional class of Arabic letters. Arabic-Indic digits
// have a class of their own, so a text of digits alone gives false, as does an empty one.
bool HasArabic(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.direction() == QChar::DirAL; });
}

// A colour swatch and its name, for the graph's legend.
QWidget* LegendEntry(QWidget* parent, uint32_t rgb, const QString& text) {
    auto* entry = new QWidget(parent);
    auto* row = new QHBoxLayout(entry);
    row->setContentsMargins(0, 0, 0, 0);
    auto* swatch = new QLabel(entry);
    // Sized from the font so that the swatch keeps in step with the text: a font height of 16
    // gives a bar 32 wide and 8 high.
    const int side = swatch->fontMetrics().height();
    swatch->setFixedSize(side * 2, side / 2);
    swatch->setStyleSheet(QString("background: %1;").arg(QColor::fromRgb(rgb).name()));
    auto* name = new QLabel(text, entry);
    row->addWidget(swatch);
    row->addWidget(name, 1);
    return entry;
}

}  // namespace

TBandwidthTablePage::TBandwidthTablePage(QWidget* parent) : TDialogPage(parent) {
    setObjectName("bandwidthTablePage");
    auto* layout = new QVBoxLayout(this);
    bw_ = MakeList(this, "bw",
                   {Text("BandwidthColumnFrame"), Text("BandwidthColumnRate"), Text("SecondsUnit"),
                    Text("BandwidthColumnVideo"), Text("BandwidthColumnAudio")});
    // Five narrow columns of figures share the width.
    bw_->header()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(bw_);
}

void TBandwidthTablePage::Load(const std::vector<TBandwidthRow>& rows) {
    bw_->clear();
    for (const TBandwidthLine& line : BandwidthTable(rows)) {
        // Creating the item with bw_ as its parent both appends it and gives it to the list, which
        // deletes it at the next clear().
        auto* item = new QTreeWidgetItem(
            bw_, {QString::number(line.frame), FromUtf8(line.rateKps), FromUtf8(line.seconds),
                  FromUtf8(line.videoKb), FromUtf8(line.audioKb)});
        for (int column = 0; column < bw_->columnCount(); ++column)
            item->setTextAlignment(column, Qt::AlignCenter);
    }
}

QString TBandwidthTablePage::Heading() const {
    return Text("BandwidthHeading");
}

QString TBandwidthTablePage::Description() const {
    return Text("BandwidthTableText");
}

QString TBandwidthTablePage::HelpTopic() const {
    return OptionsHelpTopic(kBandwidthPage);
}

// The connected slot runs within emit, so the graph is already on show when false goes back to the
// caller.
bool TBandwidthTablePage::ConfirmAccept() {
    emit NextRequested();
    return false;
}

TBandwidthGraphPage::TBandwidthGraphPage(QWidget* parent) : TDialogPage(parent) {
    setObjectName("bandwidthGraphPage");
    auto* layout = new QGridLayout(this);
    auto* kb = new QLabel(Text("BandwidthAxisKb"), this);
    kb->setObjectName("kbAxisLabel");
    kb->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    pb_ = new TBandwidthGraph(this);
    auto* time = new QLabel(Text("BandwidthAxisTime"), this);
    time->setObjectName("timeAxisLabel");
    time->setAlignment(Qt::AlignCenter);
    auto* legend = new QVBoxLayout;
    // A speed without a legend key gets no entry. The key is passed on by pointer without its
    // length, so it has to be zero-terminated.
    for (const TReferenceSpeed& speed : kReferenceSpeeds)
        if (!speed.legendKey.empty())
            legend->addWidget(LegendEntry(this, speed.rgb, Text(speed.legendKey.data())));
    legend->addStretch(1);
    // Right to left: the value axis on the right of the box, the legend on its left.
    layout->addWidget(kb, 0, 0);
    layout->addWidget(pb_, 0, 1);
    layout->addLayout(legend, 0, 2);
    layout->addWidget(time, 1, 1);
    // The spare room goes to column 1 and row 0, the cell of the graph, while the labels and the
    // legend keep their natural size.
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(0, 1);
}

void TBandwidthGraphPage::Load(const std::vector<TBandwidthRow>& rows) {
    pb_->SetRates(BandwidthRates(rows));
}

QString TBandwidthGraphPage::Heading() const {
    return Text("BandwidthHeading");
}

QString TBandwidthGraphPage::Description() const {
    return Text("BandwidthGraphText");
}

QString TBandwidthGraphPage::HelpTopic() const {
    return OptionsHelpTopic(kBandwidthGraphPage);
}

// Here the signal leads to the summary, which as the last step keeps the base class's
// ConfirmAccept.
bool TBandwidthGraphPage::ConfirmAccept() {
    emit NextRequested();
    return false;
}

TBandwidthSummaryPage::TBandwidthSummaryPage(QWidget* parent) : TDialogPage(parent) {
    setObjectName("bandwidthSummaryPage");
    auto* layout = new QVBoxLayout(this);
    // Blank headings still count as columns, which gives the three that Load fills with label,
    // value and extra.
    movieInfo_ = MakeList(this, "movieInfo", {QString(), QString(), QString()});
    movieInfo_->setHeaderHidden(true);
    layout->addWidget(movieInfo_);
}

// Values without Arabic letters are wrapped in U+2066 and U+2069, a left-to-right isolate, so that
// surrounding right-to-left text cannot reorder their brackets and digits. The label column stays
// as it comes, and so does a value with an Arabic letter.
void TBandwidthSummaryPage::Load(const TMovieInfo& stats) {
    movieInfo_->clear();
    for (const TSummaryLine& line : BandwidthSummary(stats)) {
        auto* item = new QTreeWidgetItem(
            movieInfo_, {FromUtf8(line.label), FromUtf8(line.value), FromUtf8(line.extra)});
        // Figures in their own direction, so "(20 fps)" reads as written.
        for (int column = 1; column < 3; ++column)
            if (!HasArabic(item->text(column)))
                item->setText(column, QString::fromUtf8("\u2066") + item->text(column) +
                                          QString::fromUtf8("\u2069"));
    }
}

QString TBandwidthSummaryPage::Heading() const {
    return Text("BandwidthHeading");
}

QString TBandwidthSummaryPage::Description() const {
    return Text("BandwidthSummaryText");
}

QString TBandwidthSummaryPage::HelpTopic() const {
    return OptionsHelpTopic(kBandwidthSummaryPage);
}

// Call it once per dialog: each call connects the signals again, and one click on the back button
// would then go back two pages.
void PrepareBandwidthWizard(TFProjectOptions& dialog, const std::vector<TBandwidthRow>& rows,
                            const TMovieInfo& stats) {
    TBandwidthTablePage* table = dialog.BandwidthTablePage();
    TBandwidthGraphPage* graph = dialog.BandwidthGraphPage();
    TBandwidthSummaryPage* summary = dialog.BandwidthSummaryPage();
    table->Load(rows);
    graph->Load(rows);
    summary->Load(stats);
    QPushButton* next = dialog.Button1();
    QPushButton* back = dialog.ExportButton();
    next->setText(Text("ButtonNext"));
    back->setText(Text("ButtonBack"));
    dialog.Button2()->setText(Text("ButtonFinish"));
    // Roomier on a large screen, so that the graph reads well.
    if (const QScreen* screen = dialog.screen()) {
        // In whole pixels: 1920 by 1080 free pixels ask for at least 864 by 594. The larger of
        // present and asked size wins, so the dialog is never made smaller here.
        const QSize room = screen->availableGeometry().size();
        dialog.resize(std::max(dialog.width(), room.width() * 45 / 100),
                      std::max(dialog.height(), room.height() * 55 / 100));
    }
    // The one way to change the step, which keeps heading, buttons and page in agreement. The page
    // at the index must be a TDialogPage, because the result of the cast is used unchecked. The
    // connections below hold copies of this lambda and end with the dialog, so the captured
    // reference stays valid for them.
    const auto show = [&dialog, next, back](int index) {
        auto* page = qobject_cast<TDialogPage*>(dialog.PageAt(index));
        dialog.ShowPage(page->Heading(), page->Description(), index);
        back->setVisible(index > kBandwidthPage);
        next->setVisible(index < kBandwidthSummaryPage);
        // Enter goes on while there is a next page, and closes on the last.
        (index < kBandwidthSummaryPage ? next : dialog.Button2())->setDefault(true);
    };
    QObject::connect(table, &TBandwidthTablePage::NextRequested, &dialog,
                     [show] { show(kBandwidthGraphPage); });
    QObject::connect(graph, &TBandwidthGraphPage::NextRequested, &dialog,
                     [show] { show(kBandwidthSummaryPage); });
    // Stepping back by one index relies on the three pages being neighbours in wizard order; the
    // test stops it at the table.
    QObject::connect(back, &QPushButton::clicked, &dialog, [&dialog, show] {
        if (dialog.CurrentPage() > kBandwidthPage)
            show(dialog.CurrentPage() - 1);
    });
    show(kBandwidthPage);
}

}  // namespace vidlomar
