#pragma once
// What the screenshot tools share once their display runs: a fresh home and
// config folder holding sample projects written by make-sample, and the whole
// screen saved as FOLDER/WIDTHxHEIGHT-NAME.png.

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/shots_display.h"
#include "support/temp_folder.h"

namespace vidlomar::testing {

// Points VIDLOMAR_HOME and XDG_CONFIG_HOME into a folder of its own, before
// the tool makes its application.
class ShotsHome {
  public:
    explicit ShotsHome(std::string makeSample) : makeSample_(std::move(makeSample)) {
        ::setenv("VIDLOMAR_HOME", Home().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", temp_.File("config").c_str(), 1);
    }
    // Writes the sample project as Projects/`name`.vqp; false when make-sample fails.
    bool AddSample(const std::string& name = "Sample") const {
        const std::string make =
            makeSample_ + " --home " + Home() + " --name " + name + " > /dev/null 2>&1";
        return std::system(make.c_str()) == 0;
    }
    std::string Home() const { return temp_.File("home"); }
    QString ProjectFile(const std::string& name = "Sample") const {
        return QString::fromStdString(Home() + "/Projects/" + name + ".vqp");
    }

  private:
    TempFolder temp_;
    std::string makeSample_;
};

class ShotsFolder {
  public:
    ShotsFolder(const ShotsDisplay& display, const QString& folder)
        : folder_(folder), size_(QString("%1x%2").arg(display.WidthPx()).arg(display.HeightPx())) {
        QDir().mkpath(folder_);
    }
    // Lets pending painting run for `settleMs`, then saves the whole screen.
    void Shoot(const QString& name, int settleMs = 300) const {
        if (settleMs > 0)
            QTest::qWait(settleMs);
        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
        const QString file = QString("%1/%2-%3.png").arg(folder_, size_, name);
        screen.save(file);
        std::printf("%s\n", file.toStdString().c_str());
    }

  private:
    QString folder_;
    QString size_;
};

}  // namespace vidlomar::testing
