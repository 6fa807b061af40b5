#pragma once
// The capture area window's instruction panel: a white box with the Start,
// Cancel and Tips buttons, the label that says what to do, and the custom
// size panel (two number fields and Apply), hidden until asked for. The
// window it sits in decides what the buttons do.

#include <QFrame>
#include <QSize>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QToolButton;

namespace vidlomar {

class TInstructionPanel : public QFrame {
    Q_OBJECT
  public:
    explicit TInstructionPanel(QWidget* parent);

    void SetLabelText(const QString& text);
    QString LabelText() const;

    // Shows the custom size panel with `innerSize` in its fields.
    void OpenCustomSize(QSize innerSize);
    void CloseCustomSize();
    bool CustomSizeOpen() const;
    // The fields' values, each normalised first.
    QSize CustomSize();

    // A field's text as a size: not a number 256, below 64 is 64, above 1600 is 1600.
    static int NormalisedSize(const QString& text);

    // The widgets a mouse drag on moves the window: the panel and its parts
    // (the number fields keep their text cursor and their own menu).
    QList<QWidget*> DragSurfaces();

  signals:
    void StartClicked();
    void CancelClicked();
    void TipsClicked();
    void ApplyClicked(QSize size);

  private:
    void NormaliseField(QLineEdit* field);

    QToolBar* toolbar_ = nullptr;
    QToolButton* startButton_ = nullptr;
    QToolButton* cancelButton_ = nullptr;
    QToolButton* tipsButton_ = nullptr;
    QLabel* label_ = nullptr;
    QFrame* customSizePanel_ = nullptr;
    QLineEdit* widthEdit_ = nullptr;
    QLineEdit* heightEdit_ = nullptr;
    QPushButton* applyButton_ = nullptr;
};

}  // namespace vidlomar
