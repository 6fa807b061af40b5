#pragma once
// The white header of the options dialog and of the dialogs that show one of
// its pages alone: the bold title `l_title` over the wrapped subtitle
// `l_description`.

class QLabel;
class QWidget;

namespace vidlomar {

struct TDialogHeader {
    QWidget* panel = nullptr;  // owned by the parent given
    QLabel* title = nullptr;
    QLabel* description = nullptr;
};

TDialogHeader MakeDialogHeader(QWidget* parent);

}  // namespace vidlomar
