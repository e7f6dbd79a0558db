#include "shared/rifiuto.h"

#include "data/query.h"
#include "platform/prompts.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

namespace shared {

namespace {

// The press of the mouse that took the focus from a box refusing its text: it goes no further (a button
// is not pressed, a grid does not move), as though the click had not left the box. It arrives right after
// the box was left, in the same event; whatever comes later is not held back.
class PressioneIgnorata : public QObject {
public:
    using QObject::QObject;

    static void prossima() {
        static QPointer<PressioneIgnorata> filtro;
        if (!filtro)
            filtro = new PressioneIgnorata(qApp);
        qApp->installEventFilter(filtro);
        QTimer::singleShot(0, filtro, [] {
            if (filtro)
                qApp->removeEventFilter(filtro);
        });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return false;
        qApp->removeEventFilter(this);
        return true;
    }
};

void tornaNellaCasella(QWidget* casella) {
    casella->setFocus(Qt::OtherFocusReason);
    if (auto* riga = qobject_cast<QLineEdit*>(casella))
        riga->selectAll();
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(casella))
        memo->selectAll();
}

} // namespace

Uscita uscita(const QFocusEvent& event, const QWidget& casella) {
    // A box hidden (the page of a tab left, a window closed) hands the focus on as Tab would.
    if (!casella.isVisible())
        return Uscita::Altrove;
    switch (event.reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        return Uscita::Tasto;
    case Qt::MouseFocusReason:
        return Uscita::Clic;
    default:
        return Uscita::Altrove;
    }
}

void testoRifiutato(QWidget* casella, Uscita uscita, const QString& messaggio, platform::Prompts& prompts,
                    data::Query* query) {
    switch (uscita) {
    case Uscita::Altrove:
        return;
    case Uscita::Registrazione:
        // The first box that refuses is the one the message names.
        if (!query || query->refuseTyped(messaggio))
            tornaNellaCasella(casella);
        return;
    case Uscita::Tasto:
    case Uscita::Clic:
        rifiutoAllUscita(casella, uscita, [&] { prompts.error(messaggio); });
        return;
    }
}

void rifiutoAllUscita(QWidget* casella, Uscita uscita, const std::function<void()>& avvisa) {
    // Back in the box before the message, so that the box has the focus once the message is closed.
    tornaNellaCasella(casella);
    avvisa();
    if (uscita == Uscita::Clic)
        PressioneIgnorata::prossima();
}

bool prendiDigitato(data::Query& query, platform::Prompts& prompts, int parte) {
    if (query.updateRecord(parte))
        return true;
    prompts.error(query.lastError());
    return false;
}

} // namespace shared
