#include "platform/money.h"

#include <cmath>

namespace platform {

Money Money::fromDouble(double value) {
    if (!std::isfinite(value))
        return Money();
    return Money(qint64(std::llround(value * Scale)));
}

Money Money::fromVariant(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return Money();
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? fromDouble(d) : Money();
}

qint64 Money::roundedHalfEven() const {
    qint64 whole = m_raw / Scale;
    const qint64 rest = m_raw % Scale; // same sign as m_raw
    const qint64 twice = 2 * (rest < 0 ? -rest : rest);
    if (twice > Scale || (twice == Scale && (whole % 2 != 0)))
        whole += (m_raw < 0 ? -1 : 1);
    return whole;
}

QString Money::toString() const {
    const bool negative = m_raw < 0;
    const quint64 magnitude = negative ? quint64(-(m_raw + 1)) + 1 : quint64(m_raw);
    QString text = QString::number(magnitude / Scale);
    quint64 frac = magnitude % Scale;
    if (frac != 0) {
        QString digits = QString::number(frac).rightJustified(4, u'0');
        while (digits.endsWith(u'0'))
            digits.chop(1);
        text += u'.' + digits;
    }
    return negative ? u'-' + text : text;
}

} // namespace platform
