/*
 * Shows one message in a small fixed-size yellow form: the text in Label1, and either the Si/No
 * bar or the OK bar. Three fields drive it: the code, the question flag and the free text. Each
 * setter reruns FormShow, so the form follows every change, and showEvent runs it once more.
 * showCode, showText and ask set these fields in turn and then run the form through Prompts::exec.
 */
#include "shared/messaggio.h"

#include "platform/prompts.h"
#include "shared/imagelists.h"
#include "shared/yellowbox.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

namespace shared {

TFrmMessaggio::TFrmMessaggio(bool systemMenu, QWidget* parent) : QDialog(parent), ImageList1(imageList1()) {
    setObjectName(QStringLiteral("FrmMessaggio"));
    setWindowTitle(QStringLiteral("Messaggio"));
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    // Without systemMenu the title bar has no close box and no system menu, so the message can
    // close only through its buttons.
    if (systemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    setFixedSize(304, 176);
    paintPaleYellow(this);
    QPalette pal = palette();
    // The text is dark red on the pale yellow.
    pal.setColor(QPalette::WindowText, QColor(128, 0, 0));
    setPalette(pal);

    auto* header = new QLabel(QStringLiteral("Messaggio"), this);
    header->setObjectName(QStringLiteral("Header"));
    header->setFixedHeight(25);
    header->setAlignment(Qt::AlignCenter);
    header->setFont(pixelFont(13, true));
    header->setFrameShape(QFrame::Panel);
    header->setFrameShadow(QFrame::Raised);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setFont(pixelFont(13, false));
    Label1->setFrameShape(QFrame::Panel);
    Label1->setFrameShadow(QFrame::Raised);

    QFrame* panel2 = raisedPanel(this);
    panel2->setObjectName(QStringLiteral("Panel2"));
    panel2->setFixedHeight(50);
    ToolBar1 = new QWidget(panel2);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolButton2 =
        toolButton(QStringLiteral("ToolButton2"), QStringLiteral("  &Si"), ImageList1.value(2), ToolBar1);
    ToolButton3 = toolButton(QStringLiteral("ToolButton3"), QStringLiteral("   &No    "), ImageList1.value(0),
                             ToolBar1);
    auto* row1 = new QHBoxLayout(ToolBar1);
    row1->setContentsMargins(0, 0, 0, 0);
    row1->addWidget(ToolButton2);
    row1->addWidget(ToolButton3);
    ToolBar2 = new QWidget(panel2);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolButton1 =
        toolButton(QStringLiteral("ToolButton1"), QStringLiteral("   &OK"), ImageList1.value(2), ToolBar2);
    auto* row2 = new QHBoxLayout(ToolBar2);
    row2->setContentsMargins(0, 0, 0, 0);
    row2->addWidget(ToolButton1);
    auto* bottom = new QHBoxLayout(panel2);
    bottom->addStretch();
    bottom->addWidget(ToolBar1);
    bottom->addWidget(ToolBar2);
    bottom->addStretch();

    stackPanels(this, header, Label1, panel2);

    connect(ToolButton1, &QToolButton::clicked, this, [this] { done(OK); });
    connect(ToolButton2, &QToolButton::clicked, this, [this] { done(Si); });
    connect(ToolButton3, &QToolButton::clicked, this, [this] { done(No); });

    // Both tool bars are hidden and disabled until the form is prepared for a use.
    ToolBar1->setVisible(false);
    ToolBar1->setEnabled(false);
    ToolBar2->setVisible(false);
    ToolBar2->setEnabled(false);
}

std::optional<QString> TFrmMessaggio::testoMemorizzato(int codice) {
    const char* text = nullptr;
    switch (codice) {
    case 2: text = "Password non valida!!!"; break;
    case 5: text = "Nuova password accettata"; break;
    case 9: text = "Vecchia Password non valida"; break;
    case 10: text = "Inserire la nuova password"; break;
    case 11: text = "Inserire un'altra volta la nuova password"; break;
    case 12: text = "Le due nuove password sono differenti"; break;
    // Codes other than these six give no text, and FormShow then leaves Label1 as it was.
    default: return std::nullopt;
    }
    return QStringLiteral("\n\r") + QString::fromUtf8(text);
}

void TFrmMessaggio::setCodiceMessaggio(int codice) {
    m_codice = codice;
    FormShow();
}

void TFrmMessaggio::setDomandaSiNo(bool siNo) {
    m_siNo = siNo;
    FormShow();
}

void TFrmMessaggio::setTestoMessaggio(const QString& testo) {
    m_testo = testo;
    FormShow();
}

void TFrmMessaggio::FormShow() {
    // Code 99 shows the free text in m_testo. An unknown code leaves Label1 unchanged, but the
    // bars are always set.
    if (m_codice == 99)
        Label1->setText(platform::messageLines(m_testo));
    else if (const auto text = testoMemorizzato(m_codice))
        Label1->setText(platform::messageLines(*text));
    // setHidden rather than setVisible: the form itself may not be shown yet.
    ToolBar1->setHidden(!m_siNo);
    ToolBar1->setEnabled(m_siNo);
    ToolBar2->setHidden(m_siNo);
    ToolBar2->setEnabled(!m_siNo);
}

int TFrmMessaggio::showCode(platform::Prompts& prompts, int codice) {
    // The question flag is cleared first, so a form last used for a question shows the OK bar
    // again.
    setDomandaSiNo(false);
    setCodiceMessaggio(codice);
    return prompts.exec(*this);
}

int TFrmMessaggio::showText(platform::Prompts& prompts, const QString& testo) {
    setDomandaSiNo(false);
    setCodiceMessaggio(99);
    setTestoMessaggio(testo);
    return prompts.exec(*this);
}

bool TFrmMessaggio::ask(platform::Prompts& prompts, const QString& testo) {
    setDomandaSiNo(true);
    setCodiceMessaggio(99);
    setTestoMessaggio(testo);
    // Any result other than Si counts as a no.
    return prompts.exec(*this) == Si;
}

void TFrmMessaggio::showEvent(QShowEvent* event) {
    // Runs again at show, so the text and bars match the fields even if they were set while the
    // form was hidden.
    FormShow();
    QDialog::showEvent(event);
}

void TFrmMessaggio::keyPressEvent(QKeyEvent* event) {
    // Enter closes a message as a click on "OK" does. A question waits for "Si" or "No": Enter chooses
    // neither, nor does Escape.
    const bool invio = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // ToolButton1 is clicked only when the OK bar is enabled, which FormShow does only when m_siNo
    // is false.
    if (invio && !m_siNo && ToolButton1->isEnabled()) {
        event->accept();
        ToolButton1->click();
        return;
    }
    if (invio || event->key() == Qt::Key_Escape) {
        // The key is accepted and dropped, so QDialog's own handling, which would reject the form
        // on Escape, never runs.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace shared
