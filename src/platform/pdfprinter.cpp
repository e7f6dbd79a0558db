#include "platform/pdfprinter.h"

#include "platform/prompts.h"
#include "platform/tempworkfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QStandardPaths>
#include <optional>

namespace platform {

namespace {
const QString kJobFile = QStringLiteral("job.pdf");
} // namespace

class PdfJob : public PrintJob {
public:
    PdfJob(VirtualPdfPrinter& printer, const JobSettings& settings)
        : m_printer(printer), m_title(settings.title), m_folder(TempWorkFolder::Kind::PrintJob) {
        // The file is written aside and only moved where the user says once the job is complete, as a
        // printer driver would: a job dropped half-way leaves no file behind (and one killed leaves a
        // folder the next start recognises by its lock).
        m_file = m_folder.filePath(kJobFile);
        m_writer = std::make_unique<QPdfWriter>(m_file);
        m_writer->setResolution(VirtualPdfPrinter::Resolution);
        m_writer->setPageLayout(
            QPageLayout(settings.paper.isValid() ? settings.paper : QPageSize(QPageSize::A4),
                        settings.orientation, QMarginsF(0, 0, 0, 0)));
        m_writer->setTitle(settings.title);
        m_writer->setCreator(printer.name());
    }
    bool valid() const { return m_folder.isValid(); }

    QPaintDevice* device() override { return m_writer.get(); }
    bool newPage() override {
        if (m_writer->newPage())
            return true;
        m_error = QStringLiteral("Impossibile aggiungere una pagina al file PDF");
        return false;
    }
    bool chooseDestination() override {
        m_target = askTarget();
        return m_target.has_value();
    }
    bool finish() override {
        m_writer.reset(); // closes the file
        if (!QFileInfo::exists(m_file)) {
            m_error = QStringLiteral("Il file PDF non è stato scritto");
            return false;
        }
        // Asked now unless the job asked when it began.
        const std::optional<QString> target = m_target ? m_target : askTarget();
        if (!target)
            return false; // cancelled: nothing to report
        // The save dialog has already asked before replacing a file.
        if (QFileInfo::exists(*target) && !QFile::remove(*target)) {
            m_error = QStringLiteral("Impossibile sostituire il file %1").arg(*target);
            return false;
        }
        if (!QFile::rename(m_file, *target)) {
            m_error = QStringLiteral("Impossibile scrivere il file %1").arg(*target);
            return false;
        }
        m_printer.setFolder(QFileInfo(*target).absolutePath());
        return true;
    }
    void abort() override {}

private:
    // The save dialog, offering the job's title in the folder last saved to; nothing when cancelled.
    std::optional<QString> askTarget() const {
        const QString offered =
            QDir(m_printer.folder()).filePath(VirtualPdfPrinter::offeredFileName(m_title));
        std::optional<QString> target =
            m_printer.m_prompts.saveFileName(QStringLiteral("%1 - Salva il file PDF").arg(m_printer.name()),
                                             offered, QStringLiteral("File PDF (*.pdf)"));
        if (target && target->isEmpty())
            target.reset();
        return target;
    }

    VirtualPdfPrinter& m_printer;
    QString m_title;
    TempWorkFolder m_folder;
    QString m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    std::optional<QString> m_target; // where the user said, when asked as the job began
};

VirtualPdfPrinter::VirtualPdfPrinter(Prompts& prompts, const QString& name)
    : m_prompts(prompts), m_name(name) {
    m_folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (m_folder.isEmpty() || !QFileInfo(m_folder).isDir())
        m_folder = QDir::homePath();
}

std::unique_ptr<PrintJob> VirtualPdfPrinter::startJob(const JobSettings& settings, QString* error) {
    auto job = std::make_unique<PdfJob>(*this, settings);
    if (job->valid())
        return job;
    if (error)
        *error = QStringLiteral("Impossibile creare il file temporaneo del PDF");
    return nullptr;
}

QString VirtualPdfPrinter::offeredFileName(const QString& title) {
    QString name = title.trimmed();
    // Names brought over from Windows: keep them valid on either system.
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : name) {
        if (forbidden.contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    }
    if (name.isEmpty())
        name = QStringLiteral("documento");
    if (!name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        name += QStringLiteral(".pdf");
    return name;
}

} // namespace platform
