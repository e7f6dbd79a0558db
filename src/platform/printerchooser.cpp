/*
 * Lets the user pick one of the registry's printers from a list. In the fuller form, the user also
 * picks a paper from those the selected printer offers, and an orientation. The dialog only reads
 * the registry. The two choosePrinter functions run it through Prompts and, when it is accepted
 * with a row selected, make that printer current in the registry. For a Printer, they also store
 * the paper and orientation for its next jobs.
 */
#include "platform/printerchooser.h"

#include "platform/printer.h"
#include "platform/printers.h"
#include "platform/prompts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace platform {

PrinterChooserDialog::PrinterChooserDialog(const PrinterRegistry& registry, QWidget* parent)
    : QDialog(parent), m_registry(registry), m_list(new QListWidget(this)) {
    setObjectName(QStringLiteral("PrinterChooserDialog"));
    setWindowTitle(QStringLiteral("Imposta stampante"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Stampante:"), this));
    // Rows follow the registry's order, so a row number is the registry index used by printer()
    // and choose().
    m_list->addItems(registry.printerNames());
    m_list->setCurrentRow(registry.currentIndex());
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double-click on a printer accepts the dialog, just as OK does.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(buttons);
}

PrinterChooserDialog::PrinterChooserDialog(const PrinterRegistry& registry, const QPageSize& paper,
                                           QPageLayout::Orientation orientation, QWidget* parent)
    : PrinterChooserDialog(registry, parent) {
    m_page = new QGroupBox(QStringLiteral("Carta"), this);
    auto* form = new QFormLayout(m_page);
    m_papers = new QComboBox(m_page);
    m_papers->setObjectName(QStringLiteral("Formato"));
    form->addRow(QStringLiteral("Formato:"), m_papers);
    auto* verso = new QHBoxLayout;
    m_portrait = new QRadioButton(QStringLiteral("Verticale"), m_page);
    m_portrait->setObjectName(QStringLiteral("Verticale"));
    m_landscape = new QRadioButton(QStringLiteral("Orizzontale"), m_page);
    m_landscape->setObjectName(QStringLiteral("Orizzontale"));
    verso->addWidget(m_portrait);
    verso->addWidget(m_landscape);
    form->addRow(QStringLiteral("Orientamento:"), verso);
    (orientation == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);
    // Index 2 of the vertical layout is after the label (0) and the list (1), so the paper box
    // sits just above the buttons.
    static_cast<QVBoxLayout*>(layout())->insertWidget(2, m_page);
    fillPapers(paper);
    // Each printer offers its own papers; the one chosen stays when the next printer has it too.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { fillPapers(this->paper()); });
}

void PrinterChooserDialog::fillPapers(const QPageSize& wanted) {
    // Only the fuller dialog has a paper combo. The combo is refilled with the selected printer's
    // papers, each storing its QPageSize as item data. The last paper equivalent to `wanted`
    // becomes current; otherwise the first one added stays current. A printer with no papers
    // leaves the combo empty, and paper() then returns an invalid size.
    if (!m_papers)
        return;
    m_papers->clear();
    const int row = m_list->currentRow();
    if (row < 0 || row >= m_registry.count())
        return;
    for (const QPageSize& p : m_registry.printer(row).papers()) {
        m_papers->addItem(p.name(), QVariant::fromValue(p));
        if (wanted.isValid() && p.isEquivalentTo(wanted))
            m_papers->setCurrentIndex(m_papers->count() - 1);
    }
}

int PrinterChooserDialog::selectedIndex() const {
    return m_list->currentRow();
}

bool PrinterChooserDialog::selectPrinter(const QString& name) {
    for (int i = 0; i < m_list->count(); ++i) {
        // Names are matched exactly, and with duplicate names the first row wins. In the fuller
        // dialog, changing the row also refills the papers through the currentRowChanged
        // connection.
        if (m_list->item(i)->text() == name) {
            m_list->setCurrentRow(i);
            return true;
        }
    }
    return false;
}

QPageSize PrinterChooserDialog::paper() const {
    // This returns an invalid QPageSize when there is no paper combo or it is empty.
    return m_papers && m_papers->currentIndex() >= 0 ? m_papers->currentData().value<QPageSize>()
                                                     : QPageSize();
}

QPageLayout::Orientation PrinterChooserDialog::orientation() const {
    // Portrait is returned when the dialog has no orientation buttons.
    return m_landscape && m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
}

bool choosePrinter(Printer& printer, Prompts& prompts) {
    PrinterChooserDialog dialog(printer.registry(), printer.paper(), printer.orientation());
    // Cancelling, or accepting with no row selected, leaves the registry and the printer
    // unchanged.
    if (prompts.exec(dialog) != QDialog::Accepted || dialog.selectedIndex() < 0)
        return false;
    printer.registry().choose(dialog.selectedIndex());
    // Paper and orientation affect only jobs begun after this, not one in progress.
    printer.setPaper(dialog.paper());
    printer.setOrientation(dialog.orientation());
    return true;
}

bool choosePrinter(PrinterRegistry& registry, Prompts& prompts) {
    PrinterChooserDialog dialog(registry);
    if (prompts.exec(dialog) != QDialog::Accepted || dialog.selectedIndex() < 0)
        return false;
    registry.choose(dialog.selectedIndex());
    return true;
}

} // namespace platform
