/*
 * Adds to QApplication the suite's font substitutes, Qt's Italian texts, and a notify override
 * that turns an escaping exception into a reported defect.
 */
#include "platform/application.h"

#include "platform/fonts.h"
#include "platform/language.h"

#include <QMessageBox>

namespace platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    installFontSubstitutes();
    // Missing translations only log a warning; the program still starts.
    if (!useItalianLanguage(*this))
        qWarning("Qt's Italian translations are missing (package qt6-translations-l10n): standard dialogs "
                 "speak English");
}

bool Application::notify(QObject* receiver, QEvent* event) {
    QString defect;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        defect = QStringLiteral("Operazione interrotta per un errore del programma:\n") +
                 QString::fromUtf8(e.what());
    } catch (...) {
        defect = QStringLiteral("Operazione interrotta per un errore del programma.");
    }
    // A report set with setDefectReport replaces the error box. Returning false marks the event as
    // not handled.
    if (m_report)
        m_report(defect);
    else
        QMessageBox::critical(activeWindow(), QStringLiteral("Errore"), defect);
    return false;
}

} // namespace platform
