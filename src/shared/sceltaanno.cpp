/*
 * Lists the years an installation can open and lets the user pick one in a small dialog.
 * anniDisponibili scans the data folder. scegliAnno builds the dialog, fills it through prepara
 * and runs it through the prompts. It returns the selected year only when the dialog is accepted
 * with a year selected.
 */
#include "shared/sceltaanno.h"

#include "platform/paths.h"
#include "platform/prompts.h"
#include "shared/yearmenu.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace shared {

QStringList anniDisponibili(const platform::Paths& paths) {
    QStringList anni;
    const QStringList cartelle = QDir(paths.dataDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // A folder counts only when yearFolderAvailable accepts its name and its database file exists.
    for (const QString& nome : cartelle)
        if (yearFolderAvailable(paths, nome) && QFileInfo::exists(paths.yearDatabase(nome)))
            anni.append(nome);
    // Four digits each: the text order is the order of the years.
    std::sort(anni.begin(), anni.end(), std::greater<>());
    return anni;
}

TFrmSceltaAnno::TFrmSceltaAnno(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmSceltaAnno"));
    setWindowTitle(kArchivioDaAprire);
    LblMotivo = new QLabel(this);
    LblMotivo->setWordWrap(true);
    // A long reason (a path) wraps, or is cut, within the box rather than widening it beyond the screen.
    LblMotivo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    LblMotivo->setMinimumWidth(340);
    LstAnni = new QListWidget(this);
    LstAnni->setObjectName(QStringLiteral("LstAnni"));
    BtnApri = new QPushButton(QStringLiteral("&Apri"), this);
    BtnApri->setDefault(true);
    BtnEsci = new QPushButton(QStringLiteral("&Esci"), this);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(BtnApri);
    pulsanti->addWidget(BtnEsci);
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(LblMotivo);
    colonna->addWidget(new QLabel(QStringLiteral("Scegli l'anno da aprire:"), this));
    colonna->addWidget(LstAnni, 1);
    colonna->addLayout(pulsanti);
    resize(480, 320);

    connect(BtnApri, &QPushButton::clicked, this, [this] {
        // With an empty list there is no current item, so Apri does nothing and the dialog stays
        // open.
        if (!annoScelto().isEmpty())
            accept();
    });
    connect(BtnEsci, &QPushButton::clicked, this, &QDialog::reject);
    // An activation accepts at once, without the empty check Apri makes.
    connect(LstAnni, &QListWidget::itemActivated, this, [this] { accept(); });
}

void TFrmSceltaAnno::prepara(const QString& motivo, const QString& dettaglio, const QStringList& anni) {
    // With a detail the reason gets a full stop and the detail goes on its own line: motivo "X"
    // with dettaglio "Y" shows "X.\nY".
    LblMotivo->setText(dettaglio.isEmpty() ? motivo : motivo + QStringLiteral(".\n") + dettaglio);
    LstAnni->clear();
    LstAnni->addItems(anni);
    // Row 0 is the most recent year when the list comes from anniDisponibili; on an empty list
    // nothing is selected.
    LstAnni->setCurrentRow(0);
    LstAnni->setFocus();
}

QString TFrmSceltaAnno::annoScelto() const {
    const QListWidgetItem* item = LstAnni->currentItem();
    return item ? item->text() : QString();
}

std::optional<QString> scegliAnno(platform::Prompts& prompts, const QString& motivo, const QString& dettaglio,
                                  const QStringList& anni) {
    TFrmSceltaAnno scelta;
    scelta.prepara(motivo, dettaglio, anni);
    // An Accepted result with no year selected still gives nothing.
    if (prompts.exec(scelta) != QDialog::Accepted || scelta.annoScelto().isEmpty())
        return std::nullopt;
    return scelta.annoScelto();
}

} // namespace shared
