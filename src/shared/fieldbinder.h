#pragma once

#include "shared/rifiuto.h"
#include "shared/sessioneanno.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace data {
class Query;
}
namespace platform {
class Prompts;
}

namespace shared {

// Edit boxes bound to the fields of a query's current row, as the record dialogs need them: a box shows
// the field of the current row, and what is typed in it reaches the row only when the box is left (or
// when the query writes or moves, see Query::updateRecord): the whole text is read once, then stored
// (an empty query starts a new row) or refused with a message naming the box's caption. A refused text
// stays in its box, selected and with the focus, typed and not stored, until the clerk corrects it; the
// row keeps what it held and is not written or left meanwhile (see testoRifiutato). Numbers show with the
// decimal comma and are read the Italian way; a text box holds no more characters than its field; a box
// that forces the case changes what is typed. In a multi-line box Tab and Shift+Tab move to the next and
// the previous box, and a tab that arrives otherwise (pasted) is a blank.
class FieldBinder : public QObject {
    Q_OBJECT
public:
    enum class Case { AsTyped, Upper, Lower };

    FieldBinder(data::Query& query, platform::Prompts& prompts, QObject* parent = nullptr);
    const data::Query& query() const { return m_query; }

    void bind(QLineEdit* edit, const QString& field, Case charCase = Case::AsTyped);
    void bind(QPlainTextEdit* edit, const QString& field);
    // A new box on parent, bound to field.
    QLineEdit* lineEdit(QWidget* parent, const QString& field, Case charCase = Case::AsTyped);
    // A field shown and not edited.
    void show(QLabel* label, const QString& field);

    // Shows the current row's values again in every box; what was typed and not stored goes.
    void refresh();
    // The boxes with their captions and what was typed in them and not stored yet.
    QList<CasellaLegata> caselle() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Binding {
        QPointer<QWidget> widget;
        QString field;
        Case charCase = Case::AsTyped;
        bool pending = false; // typed and not stored
        bool refused = false; // the text typed was refused, and is unchanged since
    };

    void edited(int index);
    // Stores the box's text; false when the text was refused (it stays in the box, see testoRifiutato).
    bool store(Binding& b, Uscita uscita);
    // Every box, for the query that writes or leaves its row; the first refusal stops it.
    void storeAll();
    void fill(Binding& b, bool keepPending);
    // What was just put into a memo: its tabs made blanks, cut at the field's width.
    void adjustMemo(int index, int position, int added);
    static QString display(const data::Query& query, const QString& field);
    int width(const QString& field) const;

    data::Query& m_query;
    platform::Prompts& m_prompts;
    QList<Binding> m_bindings;
    QWidget* m_writing = nullptr; // the box whose text is being stored; not refreshed meanwhile
    bool m_filling = false;       // a refresh sets the boxes' texts
    bool m_adjusting = false;     // a memo's text is being cut or its tabs made blanks
};

} // namespace shared
