#include "shared/campoimporto.h"

#include "data/query.h"
#include "platform/language.h"
#include "platform/prompts.h"
#include "shared/didascalia.h"
#include "shared/formato.h"
#include "shared/valoredigitato.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <cmath>

namespace shared {

CampoImporto::CampoImporto(QLineEdit* box, data::Query& query, QString field, platform::Prompts& prompts,
                           QObject* parent)
    : QObject(parent), m_box(box), m_osservato(box), m_query(query), m_field(std::move(field)),
      m_prompts(prompts), m_massimo(kMassimoImportoOpera) {
    box->installEventFilter(this);
    box->setValidator(new TestoInRiga(box));
    connect(box, &QLineEdit::textEdited, this, [this] {
        m_pending = true;
        m_refused = false;
    });
    // Another row shows its amount; a change of the row by the program, or the new row that storing
    // another box starts in an empty query, leaves alone what the user is typing.
    auto another = [this] {
        if (!m_pending || !m_query.storingValues())
            refresh();
    };
    connect(&query, &data::Query::reset, this, another);
    connect(&query, &data::Query::currentChanged, this, another);
    connect(&query, &data::Query::rowChanged, this, [this](int row) {
        if (row == m_query.recNo() && !m_pending)
            refresh();
    });
    connect(&query, &data::Query::updatingRecord, this, [this] {
        if (m_query.askingPart(m_parte))
            (void)conferma(Uscita::Registrazione);
    });
    refresh();
}

QString CampoImporto::didascalia() const {
    return m_didascalia ? m_didascalia() : shared::didascalia(m_box);
}

QString CampoImporto::formatoModifica(const QVariant& value) {
    if (value.isNull())
        return {};
    // Halves away from zero; a stored value of any size shows as it is, never wrapped.
    const double v = std::round(value.toDouble());
    return v == 0 || !std::isfinite(v) ? QString() : QString::number(v, 'f', 0);
}

void CampoImporto::refresh() {
    if (!m_box || m_writing)
        return;
    const bool aperta = m_query.isOpen() && m_query.recNo() >= 0 && m_query.fieldIndex(m_field) >= 0;
    const QVariant v = aperta ? m_query.value(m_field) : QVariant();
    QString testo;
    if (!m_box->hasFocus())
        testo = formatMigliaia(platform::Money::fromVariant(v));
    else if (!m_decimali)
        testo = formatoModifica(v);
    else if (!v.isNull() && v.toDouble() != 0)
        testo = platform::decimalText(v.toDouble());
    m_box->setText(testo);
    m_pending = m_refused = false;
}

bool CampoImporto::conferma(Uscita uscita) {
    if (!m_pending || !m_box)
        return true;
    // A text refused waits for the clerk: only he, or a write of the row, looks at it again.
    if (m_refused && uscita == Uscita::Altrove)
        return false;
    if (m_box->isReadOnly() || !m_query.isOpen()) {
        m_pending = m_refused = false;
        return true;
    }
    const QString testo = m_box->text();
    QVariant valore;
    if (!testo.trimmed().isEmpty()) {
        Risultato<platform::Money> importo = importoDigitato(testo, didascalia(), {m_massimo, !m_decimali});
        if (importo.ok() && m_verifica)
            if (Esito verificato = m_verifica(importo.valore()); !verificato.ok())
                importo = std::move(verificato);
        if (!importo.ok()) {
            // The row keeps its amount; the text stays in the box, to be corrected there.
            m_refused = true;
            testoRifiutato(m_box, uscita, importo.errore(), m_prompts, &m_query);
            return false;
        }
        valore = importo->toVariant();
    }
    m_pending = m_refused = false;
    m_writing = true;
    bool ok = false;
    {
        const data::Query::PartScope parte(m_query, m_parte);
        ok = m_query.setValue(m_field, valore);
    }
    m_writing = false;
    if (!ok) {
        // Not a refusal of the text: the row could not take it (shown), and the box shows the row again.
        m_prompts.error(m_query.lastError());
        refresh();
    }
    return true;
}

bool CampoImporto::eventFilter(QObject* watched, QEvent* event) {
    // Raw identity first: a box being destroyed is no longer a QLineEdit and is left alone.
    if (watched == m_osservato && qobject_cast<QLineEdit*>(watched)) {
        // Entered, the box shows the edit format; a text typed and not taken stays as typed.
        if (event->type() == QEvent::FocusIn && !m_pending) {
            refresh();
        } else if (event->type() == QEvent::FocusOut) {
            const Uscita u = uscita(*static_cast<QFocusEvent*>(event), *m_box);
            if (!conferma(u))
                return u != Uscita::Altrove; // refused, the box keeps the focus: it was not left
            refresh();
            Q_EMIT lasciato();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace shared
