/*
 * Reads a priority typed into a grid cell, and keeps or refuses it. prioritaInCella checks the
 * text: it must be a whole number from 1 to the grid's row count. CellePriorita opens one
 * QLineEdit per edit and records it with its opening text and model index. The event filter checks
 * that cell when a key leaves it or it loses focus, and holds it open when the text is refused.
 * setModelData writes only changed, accepted text, and the list's updatingRecord signal commits an
 * open cell before the list is written.
 */
#include "tolvproject/priorities/cellapriorita.h"

#include "data/query.h"
#include "data/querymodel.h"
#include "platform/language.h"
#include "platform/prompts.h"
#include "shared/didascalia.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

namespace tolvproject {

shared::Risultato<int> prioritaInCella(const QString& testo, int quante, const QString& colonna) {
    const std::optional<platform::TypedNumber> n = platform::readTypedNumber(testo);
    // A missing number, a decimal part, or no whole digits is refused as not a valid value, before
    // any range check.
    if (!n || n->decimalMark || n->whole.isEmpty())
        return shared::Esito::fallito(shared::messaggioValoreNonValido(testo, colonna));
    bool ok = false;
    // ok comes back false when the digits overflow qlonglong, and then the range message is given.
    // With quante 8, "9", "0" and "-3" are all refused with "fra 1 e 8".
    const qlonglong valore = n->whole.toLongLong(&ok);
    // A number all the same, whatever its size: out of the places the list has.
    if (!ok || n->negative || valore < 1 || valore > quante)
        return shared::Esito::fallito(
            QStringLiteral("Il valore deve essere compreso fra 1 e %1 (campo %2)").arg(quante).arg(colonna));
    return int(valore);
}

CellePriorita::CellePriorita(QTableView& griglia, data::Query& lista, platform::Prompts& prompts)
    : QStyledItemDelegate(&griglia), m_griglia(griglia), m_lista(lista), m_prompts(prompts) {
    // Written or left, the list takes the cell being typed first, as it takes its bound boxes.
    connect(&lista, &data::Query::updatingRecord, this, [this] {
        // While setModelData is itself writing (m_scrivendo), the cell is not committed again. An
        // untouched or accepted cell is committed; a refused one stays open and the list is
        // written without it.
        if (!m_cella || m_scrivendo || !accettata(m_cella, shared::Uscita::Registrazione))
            return;
        // Commit comes first, so the value is in the model before the editor is closed.
        Q_EMIT commitData(m_cella);
        Q_EMIT closeEditor(m_cella, QAbstractItemDelegate::NoHint);
    });
}

QWidget* CellePriorita::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                     const QModelIndex& index) const {
    auto* cella = new QLineEdit(parent);
    cella->setFrame(false);
    // Only the latest editor is tracked; the filter and the list signal ignore any other.
    m_cella = cella;
    m_indice = index;
    return cella;
}

void CellePriorita::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* cella = qobject_cast<QLineEdit*>(editor);
    if (!cella)
        return;
    const QString testo = data::displayText(index.data(Qt::EditRole));
    // The opening text tells an untouched cell, which is neither checked nor written, from a typed
    // one.
    if (cella == m_cella)
        m_originale = testo;
    cella->setText(testo);
}

void CellePriorita::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* cella = qobject_cast<QLineEdit*>(editor);
    if (!cella || (cella == m_cella && cella->text() == m_originale))
        return; // nothing typed: the list stays as it is
    // Only what was taken reaches the list: a refused text was kept in its cell before it got here.
    const shared::Risultato<int> priorita = letta(cella->text());
    if (!priorita.ok())
        return;
    // The flag brackets setData, so an updatingRecord raised by this write does not commit the
    // cell a second time.
    m_scrivendo = true;
    const bool scritta = model->setData(index, priorita.valore());
    m_scrivendo = false;
    // A failed write is shown with the list's own last error.
    if (!scritta)
        m_prompts.error(m_lista.lastError());
}

void CellePriorita::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    // The tracking is cleared only for the tracked editor, so destroying an older editor keeps the
    // current one.
    if (editor == m_cella) {
        m_cella = nullptr;
        m_indice = QPersistentModelIndex();
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

shared::Risultato<int> CellePriorita::letta(const QString& testo) const {
    // The header of the edited column names the field in the message, and the grid model's row
    // count is the top of the range: 12 rows accept 1 to 12.
    const QString colonna =
        m_griglia.model()->headerData(m_indice.column(), Qt::Horizontal, Qt::DisplayRole).toString();
    return prioritaInCella(testo, m_griglia.model()->rowCount(), colonna);
}

bool CellePriorita::accettata(QLineEdit* cella, shared::Uscita uscita) const {
    // A text equal to the opening text, another editor, or an index that has gone is accepted with
    // no check.
    if (cella != m_cella || cella->text() == m_originale || !m_indice.isValid())
        return true;
    const shared::Risultato<int> priorita = letta(cella->text());
    if (priorita.ok())
        return true;
    // testoRifiutato handles the refusal according to the kind of exit.
    shared::testoRifiutato(cella, uscita, priorita.errore(), m_prompts, &m_lista);
    return false;
}

bool CellePriorita::eventFilter(QObject* watched, QEvent* event) {
    auto* cella = qobject_cast<QLineEdit*>(watched);
    if (cella && cella == m_cella) {
        std::optional<shared::Uscita> uscita;
        if (event->type() == QEvent::KeyPress) {
            // The keys that leave the cell: for the next cell, or along the grid.
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                uscita = shared::Uscita::Tasto;
                break;
            default:
                break;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // The kind of exit is taken from the focus event; when there is none, nothing is
            // checked.
            uscita = shared::uscita(*static_cast<QFocusEvent*>(event), *cella);
        }
        // Refused, the cell stays open with its text: it was not left.
        if (uscita && !accettata(cella, *uscita))
            return true;
    }
    // Accepted exits and every other event go to the base filter, which commits and closes as
    // usual.
    return QStyledItemDelegate::eventFilter(watched, event);
}

} // namespace tolvproject
