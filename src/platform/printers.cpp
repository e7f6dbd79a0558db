/*
 * Builds the program's list of printers and keeps track of which one jobs go to. forThisMachine
 * wraps each printer Qt reports in a SystemPrinter and appends the virtual PDF printer last.
 * SystemPrinter::startJob hands back a SystemPrintJob that owns a QPrinter set up from
 * JobSettings. PrinterRegistry picks printers by index: the current one is the user's choice when
 * set, otherwise the default. PdfPrinterSwitch uses rememberCurrent and makeDefault to make the
 * PDF printer the default for one scope and to restore the remembered printer when the scope ends.
 */
#include "platform/printers.h"

#include "platform/pdfprinter.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace platform {

// A fixed name, compared by equality against each driver's name() wherever the PDF printer is
// looked up.
QString virtualPdfPrinterName() {
    return QStringLiteral("doPDF v7");
}

// The fallback for drivers that report no papers. A4 comes first, so it is the paper used unless
// the job asks for another.
QList<QPageSize> PrinterDriver::papers() const {
    return {QPageSize(QPageSize::A4), QPageSize(QPageSize::A3), QPageSize(QPageSize::A5),
            QPageSize(QPageSize::Letter), QPageSize(QPageSize::Legal)};
}

namespace {

// A printer of the machine, reached through Qt's print support (CUPS).
class SystemPrinter : public PrinterDriver {
public:
    explicit SystemPrinter(const QPrinterInfo& info) : m_info(info) {
        // A throwaway QPrinter in HighResolution mode is opened only to read the device
        // resolution. It is cached once as a square size, so resolution() never probes again.
        QPrinter probe(m_info, QPrinter::HighResolution);
        const int dpi = probe.resolution();
        m_resolution = QSize(dpi, dpi);
    }
    QString name() const override { return m_info.printerName(); }
    QSize resolution() const override { return m_resolution; }
    std::unique_ptr<PrintJob> startJob(const JobSettings& settings, QString* error) override;
    QList<QPageSize> papers() const override {
        QList<QPageSize> sizes = m_info.supportedPageSizes();
        const QPageSize usual = m_info.defaultPageSize();
        if (sizes.isEmpty())
            return PrinterDriver::papers();
        // The printer's usual paper first.
        if (usual.isValid() && sizes.removeAll(usual) > 0)
            sizes.prepend(usual);
        return sizes;
    }

private:
    QPrinterInfo m_info;
    QSize m_resolution;
};

class SystemPrintJob : public PrintJob {
public:
    SystemPrintJob(const QPrinterInfo& info, const JobSettings& settings)
        : m_printer(info, QPrinter::HighResolution) {
        m_printer.setDocName(settings.title);
        // An invalid paper leaves the page size the QPrinter already has, as JobSettings promises.
        if (settings.paper.isValid())
            m_printer.setPageSize(settings.paper);
        m_printer.setPageOrientation(settings.orientation);
    }
    QPaintDevice* device() override { return &m_printer; }
    bool newPage() override {
        if (m_printer.newPage())
            return true;
        m_error = QStringLiteral("La stampante %1 non accetta una nuova pagina").arg(m_printer.printerName());
        return false;
    }
    bool finish() override {
        // This only reads the QPrinter's state after the painter has ended. Any state other than
        // Error counts as success.
        if (m_printer.printerState() == QPrinter::Error) {
            m_error = QStringLiteral("Errore di stampa su %1").arg(m_printer.printerName());
            return false;
        }
        return true;
    }
    void abort() override { m_printer.abort(); }

private:
    QPrinter m_printer;
};

std::unique_ptr<PrintJob> SystemPrinter::startJob(const JobSettings& settings, QString* error) {
    // The printer is looked up again by name when the job starts, so one removed since the
    // registry was built gives nullptr and a message instead of a job.
    if (!QPrinterInfo::printerInfo(m_info.printerName()).isNull())
        return std::make_unique<SystemPrintJob>(m_info, settings);
    if (error)
        *error = QStringLiteral("La stampante %1 non è più installata").arg(m_info.printerName());
    return nullptr;
}

} // namespace

PrinterRegistry::PrinterRegistry(std::vector<std::shared_ptr<PrinterDriver>> printers,
                                 const QString& defaultName, QObject* parent)
    : QObject(parent), m_printers(std::move(printers)) {
    // The first printer whose name matches becomes the default. When no name matches, m_default
    // stays -1.
    for (int i = 0; i < count(); ++i) {
        if (m_printers[size_t(i)]->name() == defaultName) {
            m_default = i;
            break;
        }
    }
}

PrinterRegistry::~PrinterRegistry() = default;

std::unique_ptr<PrinterRegistry> PrinterRegistry::forThisMachine(Prompts& prompts) {
    std::vector<std::shared_ptr<PrinterDriver>> printers;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        printers.push_back(std::make_shared<SystemPrinter>(info));
    // The PDF printer is always appended after the system printers, so its index is count() - 1.
    printers.push_back(std::make_shared<VirtualPdfPrinter>(prompts));
    QString defaultName = QPrinterInfo::defaultPrinterName();
    if (defaultName.isEmpty())
        defaultName = virtualPdfPrinterName();
    return std::make_unique<PrinterRegistry>(std::move(printers), defaultName);
}

QStringList PrinterRegistry::printerNames() const {
    QStringList names;
    for (const auto& p : m_printers)
        names.append(p->name());
    return names;
}

int PrinterRegistry::currentIndex() const {
    // For example, with no choice (-1) and default 2, jobs go to printer 2; once choose(0) is
    // called they go to 0 whatever the default is.
    return m_chosen >= 0 ? m_chosen : m_default;
}

PrinterDriver* PrinterRegistry::current() const {
    const int i = currentIndex();
    return i >= 0 ? m_printers[size_t(i)].get() : nullptr;
}

QString PrinterRegistry::currentName() const {
    const PrinterDriver* p = current();
    return p ? p->name() : QString();
}

void PrinterRegistry::choose(int index) {
    // An out-of-range index is not an error: it falls back to -1, so the current printer follows
    // the default.
    m_chosen = (index >= 0 && index < count()) ? index : -1;
}

// The first printer with that name wins. An unknown name returns false and leaves the previous
// choice untouched.
bool PrinterRegistry::choose(const QString& name) {
    for (int i = 0; i < count(); ++i) {
        if (m_printers[size_t(i)]->name() == name) {
            m_chosen = i;
            return true;
        }
    }
    return false;
}

QString PrinterRegistry::defaultName() const {
    return m_default >= 0 ? m_printers[size_t(m_default)]->name() : QString();
}

// The user's choice is cleared before matching, so even a name that matches nothing resets the
// current printer to follow the default.
int PrinterRegistry::makeDefault(const QString& name) {
    m_chosen = -1;
    int made = 0;
    // The loop does not stop at the first match. With equal names, the last one stays default and
    // a signal is emitted for each match.
    for (int i = 0; i < count(); ++i) {
        if (m_printers[size_t(i)]->name() != name)
            continue;
        m_default = i;
        ++made;
        Q_EMIT defaultChanged(name);
    }
    return made;
}

QString PrinterRegistry::rememberCurrent() {
    const QString name = currentName();
    // The stored name is overwritten only when a current printer exists; otherwise the caller gets
    // an empty name and the old one stays.
    if (currentIndex() >= 0)
        m_remembered = name;
    return name;
}

PdfPrinterSwitch::PdfPrinterSwitch(PrinterRegistry& registry, const QString& pdfPrinter)
    : m_registry(registry) {
    // The current printer is remembered first, because makeDefault clears the user's choice and so
    // changes what is current.
    m_registry.rememberCurrent();
    if (m_registry.remembered() != pdfPrinter)
        m_registry.makeDefault(pdfPrinter);
}

PdfPrinterSwitch::~PdfPrinterSwitch() {
    // The remembered name is made the default again. If nothing was ever remembered, the name is
    // empty, nothing matches, and only the choice is cleared.
    m_registry.makeDefault(m_registry.remembered());
}

} // namespace platform
