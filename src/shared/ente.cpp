/*
 * Builds the body's dialog in code: form rows bound to the Ente query through FieldBinder, a
 * coat-of-arms picture with a menu, and OK. showModal loads the stored picture, reopens the query
 * and places it on the body's row, appending one if there is none. It then runs the dialog;
 * afterwards it cancels any edit not posted and refreshes the bound boxes. Conferma is the only
 * path that posts and applies. Variante decides whether the name can be edited and whether the
 * reload entry exists, and only Principale emits stemmaCambiato.
 */
#include "shared/ente.h"

#include "data/query.h"
#include "platform/prompts.h"
#include "shared/fieldbinder.h"
#include "shared/stemma.h"
#include "shared/validators.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace shared {

TFrmEnte::TFrmEnte(data::Query& qrEnte, platform::Prompts& prompts, std::function<QString()> idEnte,
                   std::function<QString()> cartellaImmagini, Variante variante, QWidget* parent)
    : QDialog(parent), m_query(qrEnte), m_prompts(prompts), m_idEnte(std::move(idEnte)),
      m_cartellaImmagini(std::move(cartellaImmagini)), m_variante(variante),
      m_binder(new FieldBinder(qrEnte, prompts, this)) {
    setObjectName(QStringLiteral("FrmEnte"));
    setWindowTitle(QStringLiteral("Dati comunali"));
    using Case = FieldBinder::Case;

    // A label shows a field through the binder, read-only, rather than holding a fixed text.
    auto label = [this](const QString& field) {
        auto* l = new QLabel(this);
        m_binder->show(l, field);
        return l;
    };

    auto* form = new QFormLayout;
    // In Principale the name is an editable box, and LblNomeComune below shows the same Nome_Ente
    // field again.
    if (m_variante == Variante::Principale) {
        EdtNomeEnte = m_binder->lineEdit(this, QStringLiteral("Nome_Ente"));
        form->addRow(QStringLiteral("Ente"), EdtNomeEnte);
    } else {
        LblDenominazione = label(QStringLiteral("Denominazione"));
        form->addRow(QStringLiteral("Comune/Città"), LblDenominazione);
    }
    LblNomeComune = label(QStringLiteral("Nome_Ente"));
    LblProvincia = label(QStringLiteral("Provincia"));
    EdtPopResidente = m_binder->lineEdit(this, QStringLiteral("Pop_Residente"));
    EdtTerritorio = m_binder->lineEdit(this, QStringLiteral("Territorio"));
    EdtPopStagionale = m_binder->lineEdit(this, QStringLiteral("Pop_Stagionale"));
    EdtPerimetro = m_binder->lineEdit(this, QStringLiteral("Perimetro"));
    EdtCodIstat = m_binder->lineEdit(this, QStringLiteral("COD_ISTAT"), Case::Upper);
    EdtPartitaIva = m_binder->lineEdit(this, QStringLiteral("COD_FISC"), Case::Upper);
    EdtIdAmministrazione = m_binder->lineEdit(this, QStringLiteral("Id_Amministrazione"));
    EdtTelefono = m_binder->lineEdit(this, QStringLiteral("Telefono"), Case::Upper);
    EdtFax = m_binder->lineEdit(this, QStringLiteral("Fax"), Case::Upper);
    EdtPrefisso = m_binder->lineEdit(this, QStringLiteral("Prefisso"), Case::Upper);
    EdtLatitudine = m_binder->lineEdit(this, QStringLiteral("Latitudine"), Case::Upper);
    EdtLongitudine = m_binder->lineEdit(this, QStringLiteral("Longitudine"), Case::Upper);
    EdtAltitudine = m_binder->lineEdit(this, QStringLiteral("Altitudine"));

    form->addRow(QStringLiteral("Nome Comune"), LblNomeComune);
    form->addRow(QStringLiteral("Nome Provincia"), LblProvincia);
    form->addRow(QStringLiteral("Popolazione residente"), EdtPopResidente);
    form->addRow(QStringLiteral("Superficie       (kmq)"), EdtTerritorio);
    form->addRow(QStringLiteral("Popolazione stagionale"), EdtPopStagionale);
    form->addRow(QStringLiteral("Perimetro         (km)"), EdtPerimetro);
    form->addRow(QStringLiteral("Codice   ISTAT"), EdtCodIstat);
    form->addRow(QStringLiteral("Partita  IVA   "), EdtPartitaIva);
    form->addRow(QStringLiteral("ID  Amministrazione     "), EdtIdAmministrazione);
    // Stretch factors 3, 3 and 1 give the phone and fax boxes three times the prefix box's share
    // of any extra width.
    auto* telefoni = new QHBoxLayout;
    telefoni->addWidget(EdtTelefono, 3);
    telefoni->addWidget(EdtFax, 3);
    telefoni->addWidget(EdtPrefisso, 1);
    form->addRow(QStringLiteral("Telefono/ Fax/ Prefisso"), telefoni);
    form->addRow(QStringLiteral("Latitudine"), EdtLatitudine);
    form->addRow(QStringLiteral("Longitudine"), EdtLongitudine);
    form->addRow(QStringLiteral("Altitudine"), EdtAltitudine);

    ImgStemma = new QLabel(this);
    // mostraStemma scales every picture to this fixed size, keeping its aspect ratio.
    ImgStemma->setFixedSize(100, 110);
    ImgStemma->setAlignment(Qt::AlignCenter);
    ImgStemma->setFrameShape(QFrame::StyledPanel);

    PopupStemma = new QMenu(this);
    MnuInserisciStemma = PopupStemma->addAction(QStringLiteral("Inserisci stemma"));
    // MnuDownLoadStemma stays nullptr in Principale, so any use of it must check for that.
    if (m_variante != Variante::Principale) {
        PopupStemma->addSeparator();
        MnuDownLoadStemma = PopupStemma->addAction(QStringLiteral("Down Load stemma da internet "));
        connect(MnuDownLoadStemma, &QAction::triggered, this, &TFrmEnte::RicaricaStemma);
    }
    connect(MnuInserisciStemma, &QAction::triggered, this, &TFrmEnte::InserisciStemma);
    ImgStemma->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ImgStemma, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupStemma->popup(ImgStemma->mapToGlobal(at)); });

    BtnStemma = new QToolButton(this);
    BtnStemma->setText(QStringLiteral("Stemma comunale  "));
    BtnStemma->setMenu(PopupStemma);
    // A click on the button's face runs InserisciStemma; only its arrow opens the menu.
    BtnStemma->setPopupMode(QToolButton::MenuButtonPopup);
    connect(BtnStemma, &QToolButton::clicked, this, &TFrmEnte::InserisciStemma);
    BtnOK = new QPushButton(QStringLiteral("   &OK    "), this);
    // With auto-default off, Enter in a box does not press OK, so a row is never written by
    // accident.
    BtnOK->setAutoDefault(false);
    connect(BtnOK, &QPushButton::clicked, this, &TFrmEnte::Conferma);

    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral("Stemma comunale"), this));
    side->addWidget(ImgStemma);
    side->addStretch();
    side->addWidget(BtnStemma);
    side->addWidget(BtnOK);
    auto* main = new QHBoxLayout(this);
    main->addLayout(form, 1);
    main->addLayout(side);

    // Runs each time the box is left or Enter is pressed; the check's result is not used here, and
    // the text is kept in any case.
    connect(EdtPartitaIva, &QLineEdit::editingFinished, this,
            [this] { ControllaPartitaIva(EdtPartitaIva->text(), m_prompts); });
}

TFrmEnte::~TFrmEnte() = default;

QString TFrmEnte::idEnte() const {
    return m_idEnte ? m_idEnte() : QString();
}

void TFrmEnte::mostraStemma(const QImage& image) {
    m_stemma = image;
    // A null image clears the picture and also stores the null image as the current coat of arms.
    if (image.isNull()) {
        ImgStemma->clear();
        return;
    }
    ImgStemma->setPixmap(
        QPixmap::fromImage(image.scaled(ImgStemma->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

int TFrmEnte::showModal() {
    const QString file = percorsoStemma(m_cartellaImmagini(), idEnte());
    // With no stored file the picture is left as it was.
    if (QFileInfo::exists(file))
        mostraStemma(immagineOVuota(file));

    // Reread: what was typed and never confirmed last time is gone.
    m_query.close();
    if (!m_query.open()) {
        m_prompts.error(m_query.lastError());
        return QDialog::Rejected;
    }
    // The body's own row, or a new one for it: never another body's row, which OK would overwrite.
    if (!m_query.locate(QStringLiteral("Id_Ente"), idEnte(), true) && !m_query.append()) {
        m_prompts.error(m_query.lastError());
        return QDialog::Rejected;
    }
    setWindowTitle(QStringLiteral("Dati comunali"));
    const int result = m_prompts.exec(*this);
    // Closed without "OK": nothing typed here may be written later by someone else's post, nor a text a
    // box refused stop it.
    if (m_query.state() == data::Query::State::Edit || m_query.state() == data::Query::State::Insert)
        m_query.cancel();
    // After the cancel, the boxes show the row as stored again, not the text that was refused.
    m_binder->refresh();
    return result;
}

bool TFrmEnte::Conferma() {
    // Each step runs only if the one before it succeeded, so the first failure's lastError is the
    // one shown.
    bool written = m_query.edit();
    // A year without the body's row gets one, under the body's code.
    if (written && m_query.state() == data::Query::State::Insert)
        written = m_query.setValue(QStringLiteral("Id_Ente"), idEnte());
    written = written && m_query.post() && m_query.applyUpdates();
    if (!written) {
        m_prompts.error(m_query.lastError());
        return false;
    }
    // done() ends the exec that showModal started and makes it return Accepted.
    done(QDialog::Accepted);
    return true;
}

bool TFrmEnte::InserisciStemma() {
    const QString cartella = m_cartellaImmagini();
    const auto chosen = m_prompts.openFileName(QStringLiteral("Apri"), cartella,
                                               QStringLiteral("Bitmap (*.Bmp *.bmp *.BMP)"));
    // A cancelled file dialog returns false with no message.
    if (!chosen)
        return false;
    const Risultato<QImage> image = importaStemma(*chosen, cartella, idEnte());
    if (!image.ok()) {
        m_prompts.error(image.errore());
        return false;
    }
    mostraStemma(image.valore());
    // Only the main program's window takes the new picture; the other variants just show it here.
    if (m_variante == Variante::Principale)
        Q_EMIT stemmaCambiato(image.valore());
    return true;
}

bool TFrmEnte::RicaricaStemma() {
    // Reads the same file under Images/ that showModal shows, so a failed import can be undone by
    // reloading.
    const QString file = percorsoStemma(m_cartellaImmagini(), idEnte());
    const Risultato<QImage> image = leggiImmagine(file);
    if (!image.ok()) {
        m_prompts.error(image.errore());
        return false;
    }
    mostraStemma(image.valore());
    return true;
}

} // namespace shared
