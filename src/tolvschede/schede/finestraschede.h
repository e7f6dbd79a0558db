#pragma once

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QToolButton;

namespace shared {
class SessioneAnno;
}

namespace tolvschede {

// The frame of the forms program's viewers: a borderless sky-blue window over the whole screen, a top
// panel with the white title LblHeader and the close button TlbSystemClose ("Chiudi"), the view in the
// middle and a bottom tool bar of text buttons.
class FinestraSchede : public QDialog {
    Q_OBJECT
public:
    QLabel* LblHeader;
    QToolButton* TlbSystemClose;
    // How much of a long view is in it yet, at the right end of the tool bar; hidden when all of it is.
    QProgressBar* PrbCaricamento;

protected:
    FinestraSchede(const QString& nome, QWidget* parent = nullptr);
    // The view in the middle, taking the room left.
    void setVista(QWidget* vista);
    // A button of the bottom tool bar, after those already there.
    QToolButton* pulsante(const QString& nome, const QString& testo);
    // A control at the right end of the bottom tool bar.
    void allaFineDellaBarra(QWidget* controllo);
    // The view's loading in PrbCaricamento: `mostrate` of `tutte` in the view, its text `formato` ("%p%"
    // the percentage).
    void caricamento(qint64 mostrate, qint64 tutte, const QString& formato);
    // Shown (again) over the whole screen, in front.
    void mostra();
    // What it shows is of the open year: it goes with the year (lascia), whether another year is opened
    // or a restore replaced it.
    void legaAllAnno(shared::SessioneAnno& sessione);
    // The year it showed went: nothing of it is left to show, print or export; the window hides.
    virtual void lascia();

private:
    QHBoxLayout* m_barra;
};

} // namespace tolvschede
