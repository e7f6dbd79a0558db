#pragma once

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QString>
#include <optional>

class QLabel;
class QToolButton;

namespace platform {
class Prompts;
}

namespace shared {

// The coded message box of the three programs: a stored text chosen by a code, or with code 99 the
// caller's own text, with an OK button or a Si/No pair. One instance per program, reused: the code, the
// flag and the text keep their values between uses, so each caller sets what it relies on.
class TFrmMessaggio : public QDialog {
    Q_OBJECT
public:
    // Modal results.
    enum Risultato { OK = 1, Annulla = 2, Si = 6, No = 7 };

    // The forms and cartography programs show it without title-bar buttons (systemMenu false).
    explicit TFrmMessaggio(bool systemMenu = true, QWidget* parent = nullptr);

    int CodiceMessaggio() const { return m_codice; }
    bool DomandaSiNo() const { return m_siNo; }
    const QString& TestoMessaggio() const { return m_testo; }
    // Each setter prepares the window as it will show, so a form run through Prompts::exec without
    // being painted (the tests) shows the same texts and buttons.
    void setCodiceMessaggio(int codice);
    void setDomandaSiNo(bool siNo);
    void setTestoMessaggio(const QString& testo);

    // The stored text of a code (each begins with LF CR); nothing for 99 and for unknown codes.
    static std::optional<QString> testoMemorizzato(int codice);

    // The label takes the text of a known code (99: TestoMessaggio; any other code leaves it as it was);
    // the flag chooses Si/No or OK.
    void FormShow();

    // What the callers mostly do; each sets the flag and the code it needs and runs the form.
    int showCode(platform::Prompts& prompts, int codice);            // OK message with a stored text
    int showText(platform::Prompts& prompts, const QString& testo);  // OK message, code 99
    bool ask(platform::Prompts& prompts, const QString& testo);      // Si/No question, code 99; true for Si

    // The close box gives 2, which is neither yes nor no.
    void reject() override { done(Annulla); }

    QLabel* Label1 = nullptr;
    QWidget* ToolBar1 = nullptr; // "Si" / "No"
    QWidget* ToolBar2 = nullptr; // "OK"
    QToolButton* ToolButton1 = nullptr; // "   &OK"
    QToolButton* ToolButton2 = nullptr; // "  &Si"
    QToolButton* ToolButton3 = nullptr; // "   &No    "
    const QList<QIcon> ImageList1;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_codice = 99;
    bool m_siNo = false;
    QString m_testo;
};

} // namespace shared
