/*
 * Builds the action and attempts rows and decides when they show. The constructor only creates the
 * widgets: the caller lays them out and must call Update() after loading and after each change of
 * the tracking box or the attempts list, since nothing is connected here. AfterLastAcceptable()
 * relies on the visibility Update() last set.
 */
#include "options/response_rows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

#include "options/action_editor.h"
#include "options/click_box_page.h"
#include "options/object_page_fields.h"
#include "strings/ui_text.h"

namespace vidlomar {

TActionRow MakeActionRow(QWidget* parent, const QString& label, const char* kind, int indentPx) {
    TActionRow made;
    made.row = new QWidget(parent);
    auto* layout = new QHBoxLayout(made.row);
    layout->setContentsMargins(indentPx, 0, 0, 0);
    made.editor = new TActionEditor(kind, made.row);
    layout->addWidget(MakeAccessLabel(label, made.editor->ActionList(), made.row), 0, Qt::AlignTop);
    layout->addWidget(made.editor, 1);
    return made;
}

TResponseRows::TResponseRows(QWidget* parent, QCheckBox* trackResponse, const char* attemptsName,
                             int afterLastIndentPx)
    : trackResponse_(trackResponse) {
    attemptsRow_ = new QWidget(parent);
    auto* attemptsLayout = new QHBoxLayout(attemptsRow_);
    attemptsLayout->setContentsMargins(20, 0, 0, 0);
    attempts_ = MakeAttemptsList(attemptsRow_);
    attempts_->setObjectName(attemptsName);
    attemptsLayout->addWidget(MakeAccessLabel(Text("AttemptsLabel"), attempts_, attemptsRow_));
    attemptsLayout->addWidget(attempts_);
    attemptsLayout->addStretch(1);
    afterLast_ = MakeActionRow(parent, Text("AfterLastAttemptLabel"), "2", afterLastIndentPx);
}

void TResponseRows::Update() {
    attemptsRow_->setVisible(trackResponse_->isChecked());
    // Index 0 sets no limit, so there is no last attempt to act on: with tracking ticked, index 0
    // shows the attempts row alone and index 3 shows both.
    afterLast_.row->setVisible(trackResponse_->isChecked() && attempts_->currentIndex() > 0);
}

bool TResponseRows::AfterLastAcceptable() const {
    // isHidden() tells whether the row itself was hidden. isVisible() would also be false while
    // the whole page is off screen, and an incomplete action would then pass.
    return afterLast_.row->isHidden() || afterLast_.editor->Complete();
}

}  // namespace vidlomar
