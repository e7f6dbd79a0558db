#pragma once

#include <QApplication>
#include <functional>

namespace platform {

// The application object of each program of the suite: the fonts its printouts are laid out with, Qt's
// Italian texts and the Italian locale, and a last guard that turns an exception escaping an event
// handler (a defect: a field name a query lacks) into an error box instead of ending the program.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // How such a defect is told; by default an error box over the active window.
    void setDefectReport(std::function<void(const QString&)> report) { m_report = std::move(report); }

private:
    std::function<void(const QString&)> m_report;
};

} // namespace platform
