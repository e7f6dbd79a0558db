/*
 * Holds the program-wide state: the open year made from the installation paths, its session, the
 * exit state and the printers. Printers are made lazily, the registry first and then the printer
 * object built on it.
 */
#include "shared/programma.h"

#include "platform/printer.h"
#include "platform/printers.h"
#include "shared/attesa.h"
#include "shared/openyear.h"
#include "shared/sessioneanno.h"

#include <QWidget>

namespace shared {

Programma::Programma(platform::Prompts& prompts, platform::Environment environment)
    : m_prompts(prompts), m_environment(std::move(environment)),
      m_annoAperto(std::make_unique<OpenYear>(m_environment.paths)),
      m_sessione(std::make_unique<SessioneAnno>(*m_annoAperto, prompts)) {
    // The lambda reads the year at each call, so the notice names the year that is open at that
    // moment.
    m_annoAperto->setWaitNotice(avvisoAttesaArchivio([this] { return m_annoAperto->year(); }));
}

Programma::~Programma() = default;

void Programma::chiudiAnno() {
    m_annoAperto->close();
}

QString Programma::IdEnte() const {
    return m_annoAperto->idEnte();
}

void Programma::setIdEnte(const QString& idEnte) {
    m_annoAperto->setIdEnte(idEnte);
}

void Programma::terminate(int exitCode) {
    // Only the first call counts: its exit code stands and the callback runs once.
    if (m_terminated)
        return;
    m_terminated = true;
    m_exitCode = exitCode;
    if (QWidget* finestra = finestraPrincipale())
        finestra->hide();
    if (m_onTerminate)
        m_onTerminate(exitCode);
}

platform::PrinterRegistry& Programma::printers() {
    if (!m_printers)
        m_printers = platform::PrinterRegistry::forThisMachine(m_prompts);
    return *m_printers;
}

platform::Printer& Programma::printer() {
    if (!m_printer)
        m_printer = std::make_unique<platform::Printer>(printers());
    return *m_printer;
}

void Programma::setPrinters(std::unique_ptr<platform::PrinterRegistry> registry) {
    // The printer object was built on the old registry, so it goes before that registry does;
    // printer() then builds it again on the new one.
    m_printer.reset();
    m_printers = std::move(registry);
}

} // namespace shared
