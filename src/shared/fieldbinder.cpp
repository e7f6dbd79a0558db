#include "shared/fieldbinder.h"

#include "data/query.h"
#include "data/querymodel.h"
#include "platform/prompts.h"
#include "shared/didascalia.h"
#include "shared/valoredigitato.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace shared {

FieldBinder::FieldBinder(data::Query& query, platform::Prompts& prompts, QObject* parent)
    : QObject(parent), m_query(query), m_prompts(prompts) {
    // Another row shows what it holds; a change of the row by the program, or the new row that a box's
    // store starts in an empty query, leaves alone what the user is typing in the other boxes.
    auto another = [this] {
        for (Binding& b : m_bindings)
            fill(b, m_query.storingValues());
    };
    connect(&query, &data::Query::reset, this, another);
    connect(&query, &data::Query::currentChanged, this, another);
    connect(&query, &data::Query::rowChanged, this, [this](int row) {
        if (row == m_query.recNo())
            for (Binding& b : m_bindings)
                fill(b, true);
    });
    connect(&query, &data::Query::updatingRecord, this, &FieldBinder::storeAll);
}

QLineEdit* FieldBinder::lineEdit(QWidget* parent, const QString& field, Case charCase) {
    auto* edit = new QLineEdit(parent);
    bind(edit, field, charCase);
    return edit;
}

void FieldBinder::bind(QLineEdit* edit, const QString& field, Case charCase) {
    const int index = int(m_bindings.size());
    m_bindings.append({edit, field, charCase});
    const auto maiuscole = charCase == Case::Upper   ? TestoInRiga::Maiuscole::Tutte
                           : charCase == Case::Lower ? TestoInRiga::Maiuscole::Nessuna
                                                     : TestoInRiga::Maiuscole::Come;
    edit->setValidator(new TestoInRiga(edit, maiuscole));
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, [this, index] { edited(index); });
    // Enter; a box being left is seen first, by the event filter, and a text it refused waits there.
    connect(edit, &QLineEdit::editingFinished, this, [this, index, edit] {
        Binding& b = m_bindings[index];
        if (edit->hasFocus() || !b.refused)
            (void)store(b, Uscita::Tasto);
    });
    fill(m_bindings.last(), false);
}

void FieldBinder::bind(QPlainTextEdit* edit, const QString& field) {
    const int index = int(m_bindings.size());
    m_bindings.append({edit, field, Case::AsTyped});
    edit->installEventFilter(this);
    // Tab moves on, as in a one-line box; no tab character is typed into a field.
    edit->setTabChangesFocus(true);
    connect(edit, &QPlainTextEdit::textChanged, this, [this, index] { edited(index); });
    connect(edit->document(), &QTextDocument::contentsChange, this,
            [this, index](int position, int, int added) {
                // What it changes itself is not looked at again.
                if (m_filling || m_adjusting)
                    return;
                m_adjusting = true;
                adjustMemo(index, position, added);
                m_adjusting = false;
            });
    fill(m_bindings.last(), false);
}

void FieldBinder::show(QLabel* label, const QString& field) {
    m_bindings.append({label, field, Case::AsTyped});
    fill(m_bindings.last(), false);
}

QString FieldBinder::display(const data::Query& query, const QString& field) {
    if (!query.isOpen() || query.recNo() < 0 || query.fieldIndex(field) < 0)
        return {};
    return data::displayText(query.value(field));
}

int FieldBinder::width(const QString& field) const {
    const int f = m_query.isOpen() ? m_query.fieldIndex(field) : -1;
    return f >= 0 && m_query.field(f).def.isText() ? m_query.field(f).def.width : 0;
}

void FieldBinder::fill(Binding& b, bool keepPending) {
    if (!b.widget || b.widget == m_writing || (keepPending && b.pending))
        return;
    const QString text = display(m_query, b.field);
    m_filling = true;
    if (auto* edit = qobject_cast<QLineEdit*>(b.widget)) {
        // The box holds as many characters as its field, counted as the field counts them.
        const int w = width(b.field);
        edit->setMaxLength(w > 0 ? w : 32767);
        if (edit->text() != text)
            edit->setText(text);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(b.widget)) {
        if (memo->toPlainText() != text)
            memo->setPlainText(text);
    } else if (auto* label = qobject_cast<QLabel*>(b.widget)) {
        label->setText(text);
    }
    m_filling = false;
    b.pending = false;
    b.refused = false;
}

void FieldBinder::refresh() {
    for (Binding& b : m_bindings)
        fill(b, false);
}

void FieldBinder::edited(int index) {
    if (m_filling)
        return;
    m_bindings[index].pending = true;
    m_bindings[index].refused = false;
}

void FieldBinder::adjustMemo(int index, int position, int added) {
    auto* memo = qobject_cast<QPlainTextEdit*>(m_bindings[index].widget);
    if (!memo || added <= 0)
        return;
    // A tab pasted is a blank (each one replaced alone, which changes no position).
    QTextCursor tab(memo->document());
    tab.setPosition(position);
    for (;;) {
        tab = memo->document()->find(QStringLiteral("\t"), tab);
        if (tab.isNull() || tab.selectionStart() >= position + added)
            break;
        tab.insertText(QStringLiteral(" "));
    }
    const int w = width(m_bindings[index].field);
    if (w <= 0)
        return;
    const QString text = memo->toPlainText();
    const int excess = int(text.size()) - w;
    if (excess <= 0)
        return;
    // What was just put in is cut at the limit, before a character that would not fit whole.
    int cut = position + added - qMin(excess, added);
    if (cut > 0 && cut < text.size() && text.at(cut - 1).isHighSurrogate() && text.at(cut).isLowSurrogate())
        --cut;
    QTextCursor c(memo->document());
    c.setPosition(cut);
    c.setPosition(position + added, QTextCursor::KeepAnchor);
    c.removeSelectedText();
}

bool FieldBinder::store(Binding& b, Uscita uscita) {
    if (!b.pending || !b.widget)
        return true;
    // A text refused waits for the clerk: only he, or a write of the row, looks at it again.
    if (b.refused && uscita == Uscita::Altrove)
        return false;
    QString text;
    bool readOnly = true;
    if (auto* edit = qobject_cast<QLineEdit*>(b.widget)) {
        readOnly = edit->isReadOnly();
        text = edit->text();
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(b.widget)) {
        readOnly = memo->isReadOnly();
        text = memo->toPlainText();
    }
    const int f = m_query.isOpen() ? m_query.fieldIndex(b.field) : -1;
    if (readOnly || f < 0 || text == display(m_query, b.field)) {
        b.pending = b.refused = false;
        return true;
    }
    const Risultato<QVariant> valore = valoreDigitato(m_query.field(f).def, text, didascalia(b.widget));
    if (!valore.ok()) {
        // The row keeps what it holds; the text stays in its box, to be corrected there.
        b.refused = true;
        testoRifiutato(b.widget, uscita, valore.errore(), m_prompts, &m_query);
        return false;
    }
    b.pending = b.refused = false;
    m_writing = b.widget;
    const bool ok = m_query.setValue(f, valore.valore());
    m_writing = nullptr;
    // Not a refusal of the text: the row could not take it (shown), and the box shows the row again.
    if (!ok)
        m_prompts.error(m_query.lastError());
    fill(b, false); // as stored: "6.240" shows 6240
    return true;
}

QList<CasellaLegata> FieldBinder::caselle() const {
    QList<CasellaLegata> caselle;
    for (const Binding& b : m_bindings) {
        std::optional<QString> testo;
        if (auto* edit = qobject_cast<const QLineEdit*>(b.widget.data()); edit && b.pending)
            testo = edit->text();
        else if (auto* memo = qobject_cast<const QPlainTextEdit*>(b.widget.data()); memo && b.pending)
            testo = memo->toPlainText();
        if (b.widget)
            caselle.append({b.field, didascalia(b.widget), testo});
    }
    return caselle;
}

void FieldBinder::storeAll() {
    // The boxes are the list's own (its part 0), not another window's part of it.
    if (!m_query.askingPart(data::Query::kListPart))
        return;
    for (Binding& b : m_bindings)
        if (!store(b, Uscita::Registrazione))
            return;
}

bool FieldBinder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut)
        for (Binding& b : m_bindings)
            if (b.widget == watched) {
                const Uscita u = uscita(*static_cast<QFocusEvent*>(event), *b.widget);
                // A text refused keeps the box and the focus: for the box, it was not left.
                if (!store(b, u) && u != Uscita::Altrove)
                    return true;
                break;
            }
    return QObject::eventFilter(watched, event);
}

} // namespace shared
