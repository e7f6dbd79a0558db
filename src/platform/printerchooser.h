#pragma once

#include <QDialog>
#include <QPageLayout>
#include <QPageSize>

class QComboBox;
class QGroupBox;
class QListWidget;
class QRadioButton;

namespace platform {

class Printer;
class PrinterRegistry;
class Prompts;

// The print set-up dialog: the printers of the registry, the current one selected, and - as a printer
// set-up offers them - the paper ("Formato", the chosen printer's papers) and the orientation
// ("Verticale", "Orizzontale"). Without a page set-up it offers the printers alone.
class PrinterChooserDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrinterChooserDialog(const PrinterRegistry& registry, QWidget* parent = nullptr);
    // With the page set-up, showing the paper and orientation given.
    PrinterChooserDialog(const PrinterRegistry& registry, const QPageSize& paper,
                         QPageLayout::Orientation orientation, QWidget* parent = nullptr);

    // Index of the selected printer in the registry; -1 when none is.
    int selectedIndex() const;
    [[nodiscard]] bool selectPrinter(const QString& name);

    // The paper and orientation chosen (an invalid paper without the page set-up).
    QPageSize paper() const;
    QPageLayout::Orientation orientation() const;

private:
    void fillPapers(const QPageSize& wanted);

    const PrinterRegistry& m_registry;
    QListWidget* m_list;
    QGroupBox* m_page = nullptr;
    QComboBox* m_papers = nullptr;
    QRadioButton* m_portrait = nullptr;
    QRadioButton* m_landscape = nullptr;
};

// Shows the dialog with the printer's paper and orientation; when the user confirms, the chosen printer
// becomes the current one for the rest of the run, and the paper and orientation those of the next jobs.
// True when confirmed with a printer selected.
[[nodiscard]] bool choosePrinter(Printer& printer, Prompts& prompts);
// The printers alone: the chosen one becomes the current one for the rest of the run.
[[nodiscard]] bool choosePrinter(PrinterRegistry& registry, Prompts& prompts);

} // namespace platform
