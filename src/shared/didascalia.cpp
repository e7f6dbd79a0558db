/*
 * Finds the caption the user sees for a box and builds the message for a refused value. didascalia
 * first looks for a QLabel in the box's window whose buddy is the box. If none is found, it
 * searches every QFormLayout in the window for the row whose field holds the box, directly or in a
 * nested layout. The first match wins, and its text is cleaned by pulita.
 */
#include "shared/didascalia.h"

#include <QFormLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QWidget>

namespace shared {

namespace {

QString pulita(QString text) {
    // Removes each & that is not followed by another: "&OK" becomes "OK", and "&&Salva" keeps its
    // first & and loses the second, becoming "&Salva".
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    // Trims the text and collapses runs of blanks, so a row label "Superficie       (kmq)" reads
    // "Superficie (kmq)".
    return text.simplified();
}

bool contiene(const QLayout* layout, const QWidget* box) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        // Recursion reaches a box at any depth, for example inside an QHBoxLayout that holds
        // several boxes in one row.
        if (item->widget() == box || (item->layout() && contiene(item->layout(), box)))
            return true;
    }
    return false;
}

// The label of the form row holding box, directly or inside the row's own layout.
const QWidget* etichettaDiRiga(const QFormLayout* form, const QWidget* box) {
    for (int r = 0; r < form->rowCount(); ++r) {
        QLayoutItem* campo = form->itemAt(r, QFormLayout::FieldRole);
        // Rows with no field item, such as a spanning row, are skipped.
        if (!campo)
            continue;
        if (campo->widget() == box || (campo->layout() && contiene(campo->layout(), box))) {
            QLayoutItem* etichetta = form->itemAt(r, QFormLayout::LabelRole);
            // A label item that is not a widget gives nullptr; qobject_cast then gives nullptr
            // too, and the search goes on with the next form.
            return etichetta ? etichetta->widget() : nullptr;
        }
    }
    return nullptr;
}

} // namespace

QString didascalia(const QWidget* box) {
    if (!box)
        return {};
    const QWidget* finestra = box->window();
    for (const QLabel* l : finestra->findChildren<QLabel*>())
        if (l->buddy() == box)
            return pulita(l->text());
    // Layouts are children of their widget or of the layout holding them: the window finds them all.
    const QList<QFormLayout*> forms = finestra->findChildren<QFormLayout*>();
    for (const QFormLayout* f : forms)
        if (auto* l = qobject_cast<const QLabel*>(etichettaDiRiga(f, box)))
            return pulita(l->text());
    return {};
}

QString messaggioValoreNonValido(const QString& testo, const QString& didascalia) {
    if (didascalia.isEmpty())
        return QStringLiteral("'%1' non è un valore valido").arg(testo);
    return QStringLiteral("'%1' non è un valore valido per il campo %2").arg(testo, didascalia);
}

const QHash<QString, QString>& didascalieOpera() {
    static const QHash<QString, QString> didascalie{
        {QStringLiteral("Denominazione"), QStringLiteral("DENOMINAZIONE DELL'OPERA")},
        {QStringLiteral("TipoProgetto"), QStringLiteral("TIPO DI OPERA")},
        {QStringLiteral("LivelloProgetto"), QStringLiteral("LIVELLO DI PROGETTAZIONE")},
        {QStringLiteral("Zona"), QStringLiteral("Zona")},
        {QStringLiteral("Tolv_Anno"), QStringLiteral("Anno riferimento")},
        {QStringLiteral("RealizazioneAnnoincorso"), QStringLiteral("Lista annuale")},
        {QStringLiteral("Responsabile"), QStringLiteral("Responsabile")},
        {QStringLiteral("ConformitaUrbanistica"), QStringLiteral("Conformità urbanistica")},
        {QStringLiteral("ModCapitalePrivato"), QStringLiteral("modalità di apporto di capitale privato")}};
    return didascalie;
}

} // namespace shared
