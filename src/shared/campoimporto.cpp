#include "shared/campoimporto.h"

#include "data/query.h"
#include "platform/language.h"
#include "platform/prompts.h"
#include "shared/didascalia.h"
#include "shared/formato.h"

#include <QEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <cmath>

namespace shared {

CampoImporto::CampoImporto(QLineEdit* box, data::Query& query, QString field, platform::Prompts& prompts,
                           QObject* parent)
    : QObject(parent), m_box(box), m_osservato(box), m_query(query), m_field(std::move(field)),
      m_prompts(prompts) {
    box->installEventFilter(this);
    connect(box, &QLineEdit::textEdited, this, &CampoImporto::typed);
    connect(&query, &data::Query::reset, this, &CampoImporto::refresh);
    connect(&query, &data::Query::currentChanged, this, &CampoImporto::refresh);
    connect(&query, &data::Query::rowChanged, this, [this](int row) {
        if (row == m_query.recNo())
            refresh();
    });
    refresh();
}

std::optional<QVariant> CampoImporto::leggi(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant();
    // Digits and separators only (no exponent); the Italian reading decides the rest.
    static const QRegularExpression numero(QStringLiteral("^[-+]?[.,]*\\d[\\d.,]*$"));
    if (!numero.match(t).hasMatch())
        return std::nullopt;
    const std::optional<double> d = platform::readDecimal(t);
    if (!d)
        return std::nullopt;
    return QVariant(*d);
}

QString CampoImporto::didascalia() const {
    return m_didascalia.isEmpty() ? shared::didascalia(m_box) : m_didascalia;
}

QString CampoImporto::formatoModifica(const QVariant& value) {
    if (value.isNull())
        return {};
    const qint64 v = unitaIntere(platform::Money::fromVariant(value));
    return v == 0 ? QString() : QString::number(v);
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
    m_invalid = false;
}

void CampoImporto::typed(const QString& text) {
    if (!m_query.isOpen() || m_box->isReadOnly())
        return;
    const std::optional<QVariant> v = leggi(text);
    if (!v) {
        m_invalid = true; // maybe half typed ("-"); judged when the box is left
        return;
    }
    m_writing = true;
    const bool ok = m_query.setValue(m_field, *v);
    m_writing = false;
    m_invalid = !ok;
}

void CampoImporto::left() {
    if (m_invalid) {
        m_prompts.error(messaggioValoreNonValido(m_box->text(), didascalia()));
        m_invalid = false;
    }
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
