#include "platform/printerchooser.h"

#include "platform/printers.h"
#include "platform/prompts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace platform {

PrinterChooserDialog::PrinterChooserDialog(const PrinterRegistry& registry, QWidget* parent)
    : QDialog(parent), m_list(new QListWidget(this)) {
    setObjectName(QStringLiteral("PrinterChooserDialog"));
    setWindowTitle(QStringLiteral("Imposta stampante"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Stampante:"), this));
    m_list->addItems(registry.printerNames());
    m_list->setCurrentRow(registry.currentIndex());
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(buttons);
}

int PrinterChooserDialog::selectedIndex() const {
    return m_list->currentRow();
}

bool PrinterChooserDialog::selectPrinter(const QString& name) {
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->text() == name) {
            m_list->setCurrentRow(i);
            return true;
        }
    }
    return false;
}

bool choosePrinter(PrinterRegistry& registry, Prompts& prompts) {
    PrinterChooserDialog dialog(registry);
    if (prompts.exec(dialog) != QDialog::Accepted || dialog.selectedIndex() < 0)
        return false;
    registry.choose(dialog.selectedIndex());
    return true;
}

} // namespace platform
