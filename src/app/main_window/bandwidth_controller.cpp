/*
 * Puts the bandwidth command into a menu and runs the options wizard on the figures of the last
 * build. The click handler makes sure there are figures, fills the dialog with them and then hands
 * it to the options controller to run.
 */
#include "main_window/bandwidth_controller.h"

#include <QAction>
#include <QMenu>

#include "main_window/export_controller.h"
#include "main_window/movie_build_controller.h"
#include "main_window/options_controller.h"
#include "options/bandwidth_pages.h"
#include "options/project_options.h"
#include "strings/ui_text.h"

namespace vidlomar {

TBandwidthController::TBandwidthController(TParts parts, QObject* parent)
    : QObject(parent), parts_(parts) {
    item_ = new QAction(Text("MenuBandwidthAnalysis"), this);
    item_->setObjectName("BandwidthAnalysis1");
    item_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
    if (parts_.movieMenu != nullptr)
        parts_.movieMenu->insertAction(parts_.before, item_);
    connect(item_, &QAction::triggered, this, &TBandwidthController::BandwidthAnalysis1Click);
}

void TBandwidthController::BandwidthAnalysis1Click() {
    // The build runs only when there are no figures yet; if it returns false, no dialog opens.
    if (parts_.builds->Bandwidth().empty() && !parts_.exports->BuildWorkingMovie())
        return;
    TFProjectOptions dialog(parts_.window);
    PrepareBandwidthWizard(dialog, parts_.builds->Bandwidth(), parts_.builds->State().MovieStats);
    parts_.pages->Execute(dialog);
}

}  // namespace vidlomar
