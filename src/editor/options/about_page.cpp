/*
 * Builds the about page as one centred column of labels and formats the version strings shown
 * there. The version numbers come from macros set at build time, the captions from Text(). The
 * constructor does all the layout once; Heading() and Description() only supply texts on request.
 */
#include "options/about_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "strings/ui_text.h"

namespace vidlomar {

QString VersionText(int major, int minor, int release, int build) {
    return QString("%1.%2.%3 Build %4").arg(major).arg(minor).arg(release).arg(build);
}

QString ProgramVersionText() {
    return VersionText(VIDLOMAR_VERSION_MAJOR, VIDLOMAR_VERSION_MINOR, VIDLOMAR_VERSION_RELEASE,
                       VIDLOMAR_VERSION_BUILD);
}

QString PlayerVersion() {
    return QStringLiteral(VIDLOMAR_RUFFLE_VERSION);
}

TAboutPage::TAboutPage(QWidget* parent) : TDialogPage(parent) {
    setObjectName("aboutPage");
    auto* layout = new QVBoxLayout(this);
    // Each call appends its row below the previous one, so the order of the calls is the order on
    // the page. The label is returned for callers that restyle it or enable its link.
    const auto label = [this, layout](const char* objectName, const QString& text) {
        auto* line = new QLabel(text, this);
        line->setObjectName(objectName);
        line->setAlignment(Qt::AlignCenter);
        layout->addWidget(line);
        return line;
    };
    layout->addStretch(1);
    QLabel* product = label("productLabel", Text("ProductName"));
    QFont big = product->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.6);
    product->setFont(big);
    // Isolated, so the Latin version keeps its order inside the Arabic line.
    const auto isolated = [](const QString& text) { return QChar(0x2066) + text + QChar(0x2069); };
    label("versionlabel", Text("AboutVersion").arg(isolated(ProgramVersionText())));
    if (!PlayerVersion().isEmpty())
        label("Label129", Text("AboutPlayerVersion").arg(isolated(PlayerVersion())));
    layout->addSpacing(12);
    // arg() replaces both %1 marks, so the link and the visible text stay the same. Escaping keeps
    // characters such as & from being read as markup.
    QLabel* support = label(
        "supportLabel",
        QString("<a href=\"mailto:%1\">%1</a>").arg(Text("AboutSupportAddress").toHtmlEscaped()));
    support->setOpenExternalLinks(true);
    QLabel* web = label(
        "webLabel",
        QString("<a href=\"https://%1\">%1</a>").arg(Text("AboutWebAddress").toHtmlEscaped()));
    web->setOpenExternalLinks(true);
    layout->addStretch(1);
}

QString TAboutPage::Heading() const {
    return Text("AboutHeading") + " " + Text("ProductName");
}

QString TAboutPage::Description() const {
    return Text("AboutText");
}

}  // namespace vidlomar
