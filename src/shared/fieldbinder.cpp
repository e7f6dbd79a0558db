#include "shared/fieldbinder.h"

#include "data/query.h"
#include "data/querymodel.h"
#include "platform/prompts.h"
#include "shared/didascalia.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace shared {

FieldBinder::FieldBinder(data::Query& query, platform::Prompts& prompts, QObject* parent)
    : QObject(parent), m_query(query), m_prompts(prompts) {
    connect(&query, &data::Query::reset, this, &FieldBinder::refresh);
    connect(&query, &data::Query::currentChanged, this, &FieldBinder::refresh);
    connect(&query, &data::Query::rowChanged, this, [this](int row) {
        if (row == m_query.recNo())
            refresh();
    });
}

QLineEdit* FieldBinder::lineEdit(QWidget* parent, const QString& field, Case charCase) {
    auto* edit = new QLineEdit(parent);
    bind(edit, field, charCase);
    return edit;
}

void FieldBinder::bind(QLineEdit* edit, const QString& field, Case charCase) {
    const int index = int(m_bindings.size());
    m_bindings.append({edit, field, charCase});
    connect(edit, &QLineEdit::textChanged, this, [this, index] { typed(index); });
    connect(edit, &QLineEdit::editingFinished, this, [this, index] { left(index); });
    fill(m_bindings.last());
}

void FieldBinder::bind(QPlainTextEdit* edit, const QString& field) {
    const int index = int(m_bindings.size());
    m_bindings.append({edit, field, Case::AsTyped});
    connect(edit, &QPlainTextEdit::textChanged, this, [this, index] { typed(index); });
    fill(m_bindings.last());
}

void FieldBinder::show(QLabel* label, const QString& field) {
    m_bindings.append({label, field, Case::AsTyped});
    fill(m_bindings.last());
}

QString FieldBinder::display(const data::Query& query, const QString& field) {
    if (!query.isOpen() || query.recNo() < 0 || query.fieldIndex(field) < 0)
        return {};
    return data::displayText(query.value(field));
}

void FieldBinder::fill(Binding& b) {
    if (!b.widget || b.widget == m_writing)
        return;
    const QString text = display(m_query, b.field);
    m_filling = true;
    if (auto* edit = qobject_cast<QLineEdit*>(b.widget)) {
        // The box takes the width of its field, as a field of the table would cut a longer text.
        const int f = m_query.isOpen() ? m_query.fieldIndex(b.field) : -1;
        if (f >= 0 && m_query.field(f).def.isText() && m_query.field(f).def.width > 0)
            edit->setMaxLength(m_query.field(f).def.width);
        if (edit->text() != text)
            edit->setText(text);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(b.widget)) {
        if (memo->toPlainText() != text)
            memo->setPlainText(text);
    } else if (auto* label = qobject_cast<QLabel*>(b.widget)) {
        label->setText(text);
    }
    m_filling = false;
    b.invalid = false;
}

void FieldBinder::refresh() {
    for (Binding& b : m_bindings)
        fill(b);
}

void FieldBinder::typed(int index) {
    if (m_filling || !m_query.isOpen())
        return;
    Binding& b = m_bindings[index];
    QString text;
    if (auto* edit = qobject_cast<QLineEdit*>(b.widget)) {
        text = edit->text();
        const QString cased = b.charCase == Case::Upper   ? text.toUpper()
                              : b.charCase == Case::Lower ? text.toLower()
                                                          : text;
        if (cased != text) {
            const int cursor = edit->cursorPosition();
            m_filling = true;
            edit->setText(cased);
            edit->setCursorPosition(cursor);
            m_filling = false;
            text = cased;
        }
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(b.widget)) {
        text = memo->toPlainText();
    } else {
        return;
    }
    const int f = m_query.fieldIndex(b.field);
    if (f < 0)
        return;
    if (text == display(m_query, b.field)) {
        b.invalid = false;
        return;
    }
    QVariant stored;
    if (!data::Query::normalize(m_query.field(f).def, text, &stored)) {
        b.invalid = true; // maybe half typed ("-", "1e"); judged when the box is left
        return;
    }
    m_writing = b.widget;
    const bool ok = m_query.setValue(f, text);
    m_writing = nullptr;
    b.invalid = !ok;
}

void FieldBinder::left(int index) {
    Binding& b = m_bindings[index];
    if (!b.invalid)
        return;
    auto* edit = qobject_cast<QLineEdit*>(b.widget);
    const QString text = edit ? edit->text() : QString();
    m_prompts.error(messaggioValoreNonValido(text, didascalia(b.widget)));
    fill(b);
}

} // namespace shared
