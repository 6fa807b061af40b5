#include "caption/caption_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <array>

namespace vidlomar {
namespace {

struct TFontMapping {
    const char* projectName;
    const char* installed;
};

// Same advance widths (Liberation is metric-compatible; DejaVu Sans grew
// from Verdana's design, and its condensed cut is close to Tahoma's widths).
constexpr std::array<TFontMapping, 10> kMappings = {{
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"Verdana", "DejaVu Sans"},
    {"Tahoma", "DejaVu Sans Condensed"},
}};

constexpr const char* kArabicFallback = "Noto Sans Arabic";

bool Installed(const QString& family) {
    return QFontDatabase::hasFamily(family);
}

}  // namespace

QString CaptionFontFamily(const QString& family) {
    for (const TFontMapping& mapping : kMappings) {
        if (family.compare(QLatin1String(mapping.projectName), Qt::CaseInsensitive) != 0)
            continue;
        const QString installed = QString::fromLatin1(mapping.installed);
        if (Installed(installed))
            return installed;
        // Without the condensed cut, the regular one.
        if (installed.endsWith(QLatin1String(" Condensed")))
            return installed.left(installed.size() - 10);
        return installed;
    }
    return family;
}

QString CaptionArabicFamily() {
    // Looked up once per process, so a font installed later is not noticed until a restart.
    static const QString family = Installed(QString::fromLatin1(kArabicFallback))
                                      ? QString::fromLatin1(kArabicFallback)
                                      : QString();
    return family;
}

void InstallCaptionFontSubstitutes() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    for (const TFontMapping& mapping : kMappings) {
        const QString name = QString::fromLatin1(mapping.projectName);
        if (Installed(name))
            continue;  // the real font is there
        QFont::insertSubstitutions(name,
                                   {CaptionFontFamily(name), QString::fromLatin1(kArabicFallback)});
    }
}

}  // namespace vidlomar
