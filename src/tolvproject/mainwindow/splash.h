#pragma once

#include <QWidget>

class QLabel;

namespace tolvproject {

// The window shown while the forms are made.
class TSplashForm : public QWidget {
    Q_OBJECT
public:
    TSplashForm();
    QLabel* lblAttendere = nullptr;
};

} // namespace tolvproject
