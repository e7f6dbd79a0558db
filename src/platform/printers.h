#pragma once

#include <QList>
#include <QObject>
#include <QPageLayout>
#include <QPageSize>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QPaintDevice;

namespace platform {

class Prompts;

// The name under which the built-in PDF printer appears among the printers.
QString virtualPdfPrinterName();

// What a job is begun with.
struct JobSettings {
    QString title; // the document title: the spooler's job name, the PDF's title and offered file name
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QPageSize paper; // the printer's own paper when not valid
};

// One job in progress on a printer: the device a painter draws on and its page breaks.
// The order of calls is: device() painted on; newPage() between pages; then either finish() after the
// painter has ended, or abort() while the painter is still active (the job is then dropped).
class PrintJob {
public:
    virtual ~PrintJob() = default;
    virtual QPaintDevice* device() = 0;
    [[nodiscard]] virtual bool newPage() = 0;
    // Asks now where the finished job is to go, where the printer asks that (the PDF printer's save
    // dialog), instead of once it is finished. False when it will not get there: errorString() says why,
    // or is empty when the user cancelled. A printer that asks nothing: true.
    [[nodiscard]] virtual bool chooseDestination() { return true; }
    // Hands the finished job over (to the spooler, or to a file). False when it did not get there:
    // errorString() says why, or is empty when the user cancelled.
    [[nodiscard]] virtual bool finish() = 0;
    virtual void abort() = 0;
    QString errorString() const { return m_error; }

protected:
    QString m_error;
};

// A printer the program can print on.
class PrinterDriver {
public:
    virtual ~PrinterDriver() = default;
    virtual QString name() const = 0;
    // Device pixels per inch across and down.
    virtual QSize resolution() const = 0;
    // Starts a job; nullptr with *error set when the printer cannot take it.
    [[nodiscard]] virtual std::unique_ptr<PrintJob> startJob(const JobSettings& settings, QString* error) = 0;
    // The papers it takes, the one it uses unless told otherwise first; the usual office sizes unless
    // the printer says.
    virtual QList<QPageSize> papers() const;
};

// The printers of the program, with its current and its default printer. These are the program's own:
// choosing or switching a printer here never touches the user's system settings.
//
// The current printer is the one chosen by the user for this run, or - when none was chosen - whatever
// printer is the default at the moment a job begins (index -1, "follow the default").
class PrinterRegistry : public QObject {
    Q_OBJECT
public:
    // defaultName: the printer that is the default at start; the first printer of that name.
    PrinterRegistry(std::vector<std::shared_ptr<PrinterDriver>> printers, const QString& defaultName,
                    QObject* parent = nullptr);
    ~PrinterRegistry() override;

    // The machine's printers (CUPS) followed by the virtual PDF printer, whose save dialog goes through
    // `prompts`. The system's default printer is the default; without one, the PDF printer is.
    static std::unique_ptr<PrinterRegistry> forThisMachine(Prompts& prompts);

    int count() const { return int(m_printers.size()); }
    QStringList printerNames() const;
    PrinterDriver& printer(int index) const { return *m_printers[size_t(index)]; }

    // Index of the printer jobs go to now; -1 only when there is no printer to follow.
    int currentIndex() const;
    PrinterDriver* current() const;
    QString currentName() const;
    // The user's choice for this run.
    void choose(int index);
    [[nodiscard]] bool choose(const QString& name);
    // Jobs go to the default printer again, whichever it is when they begin.
    void followDefault() { m_chosen = -1; }

    int defaultIndex() const { return m_default; }
    QString defaultName() const;
    // Makes each printer named `name` the default in turn (so the last of equal names stays it) and
    // has the current printer follow the default. A name that matches no printer changes nothing but
    // the following. Returns the number of printers made default.
    int makeDefault(const QString& name);

    // The printer remembered for a PDF print (see PdfPrinterSwitch). rememberCurrent() takes the
    // current printer's name; when there is none it gives an empty name and keeps the old one.
    QString rememberCurrent();
    const QString& remembered() const { return m_remembered; }

Q_SIGNALS:
    // Emitted for every printer made default, also when it already was.
    void defaultChanged(const QString& name);

private:
    std::vector<std::shared_ptr<PrinterDriver>> m_printers;
    int m_chosen = -1;
    int m_default = -1;
    QString m_remembered;
};

// The switch around a PDF print: remembers the current printer, makes the PDF printer the default
// unless the remembered one already is it, and makes the remembered printer the default again when
// the scope ends - on every path out, a failed or cancelled job included.
class PdfPrinterSwitch {
public:
    explicit PdfPrinterSwitch(PrinterRegistry& registry, const QString& pdfPrinter = virtualPdfPrinterName());
    ~PdfPrinterSwitch();
    PdfPrinterSwitch(const PdfPrinterSwitch&) = delete;
    PdfPrinterSwitch& operator=(const PdfPrinterSwitch&) = delete;

private:
    PrinterRegistry& m_registry;
};

} // namespace platform
