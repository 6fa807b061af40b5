// A small desktop application the recording tests work in: a menu, a text
// field and a button that opens a dialog. It takes its place and size from
// the command line ("--place x,y,w,h") so a test knows where each part is,
// and prints each button click it receives to standard output.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // A steady caret, so that a picture taken later shows what a capture saw.
    QApplication::setCursorFlashTime(0);
    QRect geometry(100, 100, 420, 260);
    const QStringList arguments = app.arguments();
    const int at = arguments.indexOf("--place");
    if (at >= 0 && at + 1 < arguments.size()) {
        const QStringList parts = arguments[at + 1].split(',');
        if (parts.size() == 4)
            geometry =
                QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
    }

    QMainWindow window;
    window.setWindowTitle("Demo Desk");
    QMenu* file = window.menuBar()->addMenu("&File");
    file->addAction("&New note");
    file->addAction("&Open note");
    file->addSeparator();
    file->addAction("E&xit", &app, &QApplication::quit);

    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    auto* field = new QLineEdit(central);
    field->setObjectName("field");
    auto* button = new QPushButton("Details...", central);
    button->setObjectName("detailsButton");
    layout->addWidget(new QLabel("Note:", central));
    layout->addWidget(field);
    layout->addWidget(button);
    layout->addStretch();
    window.setCentralWidget(central);

    // The dialog opens a little after the click, as a slow program's would:
    // the click's frame is taken first, the dialog's window comes after it.
    QObject::connect(button, &QPushButton::clicked, &window, [&window] {
        std::printf("clicked detailsButton\n");
        std::fflush(stdout);
        QTimer::singleShot(1000, &window, [&window] {
            QDialog dialog(&window);
            dialog.setWindowTitle("Details");
            auto* dialogLayout = new QVBoxLayout(&dialog);
            dialogLayout->addWidget(new QLabel("The details of this note.", &dialog));
            auto* close = new QPushButton("Close", &dialog);
            QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
            dialogLayout->addWidget(close);
            dialog.resize(240, 120);
            dialog.exec();
        });
    });
    QObject::connect(field, &QLineEdit::textChanged, [](const QString& text) {
        std::printf("text %s\n", text.toUtf8().constData());
        std::fflush(stdout);
    });

    window.setGeometry(geometry);
    window.show();
    // Where a test clicks, in screen pixels, once the window manager placed
    // the window.
    auto* label = central->findChild<QLabel*>();
    QTimer::singleShot(500, &window, [&, label] {
        const auto print = [](const char* name, const QWidget* widget, QPoint at) {
            const QPoint point = widget->mapToGlobal(at);
            std::printf("at %s %d %d\n", name, point.x(), point.y());
        };
        print("menu", window.menuBar(),
              window.menuBar()->actionGeometry(file->menuAction()).center());
        print("field", field, field->rect().center());
        print("button", button, button->rect().center());
        print("label", label, label->rect().center());
        std::printf("ready\n");
        std::fflush(stdout);
    });
    return app.exec();
}
