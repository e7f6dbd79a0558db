#pragma once

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

namespace data {
class Query;
}
namespace platform {
class Prompts;
}

namespace shared {

// An amount box bound to a money field of a query's current row: it shows the field with the display
// format "#,###" and, while it has the focus, with the edit format "###" (whole thousands, nothing for
// 0). Typing stores the amount at once; a text that is not a number is kept until the box is left, then
// refused with a message naming the box's caption, and the stored amount shown again.
class CampoImporto : public QObject {
    Q_OBJECT
public:
    CampoImporto(QLineEdit* box, data::Query& query, QString field, platform::Prompts& prompts,
                 QObject* parent = nullptr);

    QLineEdit* box() const { return m_box; }
    const QString& field() const { return m_field; }
    // The name the user sees for the box, where no label names it (the card's amounts sit beside their
    // check boxes); otherwise the label's text.
    void setDidascalia(const QString& didascalia) { m_didascalia = didascalia; }
    QString didascalia() const;

    // Amounts kept with their decimals (the forms program's): while the box has the focus it shows the
    // amount as stored ("20,5"), not rounded to the edit format.
    void setModificaConDecimali(bool decimali) { m_decimali = decimali; }

    // Shows the current row's amount again.
    void refresh();

    // A typed amount: digits with an optional sign, the Italian way ("1.234,5"; a point alone is the
    // decimal point); empty is no amount (a null QVariant); nothing when the text is not a number.
    static std::optional<QVariant> leggi(const QString& text);
    // The edit format "###": the amount rounded to a whole number, nothing for 0.
    static QString formatoModifica(const QVariant& value);

Q_SIGNALS:
    // The box was left (after a refused text was put back).
    void lasciato();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void typed(const QString& text);
    void left();

    QPointer<QLineEdit> m_box;
    const QObject* m_osservato;
    data::Query& m_query;
    QString m_field;
    QString m_didascalia;
    platform::Prompts& m_prompts;
    bool m_invalid = false;
    bool m_writing = false;
    bool m_decimali = false;
};

} // namespace shared
