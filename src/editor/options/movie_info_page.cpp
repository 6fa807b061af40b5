/*
 * Carries the descriptive texts of a project between its settings and a form. Load fills the
 * fields from UTF-8 strings and Store writes them back the same way, without checking or trimming
 * them. The project folder is only read, to build the heading, and Store leaves it alone.
 */
#include "options/movie_info_page.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "options/project_name_page.h"
#include "project/project_settings.h"
#include "strings/ui_text.h"

namespace vidlomar {
namespace {

QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

TMovieInfoPage::TMovieInfoPage(QWidget* parent) : TDialogPage(parent) {
    setObjectName("movieInfoPage");
    auto* layout = new QFormLayout(this);
    // Builds one labelled line and adds it to the form, so the order of the calls below is the
    // order on screen. A maxLength of 0 leaves QLineEdit's own default limit in place.
    const auto edit = [this, layout](const char* objectName, const char* labelKey, int maxLength) {
        auto* line = new QLineEdit(this);
        line->setObjectName(objectName);
        if (maxLength > 0)
            line->setMaxLength(maxLength);
        layout->addRow(Text(labelKey), line);
        return line;
    };
    movieName_ = edit("movieName", "MovieNameLabel", 0);
    // The limits count UTF-16 units, not stored bytes: 42 letters "é" fit and take 84 bytes in
    // UTF-8. QLineEdit applies them to text set by Load as well as to typing.
    author_ = edit("author", "MovieAuthorLabel", 42);
    company_ = edit("company", "MovieCompanyLabel", 42);
    email_ = edit("email", "MovieEmailLabel", 42);
    website_ = edit("website", "MovieWebsiteLabel", 42);
    copyright_ = edit("copyright", "MovieCopyrightLabel", 48);
    description_ = new QPlainTextEdit(this);
    description_->setObjectName("description");
    layout->addRow(Text("ProjectDescriptionLabel"), description_);
}

void TMovieInfoPage::Load(const TProjectSettings& project) {
    folder_ = FromUtf8(project.Folder);
    movieName_->setText(FromUtf8(project.Name));
    author_->setText(FromUtf8(project.Author));
    company_->setText(FromUtf8(project.Company));
    email_->setText(FromUtf8(project.Email));
    website_->setText(FromUtf8(project.Website));
    copyright_->setText(FromUtf8(project.Copyright));
    description_->setPlainText(FromUtf8(project.Description));
}

void TMovieInfoPage::Store(TProjectSettings& project) const {
    project.Name = movieName_->text().toStdString();
    project.Author = author_->text().toStdString();
    project.Company = company_->text().toStdString();
    project.Email = email_->text().toStdString();
    project.Website = website_->text().toStdString();
    project.Copyright = copyright_->text().toStdString();
    project.Description = description_->toPlainText().toStdString();
}

QString TMovieInfoPage::Heading() const {
    return ProjectFolderHeading(folder_);
}

QString TMovieInfoPage::Description() const {
    return ProjectFolderDescription();
}

void TMovieInfoPage::PageShown() {
    movieName_->setFocus();
}

}  // namespace vidlomar
