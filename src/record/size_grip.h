#pragma once
// The capture area window's sizing grip: a 16 × 17 picture of diagonal ridges
// in the bottom-right corner, drawn here rather than shipped as a file.

#include <QWidget>

namespace vidlomar {

class TSizeGrip : public QWidget {
    Q_OBJECT
  public:
    explicit TSizeGrip(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vidlomar
