#include "shared/sessioneanno.h"

#include "data/connection.h"
#include "data/query.h"
#include "data/querymodel.h"
#include "platform/prompts.h"
#include "shared/campoimporto.h"
#include "shared/fieldbinder.h"
#include "shared/openyear.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QMessageBox>
#include <QSet>
#include <QThread>
#include <algorithm>

namespace shared {

SessioneAnno::SessioneAnno(OpenYear& anno, platform::Prompts& prompts, QObject* parent)
    : QObject(parent), m_anno(anno), m_prompts(prompts) {
    if (qApp)
        qApp->installEventFilter(this);
}

SessioneAnno::~SessioneAnno() {
    if (qApp)
        qApp->removeEventFilter(this);
}

void SessioneAnno::registra(QObject* finestra, FinestraAnno passi, Turno turno) {
    m_partecipanti.append({finestra, std::move(passi), turno});
}

QList<SessioneAnno::Partecipante> SessioneAnno::partecipanti() const {
    QList<Partecipante> vivi;
    for (const Partecipante& p : m_partecipanti)
        if (p.finestra)
            vivi.append(p);
    std::stable_sort(vivi.begin(), vivi.end(),
                     [](const Partecipante& a, const Partecipante& b) { return a.turno < b.turno; });
    return vivi;
}

bool SessioneAnno::chiudiFinestre() {
    const QList<Partecipante> tutti = partecipanti();
    // Every window is asked before any acts: an Annulla anywhere leaves every one as it was.
    QList<Risposta> risposte;
    for (const Partecipante& p : tutti) {
        const Risposta r = p.finestra && p.passi.domanda ? p.passi.domanda() : Risposta::No;
        if (r == Risposta::Annulla)
            return false;
        risposte.append(r);
    }
    // The saves first: a save refused keeps the year with the windows whose work is not dropped yet.
    for (qsizetype i = 0; i < tutti.size(); ++i)
        if (risposte[i] == Risposta::Si && tutti[i].finestra && tutti[i].passi.risposta &&
            !tutti[i].passi.risposta(Risposta::Si))
            return false;
    for (qsizetype i = 0; i < tutti.size(); ++i) {
        const Partecipante& p = tutti[i];
        if (!p.finestra)
            continue;
        if (p.passi.risposta) {
            if (risposte[i] != Risposta::Si && !p.passi.risposta(risposte[i]))
                return false;
        } else if (p.passi.chiudi && !p.passi.chiudi()) {
            return false;
        }
    }
    return true;
}

bool SessioneAnno::cambiaAnno(const QString& anno) {
    if (!chiudiFinestre())
        return false;
    const QString prima = m_anno.isOpen() ? m_anno.year() : QString();
    m_cambio = true;
    const bool fatto = m_apri && m_apri(anno);
    QString aperto = fatto ? anno : QString();
    // Half open, a year does not count as open (the reason has been shown): the year before comes back.
    if (!fatto) {
        if (!prima.isEmpty() && prima != anno && m_apri(prima))
            aperto = prima;
        else
            m_anno.close();
    }
    m_cambio = false;
    Q_EMIT annoCambiato(anno, aperto);
    return fatto;
}

bool SessioneAnno::verificaSostituito() {
    if (m_verificando || !m_anno.isOpen() || !m_anno.connection()->fileReplaced())
        return false;
    m_verificando = true;
    const QString anno = m_anno.year();
    const QList<Partecipante> tutti = partecipanti();
    QList<ValoreNonSalvato> persi;
    for (const Partecipante& p : tutti)
        if (p.finestra && p.passi.nonSalvato)
            persi += p.passi.nonSalvato();
    // Let go of first: nothing typed for the year that went may reach a list while the message shows.
    for (const Partecipante& p : tutti)
        if (p.finestra && p.passi.abbandona)
            p.passi.abbandona();
    m_prompts.message(platform::Prompts::Icon::Warning, QStringLiteral("Messaggio"),
                      messaggioAnnoSostituito(anno, persi));
    const bool riaperto = m_riapri && m_riapri(anno);
    m_verificando = false;
    if (riaperto)
        Q_EMIT this->riaperto(anno);
    return true;
}

bool SessioneAnno::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type tipo = event->type();
    if (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseButtonDblClick && tipo != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    // Not under a dialog or a handler still running: their queries must stay as they are.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
        QThread::currentThread()->loopLevel() > 1)
        return QObject::eventFilter(watched, event);
    // The press or key that found the year replaced does nothing more.
    return verificaSostituito() || QObject::eventFilter(watched, event);
}

// --- what the windows share -------------------------------------------------------------------------------

Risposta chiediSalvataggio(platform::Prompts& prompts, QWidget* finestra, const QString& titolo,
                           const QString& testo) {
    QMessageBox domanda(QMessageBox::Question, titolo, testo,
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, finestra);
    domanda.setObjectName(QStringLiteral("DomandaSalvataggio"));
    domanda.setEscapeButton(QMessageBox::Cancel);
    switch (prompts.exec(domanda)) {
    case QMessageBox::Yes:
        return Risposta::Si;
    case QMessageBox::No:
        return Risposta::No;
    default:
        return Risposta::Annulla;
    }
}

QList<ValoreNonSalvato> valoriNonSalvati(const ElencoRighe& elenco, const QList<CasellaLegata>& caselle) {
    QList<ValoreNonSalvato> valori;
    const data::Query& query = *elenco.query;
    if (!query.isOpen())
        return valori;
    const bool conNome = !elenco.campoNome.isEmpty() && query.fieldIndex(elenco.campoNome) >= 0;
    auto nomeRiga = [&](int riga) {
        const QString nome =
            conNome ? query.valueAt(riga, elenco.campoNome).toString().simplified() : QString();
        return nome.isEmpty() ? elenco.senzaNome : nome;
    };
    QHash<QString, QString> didascalie;
    for (auto it = elenco.didascalie.cbegin(); it != elenco.didascalie.cend(); ++it)
        didascalie.insert(it.key().toLower(), it.value());
    for (const CasellaLegata& c : caselle)
        if (!c.didascalia.isEmpty() && !didascalie.contains(c.campo.toLower()))
            didascalie.insert(c.campo.toLower(), c.didascalia);
    const int corrente = query.recNo();
    // What is typed in a box and not stored yet is the newest value of its field.
    QSet<QString> digitati;
    if (corrente >= 0)
        for (const CasellaLegata& c : caselle)
            if (c.nonSalvato) {
                valori.append(
                    {nomeRiga(corrente), c.campo, didascalie.value(c.campo.toLower()), *c.nonSalvato});
                digitati.insert(c.campo.toLower());
            }
    for (int riga : query.changedRows(elenco.parte)) {
        // A new row is named once, with what was typed in its boxes: the program set its other fields.
        const bool nuova = query.rowChange(riga) == data::Query::RowChange::Inserted;
        if (nuova)
            valori.append({nomeRiga(riga), {}, {}, QStringLiteral("nuova, mai salvata")});
        for (const QString& campo : query.changedFields(riga, elenco.parte)) {
            const QString didascalia = didascalie.value(campo.toLower());
            if ((riga == corrente && digitati.contains(campo.toLower())) || (nuova && didascalia.isEmpty()) ||
                !query.setByUser(riga, campo))
                continue;
            const QVariant v = query.valueAt(riga, campo);
            valori.append({nomeRiga(riga), campo, didascalia,
                           v.isNull() ? QStringLiteral("(vuoto)") : data::displayText(v)});
        }
    }
    return valori;
}

QList<ValoreNonSalvato> valoriNonSalvati(const QObject& finestra, const QList<ElencoRighe>& elenchi) {
    QList<ValoreNonSalvato> valori;
    const QList<FieldBinder*> legami = finestra.findChildren<FieldBinder*>();
    const QList<CampoImporto*> importi = finestra.findChildren<CampoImporto*>();
    for (const ElencoRighe& e : elenchi) {
        QList<CasellaLegata> caselle;
        for (const FieldBinder* b : legami)
            if (&b->query() == e.query)
                caselle += b->caselle();
        for (const CampoImporto* c : importi)
            if (&c->query() == e.query)
                caselle.append({c->field(), c->didascalia(), c->testoNonSalvato()});
        valori += valoriNonSalvati(e, caselle);
    }
    return valori;
}

void scartaDigitato(const QObject& finestra) {
    for (FieldBinder* b : finestra.findChildren<FieldBinder*>())
        b->refresh();
    for (CampoImporto* c : finestra.findChildren<CampoImporto*>())
        c->refresh();
}

QString messaggioAnnoSostituito(const QString& anno, const QList<ValoreNonSalvato>& persi) {
    QString testo =
        QStringLiteral("L'archivio dell'anno %1 è stato sostituito da un ripristino e viene aperto di nuovo.")
            .arg(anno);
    // Two windows on one list name its values once, with the caption either of them knows.
    QStringList righe;
    QHash<QString, int> dove;
    QList<ValoreNonSalvato> uniti;
    for (const ValoreNonSalvato& v : persi) {
        const QString chiave = v.riga + QChar(0) + (v.campo.isEmpty() ? v.valore : v.campo.toLower());
        if (!dove.contains(chiave)) {
            dove.insert(chiave, int(uniti.size()));
            uniti.append(v);
        } else if (uniti[dove.value(chiave)].didascalia.isEmpty()) {
            uniti[dove.value(chiave)].didascalia = v.didascalia;
        }
    }
    // A field no window gives a caption for is not named by its field's name: a row's such values make
    // one line, where the first of them stood.
    QList<ValoreNonSalvato> mostrati;
    QSet<QString> senzaDidascalia;
    for (const ValoreNonSalvato& v : std::as_const(uniti)) {
        if (v.campo.isEmpty() || !v.didascalia.isEmpty())
            mostrati.append(v);
        else if (!senzaDidascalia.contains(v.riga)) {
            senzaDidascalia.insert(v.riga);
            mostrati.append({v.riga, {}, {}, QStringLiteral("altri valori modificati")});
        }
    }
    // A message a clerk can read: the first ones, and how many more.
    constexpr int kMostrati = 20;
    for (const ValoreNonSalvato& v : std::as_const(mostrati)) {
        if (righe.size() == kMostrati) {
            righe.append(QStringLiteral("... e altri %1 valori").arg(mostrati.size() - kMostrati));
            break;
        }
        righe.append(QStringLiteral("- ") + v.riga +
                     (v.didascalia.isEmpty() ? QString() : QStringLiteral(", ") + v.didascalia) +
                     QStringLiteral(": ") + v.valore);
    }
    if (righe.isEmpty())
        return testo + QStringLiteral("\n\nNulla di quanto era stato digitato è andato perso.");
    return testo +
           QStringLiteral("\n\nNon è stato salvato, e non è stato scritto nell'archivio ripristinato:\n") +
           righe.join(u'\n');
}

} // namespace shared
