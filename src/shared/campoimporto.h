#pragma once

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "platform/money.h"
#include "shared/esito.h"
#include "shared/rifiuto.h"

namespace data {
class Query;
}
namespace platform {
class Prompts;
}

namespace shared {

// An amount box bound to a money field of a query's current row: it shows the field with the display
// format "#,###" and, while it has the focus, with the edit format "###" (whole thousands, nothing for
// 0). What is typed reaches the row only when the box is left (or when the query writes or moves, see
// Query::updateRecord): the whole text is read once as an amount the Italian way and stored, or refused
// with a message naming the box's caption (not a number, negative, beyond the box's largest amount: a
// work's, in thousands of euro, unless set otherwise). A box that keeps whole thousands (the edit format
// "###") also refuses a decimal point ("1.25"). A refused text stays in the box as typed, selected and
// with the focus, until the clerk corrects it; the row keeps its amount (see testoRifiutato).
class CampoImporto : public QObject {
    Q_OBJECT
public:
    CampoImporto(QLineEdit* box, data::Query& query, QString field, platform::Prompts& prompts,
                 QObject* parent = nullptr);

    QLineEdit* box() const { return m_box; }
    const data::Query& query() const { return m_query; }
    const QString& field() const { return m_field; }
    // The name the user sees for the box, where no label names it (the card's amounts sit beside their
    // check boxes); otherwise the label's text.
    void setDidascalia(const QString& didascalia) {
        m_didascalia = [didascalia] { return didascalia; };
    }
    // ... or one that changes (a column headed by the open year).
    void setDidascalia(std::function<QString()> didascalia) { m_didascalia = std::move(didascalia); }
    QString didascalia() const;

    // Amounts kept with their decimals (the forms program's): while the box has the focus it shows the
    // amount as stored ("20,5"), not rounded to the edit format.
    void setModificaConDecimali(bool decimali) { m_decimali = decimali; }
    // The largest amount the box takes (amounts in euro: platform::Money::max()).
    void setMassimo(platform::Money massimo) { m_massimo = massimo; }
    // A check of the amount typed against the rest of the row (a total it enters); what it refuses is
    // refused like the rest, with its message.
    void setVerifica(std::function<Esito(platform::Money)> verifica) { m_verifica = std::move(verifica); }

    // The part of a shared list that the window of the box keeps (data::Query::Part): what is typed here
    // is that window's to save or drop.
    void setParte(int parte) { m_parte = parte; }

    // Shows the current row's amount again.
    void refresh();

    // What was typed and not stored yet, as it was typed.
    std::optional<QString> testoNonSalvato() const {
        return m_pending && m_box ? std::optional<QString>(m_box->text()) : std::nullopt;
    }

    // The edit format "###": the amount rounded to a whole number, nothing for 0.
    static QString formatoModifica(const QVariant& value);

Q_SIGNALS:
    // The box was left, its amount taken.
    void lasciato();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Stores what was typed and not stored yet; false when the text was refused (it stays in the box).
    bool conferma(Uscita uscita);

    QPointer<QLineEdit> m_box;
    const QObject* m_osservato;
    data::Query& m_query;
    QString m_field;
    std::function<QString()> m_didascalia;
    platform::Prompts& m_prompts;
    bool m_pending = false; // typed and not stored
    bool m_refused = false; // the text typed was refused, and is unchanged since
    bool m_writing = false;
    bool m_decimali = false;
    int m_parte = 0;
    platform::Money m_massimo;
    std::function<Esito(platform::Money)> m_verifica;
};

} // namespace shared
