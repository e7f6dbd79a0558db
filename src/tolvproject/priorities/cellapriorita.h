#pragma once

#include "shared/esito.h"
#include "shared/rifiuto.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

class QLineEdit;
class QTableView;

namespace data {
class Query;
}
namespace platform {
class Prompts;
}

namespace tolvproject {

// A priority typed into a cell of a list of `quante` works, whose column is headed `colonna`: a whole
// number from 1 to `quante`, read as the boxes read whole numbers (" 7 ", "6.240"). Anything else is
// refused with a message that names the column.
[[nodiscard]] shared::Risultato<int> prioritaInCella(const QString& testo, int quante,
                                                     const QString& colonna);

// The priority cells of the emergency list, which take only what prioritaInCella takes: the list holds
// the works of one scope, so each cell takes a place among them. A text refused stays in its cell,
// selected and with the focus, to be corrected there; the list keeps what it held. A cell being typed is
// taken, or refused, when the list is written or left (Salva, a title click, a change of year), as the
// bound boxes are; Escape drops it.
class CellePriorita : public QStyledItemDelegate {
    Q_OBJECT
public:
    CellePriorita(QTableView& griglia, data::Query& lista, platform::Prompts& prompts);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The cell's text as a priority of the list; a text refused stays in the cell (testoRifiutato). False
    // when refused. A cell whose text was not changed takes nothing and refuses nothing.
    bool accettata(QLineEdit* cella, shared::Uscita uscita) const;
    shared::Risultato<int> letta(const QString& testo) const;

    QTableView& m_griglia;
    data::Query& m_lista;
    platform::Prompts& m_prompts;
    // The cell being typed, what it showed when opened, and where it is.
    mutable QPointer<QLineEdit> m_cella;
    mutable QString m_originale;
    mutable QPersistentModelIndex m_indice;
    mutable bool m_scrivendo = false; // the cell's value is being set in the list
};

} // namespace tolvproject
