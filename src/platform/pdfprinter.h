#pragma once

#include "platform/printers.h"

namespace platform {

class Prompts;

// The built-in virtual printer: writes each job as a PDF file (600 dpi, no margins, A4 unless the job asks
// for another paper) and, once the job is complete, offers its title as the file name in a save dialog.
// A cancelled dialog drops the file. Until then the job is job.pdf in a folder of its own among the
// temporary files (TempWorkFolder), which the next start removes when the program is killed meanwhile.
class VirtualPdfPrinter : public PrinterDriver {
public:
    static constexpr int Resolution = 600;

    explicit VirtualPdfPrinter(Prompts& prompts, const QString& name = virtualPdfPrinterName());

    QString name() const override { return m_name; }
    QSize resolution() const override { return {Resolution, Resolution}; }
    [[nodiscard]] std::unique_ptr<PrintJob> startJob(const JobSettings& settings, QString* error) override;

    // The folder the save dialog opens in: the last one a file was saved to.
    const QString& folder() const { return m_folder; }
    void setFolder(const QString& folder) { m_folder = folder; }

    // The file name offered for a job title: the title with ".pdf" added when it lacks it, and the
    // characters a file name cannot hold replaced by "_".
    static QString offeredFileName(const QString& title);

private:
    friend class PdfJob;
    Prompts& m_prompts;
    QString m_name;
    QString m_folder;
};

} // namespace platform
