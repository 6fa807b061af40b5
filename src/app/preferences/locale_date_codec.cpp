/*
 * Converts day-count dates to text in the system's short date form and back; both directions use
 * one format, so written text reads back as the same day.
 */
#include "preferences/locale_date_codec.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

namespace vidlomar {
namespace {

constexpr qint64 kJulianDayOfEpoch = 2415019;  // 30 December 1899

QString ShortDateFormat() {
    QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    // A short year would lose the century on the way back, so "dd.MM.yy" becomes "dd.MM.yyyy".
    if (!format.contains("yyyy"))
        format.replace(QRegularExpression("y+"), "yyyy");
    return format;
}

}  // namespace

TDateCodec LocaleDateCodec() {
    return {[](TDateTime date) {
                const QDate day =
                    QDate::fromJulianDay(kJulianDayOfEpoch + static_cast<qint64>(date));
                return QLocale::system().toString(day, ShortDateFormat()).toStdString();
            },
            [](const std::string& text) -> std::optional<TDateTime> {
                const QDate day =
                    QLocale::system().toDate(QString::fromStdString(text), ShortDateFormat());
                if (!day.isValid())
                    return std::nullopt;
                return static_cast<TDateTime>(day.toJulianDay() - kJulianDayOfEpoch);
            }};
}

}  // namespace vidlomar
