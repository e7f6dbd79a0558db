/*
 * Edits the assets to be sold of one work through a cached query. A name grid sits on the left,
 * field-bound boxes on the right, and hidden pick lists open under the title, relevance and year
 * boxes. Mostra opens the query for the work and runs the dialog. Nuovo, Salva and Chiudi write
 * the current row through ApplyAlieni, which sets the work and year and saves with the work's
 * totals in the same write; Elimina deletes with the totals the same way. After a write,
 * mostraTotali reads the stored sum back and hands it to the opener.
 */
#include "shared/benialieni.h"

#include "data/connection.h"
#include "data/query.h"
#include "platform/prompts.h"
#include "shared/campoimporto.h"
#include "shared/fieldbinder.h"
#include "shared/finestra.h"
#include "shared/querygrid.h"
#include "shared/recordwrite.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace shared {

namespace {

const QString kMessaggio = QStringLiteral("Messaggio");

// The list is a hidden child placed inside the dialog, not a window of its own. Its height fits
// every item, assuming equal rows: rows of 20 px with 5 items give 20 * 5 + 6 = 106, and nothing
// smaller than 40 is used.
QListWidget* listaScelta(QWidget* parent, const QStringList& voci) {
    auto* l = new QListWidget(parent);
    l->addItems(voci);
    l->setWindowFlags(Qt::Widget);
    l->setFixedHeight(qMax(40, l->sizeHintForRow(0) * int(voci.size()) + 6));
    l->hide();
    return l;
}

} // namespace

TFrmBeniAlieni::TFrmBeniAlieni(data::Query& qrAlieni, platform::Prompts& prompts,
                               std::function<QString()> idEnte, Variante variante, QWidget* parent)
    : QDialog(parent), m_query(qrAlieni), m_prompts(prompts), m_idEnte(std::move(idEnte)),
      m_variante(variante), m_binder(new FieldBinder(qrAlieni, prompts, this)) {
    setObjectName(QStringLiteral("FrmBeniAlieni"));
    setWindowTitle(QStringLiteral("Beni immobili da alienare"));
    const bool principale = variante == Variante::Principale;

    // One column, the asset's name.
    Grid = new QueryGrid(qrAlieni, {{QStringLiteral("Denominazione"), QStringLiteral("Denominazione"), {}}},
                         this);
    // The names of the assets are long ("Ex scuola elementare di via ..."): the list and the name's box
    // show one of some fifty characters whole.
    const int nome = fontMetrics().horizontalAdvance(QString(50, u'n')) + 12;
    // If fifty 'n' measure 400 px, the name box is at least 412 px and the grid at least 309 px.
    Grid->setMinimumWidth(nome * 3 / 4);
    MnuElimina = new QAction(QStringLiteral("Elinina bene selezionato"), this);
    Grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    Grid->addAction(MnuElimina);

    LblProgetto = new QLabel(this);
    LblProgetto->setWordWrap(true);
    QFont grassetto = LblProgetto->font();
    grassetto.setBold(true);
    LblProgetto->setFont(grassetto);
    EdtDenominazione = m_binder->lineEdit(this, QStringLiteral("Denominazione"));
    EdtDenominazione->setMinimumWidth(nome);
    EdtTitolo = m_binder->lineEdit(this, QStringLiteral("Titolo"));
    EdtRilevanza = m_binder->lineEdit(this, QStringLiteral("Rilevanza"));
    EdtValore = new QLineEdit(this);
    EdtValore->setAlignment(Qt::AlignRight);
    // The amount is not bound by the binder; CampoImporto parses it and writes Valore_Stimato
    // itself.
    m_valore = new CampoImporto(EdtValore, qrAlieni, QStringLiteral("Valore_Stimato"), prompts, this);
    EdtAnno = m_binder->lineEdit(this, QStringLiteral("Anno"));
    EdtRifCatastale = m_binder->lineEdit(this, QStringLiteral("Rif_Catastale"));
    EdtSezione1 = m_binder->lineEdit(this, QStringLiteral("Sezione1"));
    EdtFoglio1 = m_binder->lineEdit(this, QStringLiteral("Foglio1"));
    EdtParticella1 = m_binder->lineEdit(this, QStringLiteral("Particella1"));
    EdtSub1 = m_binder->lineEdit(this, QStringLiteral("Sub1"));

    LstTitolo =
        listaScelta(this, {QStringLiteral("piena proprietà"), QStringLiteral("diritto di superficie")});
    LstRilevanza = listaScelta(this, {QStringLiteral("storico-artistica"), QStringLiteral("architettonica"),
                                      QStringLiteral("paesaggistica"), QStringLiteral("ambientale"),
                                      QStringLiteral("altro")});
    // Three empty items whose years Mostra fills in from the open year.
    LstAnno = listaScelta(this, {QString(), QString(), QString()});

    auto* form = new QFormLayout;
    auto* titolo = new QLabel(QStringLiteral("Progetto cui collegare i beni da alienare"), this);
    form->addRow(titolo);
    form->addRow(LblProgetto);
    form->addRow(QStringLiteral("IMMOBILE DA ALIENARE"), EdtDenominazione);
    form->addRow(QStringLiteral("TITOLO GIURIDICO"), EdtTitolo);
    form->addRow(QStringLiteral("RILEVANZA"), EdtRilevanza);
    form->addRow(principale ? QStringLiteral("VALORE STIMATO   in migliaia di euro")
                            : QStringLiteral("VALORE STIMATO in migliaia di euro"),
                 EdtValore);
    form->addRow(QStringLiteral("ANNO DI RIFERIMENTO"), EdtAnno);
    form->addRow(QStringLiteral("RIFERIMENTI   catastali e ipotecari"), EdtRifCatastale);
    auto* catasto = new QGridLayout;
    const QList<std::pair<QString, QLineEdit*>> riferimenti = {{QStringLiteral("SEZIONE"), EdtSezione1},
                                                               {QStringLiteral("FOGLIO"), EdtFoglio1},
                                                               {QStringLiteral("PARTICELLA"), EdtParticella1},
                                                               {QStringLiteral("SUB"), EdtSub1}};
    // Each reference takes one column: its caption on row 0 and its box on row 1.
    for (int i = 0; i < riferimenti.size(); ++i) {
        catasto->addWidget(new QLabel(riferimenti[i].first, this), 0, i);
        catasto->addWidget(riferimenti[i].second, 1, i);
    }
    auto* catastoBox = new QWidget(this);
    catastoBox->setLayout(catasto);
    form->addRow(catastoBox);
    if (!principale) {
        // The forms program keeps neither the relevance nor the land register, and an asset's year is
        // its work's.
        for (QWidget* w :
             {static_cast<QWidget*>(EdtRilevanza), static_cast<QWidget*>(EdtRifCatastale), catastoBox})
            form->setRowVisible(w, false);
        // eventFilter never opens the year list in this variant either.
        EdtAnno->setReadOnly(true);
    }

    BtnElimina = new QPushButton(QStringLiteral("Elimina"), this);
    BtnNuovo = new QPushButton(QStringLiteral("&Nuovo"), this);
    BtnSalva = new QPushButton(QStringLiteral("Salva"), this);
    BtnChiudi = new QPushButton(QStringLiteral("&Chiudi"), this);
    QHBoxLayout* pulsanti = rigaPulsanti({BtnElimina, BtnNuovo, BtnSalva, BtnChiudi});
    auto* destra = new QVBoxLayout;
    destra->addLayout(form);
    destra->addStretch();
    destra->addLayout(pulsanti);
    auto* principaleLayout = new QHBoxLayout(this);
    principaleLayout->addWidget(Grid);
    principaleLayout->addLayout(destra, 1);
    // The dialog keeps the layout's size hint, so hiding rows in the forms variant shrinks it.
    principaleLayout->setSizeConstraint(QLayout::SetFixedSize);

    // Focus entering these boxes opens their pick list (see eventFilter).
    for (QLineEdit* e : {EdtTitolo, EdtRilevanza, EdtAnno})
        e->installEventFilter(this);
    connect(LstTitolo, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* i) { titoloScelto(i->text()); });
    connect(LstRilevanza, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* i) { rilevanzaScelta(i->text()); });
    connect(LstAnno, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* i) { annoScelto(i->text().toInt()); });
    // A pick list goes away once the focus leaves it and its box.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Focus moving to another window, such as a prompt, keeps the lists open. Focus leaving
        // the application (now is null) hides them.
        if (now && now->window() != this)
            return;
        for (auto [lista, box] : {std::pair{LstTitolo, EdtTitolo}, std::pair{LstRilevanza, EdtRilevanza},
                                  std::pair{LstAnno, EdtAnno}})
            if (lista->isVisible() && now != lista && now != box)
                lista->hide();
    });

    connect(BtnNuovo, &QPushButton::clicked, this, &TFrmBeniAlieni::Nuovo);
    connect(BtnSalva, &QPushButton::clicked, this, &TFrmBeniAlieni::Salva);
    connect(BtnElimina, &QPushButton::clicked, this, &TFrmBeniAlieni::Elimina);
    connect(MnuElimina, &QAction::triggered, this, &TFrmBeniAlieni::Elimina);
    connect(BtnChiudi, &QPushButton::clicked, this, &TFrmBeniAlieni::Chiudi);
    connect(Grid, &QueryGrid::rowPicked, this, [this](int row) {
        // A new asset is written only with a name: left without one, it is dropped rather than kept
        // for the next write.
        if (m_query.state() == data::Query::State::Insert && !nomeCompilato()) {
            // If the new row is 3 and row 5 is picked, cancel removes row 3, so the old row 5
            // becomes 4. Picking row 1 keeps its index, and picking row 3 stays put.
            const int nuova = m_query.recNo();
            if (row == nuova)
                return;
            m_query.cancel();
            if (row > nuova)
                --row;
        }
        spostaSuRiga(m_query, row);
    });
}

TFrmBeniAlieni::~TFrmBeniAlieni() = default;

// The parameters :vId_Ente and :vId_Progetto are bound in Mostra.
QString TFrmBeniAlieni::sqlAlieni() const {
    return m_variante == Variante::Principale
               ? QStringLiteral("SELECT * FROM Beni_Alienare WHERE Beni_Alienare.\"Id_Ente\"=:vId_Ente AND "
                                "Beni_Alienare.\"Id_Progetto\" =:vId_Progetto ")
               : QStringLiteral("SELECT * FROM Beni_Alienare WHERE  Beni_Alienare.\"Id_Ente\"=:vId_Ente AND "
                                "Beni_Alienare.\"Id_Progetto\" =:vId_Progetto ");
}

int TFrmBeniAlieni::Mostra(const Lavoro& lavoro) {
    // Stored first, because ApplyAlieni, sommaBeni and the totals callbacks read the work from it.
    m_lavoro = lavoro;
    // Closed before the SQL and parameters change, so open reads the new work's rows.
    m_query.close();
    m_query.setSql(sqlAlieni());
    // A null body callback binds an empty id.
    m_query.setParam(QStringLiteral("vId_Ente"), m_idEnte ? m_idEnte() : QString());
    m_query.setParam(QStringLiteral("vId_Progetto"), lavoro.idProgetto);
    if (!m_query.open()) {
        m_prompts.error(m_query.lastError());
        return QDialog::Rejected;
    }
    // On the first asset, or on a new one when the work has none.
    if (!m_query.edit()) {
        m_prompts.error(m_query.lastError());
        return QDialog::Rejected;
    }
    setWindowTitle(QStringLiteral("Beni immobili da alienare"));
    for (int i = 0; i < 3; ++i)
        LstAnno->item(i)->setText(QString::number(lavoro.annoAperto + i));
    // Hides any list left open by a previous showing.
    nascondiListe();

    const int result = m_prompts.exec(*this);

    m_query.close(); // what was not written goes
    // The main program's card shows the work's amount as stored however the dialog closed.
    if (m_variante == Variante::Principale)
        mostraTotali();
    return result;
}

// A separate statement on the query's connection, so only rows the table holds count; cached edits
// not yet applied do not. A closed archive (null connection) is a failure, not zero.
Risultato<platform::Money> TFrmBeniAlieni::sommaBeni() const {
    const auto& db = m_query.connection();
    if (!db)
        return Esito::fallito(QStringLiteral("L'archivio dell'anno non è aperto"));
    QVector<QVariantList> valori;
    QString error;
    if (!db->rows(QStringLiteral(
                      "SELECT Valore_Stimato FROM Beni_Alienare WHERE Id_Ente = :e AND Id_Progetto = :p"),
                  {{QStringLiteral("e"), m_idEnte ? m_idEnte() : QString()},
                   {QStringLiteral("p"), m_lavoro.idProgetto}},
                  &valori, &error))
        return Esito::fallito(error);
    platform::Money somma;
    for (const QVariantList& v : valori)
        somma += platform::Money::fromVariant(v.value(0)); // each value exact to the ten-thousandth
    return somma;
}

// A name of spaces only counts as missing.
bool TFrmBeniAlieni::nomeCompilato() const {
    return !EdtDenominazione->text().trimmed().isEmpty();
}

// A row still pending insertion is not counted, so a work whose only row is new counts as empty
// for Elimina.
int TFrmBeniAlieni::beniMemorizzati() const {
    if (!m_query.isOpen())
        return 0;
    int n = 0;
    for (int r = 0; r < m_query.rowCount(); ++r)
        if (m_query.rowChange(r) != data::Query::RowChange::Inserted)
            ++n;
    return n;
}

void TFrmBeniAlieni::messaggio(const QString& testo) {
    m_prompts.message(platform::Prompts::Icon::Information, kMessaggio, testo);
}

void TFrmBeniAlieni::nascondiListe() {
    for (QListWidget* l : {LstTitolo, LstRilevanza, LstAnno})
        l->hide();
}

// A row being browsed is put in edit first. The work id is set on every write, so a new row always
// belongs to the work shown.
bool TFrmBeniAlieni::ApplyAlieni() {
    if (!m_query.isOpen())
        return false;
    if (m_query.state() == data::Query::State::Browse && !m_query.edit()) {
        m_prompts.error(m_query.lastError());
        return false;
    }
    bool ok = m_query.setValue(QStringLiteral("Id_Progetto"), m_lavoro.idProgetto);
    // An unset year callback, or one giving no year, leaves Anno as the user typed it.
    if (ok && m_lavoro.annoLavoro)
        if (const std::optional<int> anno = m_lavoro.annoLavoro())
            ok = m_query.setValue(QStringLiteral("Anno"), *anno);
    if (!ok) {
        m_prompts.error(m_query.lastError());
        return false;
    }
    // The totals callback runs inside the save, so the assets and totals are stored together. On
    // failure nothing is read back.
    if (!saveRecord(m_query, m_prompts, m_idEnte ? m_idEnte() : QString(),
                    [this] { return totaliInsieme(); }))
        return false;
    mostraTotali();
    return true;
}

// With no totals writer there is nothing to add to the write, and an empty Esito goes back.
Esito TFrmBeniAlieni::totaliInsieme() {
    if (!m_lavoro.scriviTotali)
        return {};
    const Risultato<platform::Money> somma = sommaBeni(); // the assets as this transaction wrote them
    if (!somma.ok())
        return somma;
    // The connection is known to be non-null here, because sommaBeni has just read through it.
    return m_lavoro.scriviTotali(*m_query.connection(), somma.valore());
}

// With no listener there is nothing to read; a failed read is shown as an error.
void TFrmBeniAlieni::mostraTotali() {
    if (!m_lavoro.totaliScritti)
        return;
    // As stored, whether or not the last write went through.
    const Risultato<platform::Money> somma = sommaBeni();
    if (somma.ok())
        m_lavoro.totaliScritti(somma.valore());
    else
        m_prompts.error(somma.errore());
}

bool TFrmBeniAlieni::ApplyProgetti() {
    // A work with no writer counts as written.
    return !m_lavoro.scriviOpera || m_lavoro.scriviOpera();
}

// The current row must be written with a name before appendRecord starts the next one, which takes
// the focus on its name box.
bool TFrmBeniAlieni::Nuovo() {
    if (!nomeCompilato()) {
        messaggio(QStringLiteral("Inserisci la denominazione dell'immobile da alienare"));
        return false;
    }
    if (!ApplyAlieni() || !appendRecord(m_query, m_prompts))
        return false;
    EdtDenominazione->setFocus();
    return true;
}

// Salva refuses a row with no name; otherwise the row is written through ApplyAlieni.
bool TFrmBeniAlieni::Salva() {
    if (!nomeCompilato()) {
        messaggio(QStringLiteral("Inserisci la denominazione dell'immobile"));
        return false;
    }
    return ApplyAlieni();
}

// Only stored rows can be deleted; a list holding just an unsaved row gets the empty-list message.
bool TFrmBeniAlieni::Elimina() {
    if (beniMemorizzati() == 0) {
        messaggio(messaggioListaVuota());
        return false;
    }
    if (!m_prompts.question(QStringLiteral("Conferma"),
                            QStringLiteral("Vuoi eliminare ik record selezionato ?")))
        return false;
    // The work's totals go with the deletion, however the dialog is left afterwards.
    QString error;
    // The totals callback goes into the deletion so that the sum written matches the rows left.
    const bool eliminato =
        eliminaRiga(m_query, m_idEnte ? m_idEnte() : QString(), &error, [this] { return totaliInsieme(); });
    mostraTotali(); // the edits saved before the deletion may have gone through alone
    if (!eliminato)
        m_prompts.error(QStringLiteral("Eliminazione non riuscita: il bene è rimasto com'era.\n\n") + error);
    return eliminato;
}

bool TFrmBeniAlieni::Chiudi() {
    // Without a name nothing is written, and the row is dropped when Mostra closes the query.
    if (nomeCompilato()) {
        if (!ApplyAlieni())
            return false; // shown; the dialog stays with what was typed
        // The assets and the work's totals are stored: a failure of the editor's own rows is shown there
        // and they stay pending in the editor, which writes them with its next save.
        (void)ApplyProgetti();
    }
    // Chiudi always closes as Rejected, so Mostra returns Rejected after it.
    done(QDialog::Rejected);
    return true;
}

void TFrmBeniAlieni::titoloScelto(const QString& titolo) {
    // The title goes into the query's field and the list closes. Focus then skips to the value in
    // the forms variant, whose relevance box is hidden.
    if (m_query.setValue(QStringLiteral("Titolo"), titolo)) {
        LstTitolo->hide();
        (m_variante == Variante::Principale ? EdtRilevanza : EdtValore)->setFocus();
    } else {
        m_prompts.error(m_query.lastError());
    }
}

// Same as titoloScelto; on failure the list stays open.
void TFrmBeniAlieni::rilevanzaScelta(const QString& rilevanza) {
    if (m_query.setValue(QStringLiteral("Rilevanza"), rilevanza)) {
        LstRilevanza->hide();
        EdtValore->setFocus();
    } else {
        m_prompts.error(m_query.lastError());
    }
}

// Reached only in the main variant, the only one that opens the year list.
void TFrmBeniAlieni::annoScelto(int anno) {
    if (m_query.setValue(QStringLiteral("Anno"), anno)) {
        LstAnno->hide();
        EdtRifCatastale->setFocus();
    } else {
        m_prompts.error(m_query.lastError());
    }
}

// Opens the box's list on focus in and never consumes the event, so the box still gets its focus.
bool TFrmBeniAlieni::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        QListWidget* lista = watched == EdtTitolo                                       ? LstTitolo
                             : watched == EdtRilevanza                                  ? LstRilevanza
                             : watched == EdtAnno && m_variante == Variante::Principale ? LstAnno
                                                                                        : nullptr;
        if (lista) {
            auto* box = static_cast<QWidget*>(watched);
            // The list is the dialog's child, so the box's bottom-left corner is mapped into
            // dialog coordinates. A box at (200,150) that is 24 px tall puts the list at
            // (200,174).
            lista->move(box->mapTo(this, QPoint(0, box->height())));
            lista->setFixedWidth(box->width());
            // Raised above sibling widgets, so the list covers the rows below the box.
            lista->raise();
            lista->show();
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace shared
