#pragma once
// The chooser of another movie, in the audio conversion's place of the book
// (page 17): the list `movieList` of saved projects in place of the bit
// rates, no page note, no conversion. Its title and subtitle are the
// caller's (append, or import of objects); OK is acceptable once a movie is
// chosen, and a double click chooses.

#include <QStringList>

#include "options/dialog_page.h"

class QListWidget;

namespace vidlomar {

class TMovieChooserPage : public TDialogPage {
    Q_OBJECT
  public:
    explicit TMovieChooserPage(QWidget* parent = nullptr);

    // The captions shown, and the project file each stands for.
    void Load(const QStringList& captions, const QStringList& projectFiles);
    // The chosen movie's project file; empty when none is chosen.
    QString ChosenProjectFile() const;
    QListWidget* List() const { return list_; }

    QString Heading() const override { return heading_; }
    QString Description() const override { return description_; }
    QString HelpTopic() const override;
    bool Acceptable() const override;
    void PageShown() override;
    void SetTexts(const QString& heading, const QString& description);

  signals:
    // A double click on a movie: the dialog takes it as OK.
    void Chosen();

  private:
    QListWidget* list_ = nullptr;
    QString heading_;
    QString description_;
};

}  // namespace vidlomar
