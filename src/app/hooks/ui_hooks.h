#pragma once
// The two application-wide event hooks of the main window: hint texts that
// name a frame object ("*" + name) show that object's description, and
// key presses go to the editor's shortcuts while the shortcut switch is on.

#include <QObject>
#include <QString>
#include <functional>

class QKeyEvent;

namespace vidlomar {

class THintHook : public QObject {
    Q_OBJECT
  public:
    using Describe = std::function<QString(const QString& objectName)>;
    explicit THintHook(QObject* parent = nullptr) : QObject(parent) {}
    // The frame object descriptions; until set, the name itself is shown.
    void SetDescriber(Describe describe) { describe_ = std::move(describe); }
    QString Resolve(const QString& hint) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Describe describe_;
};

class TKeyMessageHook : public QObject {
    Q_OBJECT
  public:
    // Returns true when the key was used.
    using Handler = std::function<bool(QKeyEvent*)>;
    explicit TKeyMessageHook(QObject* parent = nullptr) : QObject(parent) {}
    void SetHandler(Handler handler) { handler_ = std::move(handler); }
    // On from start-up; off while the movie options dialog is open.
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Enabled() const { return enabled_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Handler handler_;
    bool enabled_ = true;
};

}  // namespace vidlomar
