#pragma once

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace tolvschede {

// The frame of the forms program's viewers: a borderless sky-blue window over the whole screen, a top
// panel with the white title LblHeader and the close button TlbSystemClose ("Chiudi"), the view in the
// middle and a bottom tool bar of text buttons.
class FinestraSchede : public QDialog {
    Q_OBJECT
public:
    QLabel* LblHeader;
    QToolButton* TlbSystemClose;

protected:
    FinestraSchede(const QString& nome, QWidget* parent = nullptr);
    // The view in the middle, taking the room left.
    void setVista(QWidget* vista);
    // A button of the bottom tool bar, after those already there.
    QToolButton* pulsante(const QString& nome, const QString& testo);
    // A control at the right end of the bottom tool bar.
    void allaFineDellaBarra(QWidget* controllo);
    // Shown (again) over the whole screen, in front.
    void mostra();

private:
    QHBoxLayout* m_barra;
};

} // namespace tolvschede
