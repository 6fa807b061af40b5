#pragma once
// The fonts projects name, made to lay out on Linux as they did where the
// projects were made: each maps to an installed font of the same metrics
// (Liberation for Arial, Times New Roman and Courier New, DejaVu for Verdana
// and Tahoma), with Noto for Arabic text the Latin fonts lack.

#include <QString>

namespace vidlomar {

// Adds the substitutions to Qt's font matching; once per process, GUI thread.
void InstallCaptionFontSubstitutes();

// The installed family a project font name is drawn with ("Arial" gives
// "Liberation Sans"); other names come back unchanged.
QString CaptionFontFamily(const QString& family);

// The family Arabic letters are drawn with; empty when it is not installed.
QString CaptionArabicFamily();

}  // namespace vidlomar
