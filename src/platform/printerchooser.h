#pragma once

#include <QDialog>

class QListWidget;

namespace platform {

class PrinterRegistry;
class Prompts;

// The print set-up dialog: the printers of the registry, the current one selected.
class PrinterChooserDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrinterChooserDialog(const PrinterRegistry& registry, QWidget* parent = nullptr);

    // Index of the selected printer in the registry; -1 when none is.
    int selectedIndex() const;
    bool selectPrinter(const QString& name);

private:
    QListWidget* m_list;
};

// Shows the dialog; when the user confirms, the chosen printer becomes the current one for the rest of
// the run. True when confirmed with a printer selected.
bool choosePrinter(PrinterRegistry& registry, Prompts& prompts);

} // namespace platform
