#pragma once
// The controls the object pages share: a colour panel, the time lists, the
// typed number lists and the transition list, and the context the main
// window hands an object page.

#include <QComboBox>
#include <QPushButton>
#include <QStringList>
#include <optional>
#include <string>

#include "editing/object_properties.h"
#include "rtf/rich_text.h"

class QLabel;
class QGridLayout;

namespace vidlomar {

class TFrames;
class TFrameOperations;

// What an object page needs besides the object's row.
struct TObjectPageContext {
    TFrames* frames = nullptr;
    // For a box's success and failure captions (their SubFrameIDs).
    TFrameOperations* operations = nullptr;
    int frameCount = 0;     // the "go to frame" list
    QStringList movies;     // the "go to movie" list: the project list's entries
    QString projectFolder;  // where a new image picture is copied, with "/"
    THighlightDefaults highlightDefaults;
    // The project's caption font, size and colour, and the last alignment:
    // new success and failure captions, and a new caption's text.
    TTextStyle captionStyle;
    TParagraphAlign captionAlign = TParagraphAlign::Left;
    // Just created: a text entry box gets its captions, a caption its
    // defaults and its size.
    bool newObject = false;
    // The caption page.
    QString imagesFolder;           // the caption styles, ending in "/"
    int captionSpeed = 50;          // the project's CaptionSpeed
    int captionIndent = 0;          // the project's Indent
    bool autoSizeCaptions = false;  // the preference AutoSizeCaptions
};

// A colour (0x00BBGGRR) shown as a swatch; clicking it opens the colour
// dialog.
class TColourPanel : public QPushButton {
    Q_OBJECT
  public:
    explicit TColourPanel(QWidget* parent = nullptr);
    int32_t Colour() const { return colour_; }
    void SetColour(int32_t colour);

  signals:
    void ColourChanged();

  private:
    void Choose();
    int32_t colour_ = 0;
};

// A list that takes typed numbers: the time lists (seconds, shown "0.00")
// and the frame width and transparency lists. A caption's time list cleans
// what is typed as SanitiseTimeEntry does, so that no number there reads as 2.
class TNumberList : public QComboBox {
    Q_OBJECT
  public:
    enum TKind { DisplayTime, AppearAfter, WholeNumber, CaptionTime };
    TNumberList(TKind kind, QWidget* parent = nullptr);

    // Whole lists: `low` .. `high`, `fallback` for a text that is no number.
    void SetWholeRange(int low, int high, int fallback);
    // A display time list that ends with "Static".
    void AddStatic();

    // Time lists: twentieths of a second.
    void SetTwentieths(int twentieths);
    // Twentieths, kStaticTiming for "Static"; the value shown last when the
    // text typed is no number.
    int Twentieths() const;
    // Whole lists.
    void SetWhole(int value);
    int Whole() const;

  private:
    // Leaving the list shows what it will store.
    void Settle();
    std::optional<int> Entered() const;

    TKind kind_;
    int low_ = 0;
    int high_ = 0;
    int fallback_ = 0;
    int shown_ = 0;  // twentieths or the whole number shown last
};

// The four transition names; a stored text that is none of them selects
// nothing, and then an empty text is stored.
QComboBox* MakeTransitionList(QWidget* parent);
void SelectTransition(QComboBox* list, const std::string& stored);
std::string SelectedTransition(const QComboBox* list);

// A label with an access key for `control` in column 0 of `grid`, the
// control in column 1.
QLabel* AddGridRow(QGridLayout* grid, int row, const QString& text, QWidget* control);

// A label with an access key for `buddy`, never narrower than its text: the
// underlined access letter stops the Arabic letters around it from joining,
// which draws the word wider than the text measures.
QLabel* MakeAccessLabel(const QString& text, QWidget* buddy, QWidget* parent);

// The first "%s" or "%d" in `pattern` replaced by `value` or `number`.
QString WithValue(const QString& pattern, const QString& value);
QString WithNumber(const QString& pattern, int number);

}  // namespace vidlomar
