#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QToolButton;

namespace tolvproject {

class TolvProjectApp;

// The checks of "Conferma", in order: the old password (without regard to case), the new one, its
// repetition, and the two new ones equal as typed. code is 0 when all pass, else the message code.
struct PasswordCheck {
    enum Field { None, Old, New1, New2 };
    int code = 0;
    Field focus = None;
};
PasswordCheck checkPasswordChange(const QString& oldPassword, const QString& current, const QString& new1,
                                  const QString& new2);

// A character typed into the password-change edits passes only when it is a letter A-Z or a-z, the
// grave accent, backspace or the bell (codes 7, 8, 65-90, 96-122).
bool passwordKeyAccepted(QChar c);

// The password-change form. The caller sets PasswordAttuale and runs esegui(); with the result 1 and
// Confermato set, the new password is in fldNew1.
class TFrmPassWord : public QDialog {
    Q_OBJECT
public:
    // The width of Ente.PassWord: a longer password would be stored cut.
    static constexpr int kLunghezzaMassima = 25;

    explicit TFrmPassWord(TolvProjectApp& app);

    QString PasswordAttuale;
    bool Confermato = false;

    // Prepares the form for a use (empty caption and edits, Confermato cleared) and runs it through the
    // program's Prompts.
    int esegui();

    // Handlers, run by the focus moving between the edits and by the buttons.
    void fldOldEnter();
    void fldNew1Enter();
    void fldNew1Exit();
    void fldNew2Enter();
    void fldNew2Exit();
    void ConfermaClick();
    void EsciClick() { done(2); }

    void reject() override { done(2); }

    QLineEdit* fldOld = nullptr;
    QLineEdit* fldNew1 = nullptr;
    QLineEdit* fldNew2 = nullptr;
    QToolButton* BtnConferma = nullptr;
    QToolButton* BtnEsci = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool vecchiaValida() const;
    void grigio(QLineEdit* edit, bool grey);
    void vaiA(QLineEdit* edit);

    TolvProjectApp& m_app;
    QLineEdit* m_dentro = nullptr; // the edit the form's handlers last saw the focus enter
};

} // namespace tolvproject
