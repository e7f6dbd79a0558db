#pragma once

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
// the field of the current row, typing in it puts the row in edit mode and stores the text in the field
// at once (an empty query starts a new row), and a box that forces the case changes what is typed.
// Numbers show and are typed with the decimal comma. A text that does not fit the field's type (letters
// in a number) is kept in the box until the box is left, then refused with a message naming the box's
// caption, and the stored value shown again.
class FieldBinder : public QObject {
    Q_OBJECT
public:
    enum class Case { AsTyped, Upper, Lower };

    FieldBinder(data::Query& query, platform::Prompts& prompts, QObject* parent = nullptr);

    void bind(QLineEdit* edit, const QString& field, Case charCase = Case::AsTyped);
    void bind(QPlainTextEdit* edit, const QString& field);
    // A new box on parent, bound to field.
    QLineEdit* lineEdit(QWidget* parent, const QString& field, Case charCase = Case::AsTyped);
    // A field shown and not edited.
    void show(QLabel* label, const QString& field);

    // Shows the current row's values again in every box.
    void refresh();

private:
    struct Binding {
        QPointer<QWidget> widget;
        QString field;
        Case charCase = Case::AsTyped;
        bool invalid = false; // the box holds a text the field refused
    };

    void typed(int index);
    void left(int index);
    void fill(Binding& b);
    static QString display(const data::Query& query, const QString& field);

    data::Query& m_query;
    platform::Prompts& m_prompts;
    QList<Binding> m_bindings;
    QWidget* m_writing = nullptr; // the box whose text is being stored; not refreshed meanwhile
    bool m_filling = false;       // a refresh sets the boxes' texts
};

} // namespace shared
