#pragma once
// The caption page's formatting row over its rich text editor: font, size
// (typed values kept within 5 .. 40), bold, italic, underline, colour and
// the paragraph alignment. A format goes to the selection, or to the whole
// text when nothing is selected; the controls follow the selection. A font
// this machine lacks keeps its name in the text and is told with the font
// that draws it.

#include <QWidget>

#include "rtf/rich_text.h"

class QButtonGroup;
class QComboBox;
class QTextCharFormat;
class QTextEdit;
class QToolButton;

namespace vidlomar {

class TColourPanel;

inline constexpr int kMinCaptionPoints = 5;
inline constexpr int kMaxCaptionPoints = 40;

class TCaptionFormatBar : public QWidget {
    Q_OBJECT
  public:
    TCaptionFormatBar(QTextEdit* editor, QWidget* parent = nullptr);

    // The format the controls show: that of the selection.
    TTextStyle ShownStyle() const;
    TParagraphAlign Alignment() const;
    // Presses the button without changing the text.
    void SetAlignment(TParagraphAlign align);

    void ApplyFontName(const QString& family);
    void ApplySize(int points);
    void ApplyColour(int32_t colour);
    void ApplyAlignment(TParagraphAlign align);
    // The shortcuts Ctrl+B, Ctrl+I, Ctrl+U, Ctrl+L, Ctrl+E, Ctrl+R.
    void ToggleBold();
    void ToggleItalic();
    void ToggleUnderline();

    // The controls from the selection.
    void Refresh();
    // How the shown font is drawn when it is not installed; empty otherwise.
    QString FallbackNote() const { return fallbackNote_; }

    QComboBox* FontList() const { return fontList_; }
    QComboBox* SizeList() const { return sizeList_; }

  signals:
    // The user changed the font, size or boldness, which changes the size
    // the caption needs.
    void MeasureChanged();
    void FallbackNoteChanged(const QString& note);

  private:
    void MergeFormat(const QTextCharFormat& format);
    void FontEntered();
    void SizeEntered();
    QToolButton* MakeButton(const char* objectName, const char* icon, const char* hint);

    QTextEdit* editor_;
    QComboBox* fontList_ = nullptr;
    QComboBox* sizeList_ = nullptr;
    QToolButton* bold_ = nullptr;
    QToolButton* italic_ = nullptr;
    QToolButton* underline_ = nullptr;
    TColourPanel* colour_ = nullptr;
    QToolButton* alignLeft_ = nullptr;
    QToolButton* alignCenter_ = nullptr;
    QToolButton* alignRight_ = nullptr;
    QButtonGroup* alignment_ = nullptr;
    QString fallbackNote_;
    int shownPoints_ = 8;
};

// A font name as it may go into a caption: without control characters and
// the characters the font table of the rich text reserves, at most 63
// characters, blanks trimmed; empty when nothing is left.
QString CleanFontName(const QString& typed);

}  // namespace vidlomar
