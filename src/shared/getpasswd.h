#pragma once

#include <QDialog>
#include <QIcon>

class QLineEdit;
class QToolButton;

namespace shared {

// The login dialog of the three programs: one password edit and "Conferma". Enter or the button give the
// result 1; the system's close command gives 2. The typed text is read from fldPass and stays there
// between uses.
class TfrmGetPass : public QDialog {
    Q_OBJECT
public:
    enum Risultato { OK = 1, Annulla = 2 };

    // confermaIcon: picture 6 of the calling program's ImageList2.
    explicit TfrmGetPass(const QIcon& confermaIcon, QWidget* parent = nullptr);

    void reject() override { done(Annulla); }

    QLineEdit* fldPass = nullptr;
    QToolButton* BtnConferma = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace shared
