/*
 * Filters events before the watched object gets them: tool tips starting with "*" are resolved
 * when they are about to show, and key presses are offered to a handler first. Returning true
 * consumes the event.
 */
#include "hooks/ui_hooks.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>
#include <QWidget>

namespace vidlomar {

QString THintHook::Resolve(const QString& hint) const {
    if (!hint.startsWith('*'))
        return hint;
    const QString name = hint.mid(1);
    return describe_ ? describe_(name) : name;
}

bool THintHook::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->toolTip().startsWith('*')) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                               Resolve(widget->toolTip()), widget);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool TKeyMessageHook::eventFilter(QObject* watched, QEvent* event) {
    if (enabled_ && handler_ && event->type() == QEvent::KeyPress) {
        // A key the handler did not use goes on to the watched object as usual.
        if (handler_(static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vidlomar
