#include "shared/campoimporto.h"

#include "data/query.h"
#include "platform/language.h"
#include "platform/prompts.h"
#include "shared/didascalia.h"
#include "shared/formato.h"
#include "shared/valoredigitato.h"

#include <QEvent>
#include <QLineEdit>
#include <cmath>

namespace shared {

CampoImporto::CampoImporto(QLineEdit* box, data::Query& query, QString field, platform::Prompts& prompts,
                           QObject* parent)
    : QObject(parent), m_box(box), m_osservato(box), m_query(query), m_field(std::move(field)),
      m_prompts(prompts), m_massimo(kMassimoImportoOpera) {
    box->installEventFilter(this);
    box->setValidator(new TestoInRiga(box));
    connect(box, &QLineEdit::textEdited, this, [this] { m_pending = true; });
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
    connect(&query, &data::Query::updatingRecord, this, [this] { (void)conferma(); });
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
    m_pending = false;
}

bool CampoImporto::conferma() {
    if (!m_pending || !m_box)
        return true;
    m_pending = false;
    if (m_box->isReadOnly() || !m_query.isOpen())
        return true;
    const QString testo = m_box->text();
    QVariant valore;
    if (!testo.trimmed().isEmpty()) {
        Risultato<platform::Money> importo = importoDigitato(testo, didascalia(), {m_massimo, !m_decimali});
        if (importo.ok() && m_verifica)
            if (Esito verificato = m_verifica(importo.valore()); !verificato.ok())
                importo = std::move(verificato);
        if (!importo.ok()) {
            m_prompts.error(importo.errore());
            refresh(); // back to what the row holds, which it keeps
            return false;
        }
        valore = importo->toVariant();
    }
    m_writing = true;
    bool ok = false;
    {
        const data::Query::PartScope parte(m_query, m_parte);
        ok = m_query.setValue(m_field, valore);
    }
    m_writing = false;
    if (!ok) {
        m_prompts.error(m_query.lastError());
        refresh();
    }
    return ok;
}

void CampoImporto::left() {
    (void)conferma();
    refresh();
    Q_EMIT lasciato();
}

bool CampoImporto::eventFilter(QObject* watched, QEvent* event) {
    // Raw identity first: a box being destroyed is no longer a QLineEdit and is left alone.
    if (watched == m_osservato && qobject_cast<QLineEdit*>(watched)) {
        if (event->type() == QEvent::FocusIn)
            refresh();
        else if (event->type() == QEvent::FocusOut)
            left();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace shared
