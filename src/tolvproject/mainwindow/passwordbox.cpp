/*
 * Runs the password-change form: three masked edits in a pale yellow dialog. An event filter on
 * the edits turns focus changes into the enter and exit handlers, and the Conferma button runs
 * every check again through checkPasswordChange. The filter keeps in m_dentro the edit the
 * handlers last saw entered, so focus coming back after a message does not run them again. It
 * queues each handler so that it runs once the focus has settled. Entering a new edit can send the
 * focus back to an earlier one, and entering the old password always empties all three edits.
 */
#include "tolvproject/mainwindow/passwordbox.h"

#include "platform/prompts.h"
#include "shared/messaggio.h"
#include "shared/yellowbox.h"
#include "tolvproject/app/tolvprojectapp.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace tolvproject {

// The checks stop at the first failure. Example: old "abc" against current "ABC" passes, and new1
// "xy" with new2 "xz" (both filled) reach the last test, giving code 12 with the focus on the
// first new edit rather than on the repetition.
PasswordCheck checkPasswordChange(const QString& oldPassword, const QString& current, const QString& new1,
                                  const QString& new2) {
    if (oldPassword.toUpper() != current.toUpper())
        return {9, PasswordCheck::Old};
    if (new1.isEmpty())
        return {10, PasswordCheck::New1};
    if (new2.isEmpty())
        return {11, PasswordCheck::New2};
    if (new1 != new2)
        return {12, PasswordCheck::New1};
    return {};
}

// The test runs on the UTF-16 code unit, so accented or non-Latin letters, digits and blanks are
// refused.
bool passwordKeyAccepted(QChar c) {
    const char16_t u = c.unicode();
    return u == 7 || u == 8 || (u >= 65 && u <= 90) || (u >= 96 && u <= 122);
}

TFrmPassWord::TFrmPassWord(TolvProjectApp& app) : m_app(app) {
    setObjectName(QStringLiteral("FrmPassWord"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(327, 209);
    shared::paintPaleYellow(this);

    QLabel* header = shared::passwordHeader(QStringLiteral("Cambio password"), this);

    QFrame* middle = shared::raisedPanel(this);
    auto* grid = new QGridLayout(middle);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(4);
    grid->setColumnStretch(0, 1);
    // Letters only (and the grave accent), also when pasted; at most the width of the stored field.
    const auto* letters =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z`]*")), this);
    // Each row puts a caption in the stretching column 0 and a fixed-width edit in column 1. All
    // three edits share the one validator and send their events through this dialog's eventFilter.
    auto addRow = [&](int row, const QString& caption, const QString& name) {
        QLabel* label = shared::passwordCaption(caption, middle);
        // The captions keep their runs of blanks; what does not fit beside the edit is cut.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto* edit = new QLineEdit(middle);
        edit->setObjectName(name);
        edit->setFixedWidth(169);
        edit->setFont(shared::pixelFont(13, false));
        edit->setEchoMode(QLineEdit::Password);
        edit->setMaxLength(kLunghezzaMassima);
        edit->setValidator(letters);
        edit->installEventFilter(this);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        return edit;
    };
    fldOld = addRow(0, QStringLiteral("Vecchia password         :"), QStringLiteral("fldOld"));
    fldNew1 = addRow(1, QStringLiteral("Nuova password            : "), QStringLiteral("fldNew1"));
    fldNew2 = addRow(2, QStringLiteral("Nuova password (ripeti)  :"), QStringLiteral("fldNew2"));
    // Only the old password starts white; the two new edits start grey.
    grigio(fldOld, false);
    grigio(fldNew1, true);
    grigio(fldNew2, true);

    QFrame* bottom = shared::raisedPanel(this);
    // QList::value gives an empty icon when the message form holds fewer images, so a short list
    // leaves a button without a picture instead of failing.
    const QList<QIcon>& images = m_app.FrmMessaggio->ImageList1;
    BtnConferma = shared::passwordButton(QStringLiteral("BtnConferma"), QStringLiteral(" &Conferma    "),
                                         images.value(0), bottom);
    BtnEsci =
        shared::passwordButton(QStringLiteral("BtnEsci"), QStringLiteral("  &Esci"), images.value(2), bottom);
    auto* buttons = new QHBoxLayout(bottom);
    buttons->addStretch();
    buttons->addWidget(BtnConferma);
    buttons->addWidget(BtnEsci);
    buttons->addStretch();

    shared::stackPanels(this, header, middle, bottom);

    connect(BtnConferma, &QToolButton::clicked, this, &TFrmPassWord::ConfermaClick);
    connect(BtnEsci, &QToolButton::clicked, this, &TFrmPassWord::EsciClick);
}

int TFrmPassWord::esegui() {
    setWindowTitle(QString());
    Confermato = false;
    // The form opens in the old password, whose entry empties all three edits.
    fldOldEnter();
    // Setting m_dentro before the focus moves makes the FocusIn of fldOld count as a return.
    // fldOldEnter, already run above, is therefore not queued a second time.
    m_dentro = fldOld;
    fldOld->setFocus(Qt::OtherFocusReason);
    return m_app.prompts().exec(*this);
}

// The comparison ignores case, as checkPasswordChange does.
bool TFrmPassWord::vecchiaValida() const {
    return fldOld->text().toUpper() == PasswordAttuale.toUpper();
}

void TFrmPassWord::grigio(QLineEdit* edit, bool grey) {
    edit->setProperty("grigio", grey);
    // The style sheet also carries the "#" shown for each character.
    edit->setStyleSheet(grey ? QStringLiteral("QLineEdit { lineedit-password-character: 35; "
                                              "background-color: rgb(225, 225, 225); }")
                             : QStringLiteral("QLineEdit { lineedit-password-character: 35; }"));
}

void TFrmPassWord::vaiA(QLineEdit* edit) {
    edit->setFocus(Qt::OtherFocusReason);
}

// This runs on every new entry into the old password, including the one forced by a wrong old
// password from a later edit. Whatever was typed in any of the three edits is then lost.
void TFrmPassWord::fldOldEnter() {
    fldOld->clear();
    fldNew1->clear();
    fldNew2->clear();
    grigio(fldNew1, true);
    grigio(fldNew2, true);
}

void TFrmPassWord::fldNew1Enter() {
    // Sending the focus back to fldOld counts as a new entry, so fldOldEnter then empties every
    // edit, the old password included.
    if (!vecchiaValida()) {
        m_app.FrmMessaggio->showCode(m_app.prompts(), 9);
        vaiA(fldOld);
        return;
    }
    // The repetition is emptied on each entry into the first new edit, so a changed new password
    // must always be typed again.
    fldNew2->clear();
    grigio(fldNew1, false);
    grigio(fldNew2, true);
}

// The repetition turns white only once something has been typed here; leaving this edit empty
// keeps it grey.
void TFrmPassWord::fldNew1Exit() {
    if (!fldNew1->text().isEmpty())
        grigio(fldNew2, false);
}

void TFrmPassWord::fldNew2Enter() {
    // The old password is checked again first (code 9). After it, an empty first new password
    // gives code 10 and sends the focus back to that edit.
    if (!vecchiaValida()) {
        m_app.FrmMessaggio->showCode(m_app.prompts(), 9);
        vaiA(fldOld);
    } else if (!fldNew1->text().isEmpty()) {
        grigio(fldNew2, false);
    } else {
        m_app.FrmMessaggio->showCode(m_app.prompts(), 10);
        vaiA(fldNew1);
    }
}

void TFrmPassWord::fldNew2Exit() {
    // A repetition that differs, even an empty one, beeps and empties both new edits. The focus
    // stays wherever the user moved it.
    if (fldNew2->text() != fldNew1->text()) {
        m_app.prompts().beep();
        fldNew1->clear();
        fldNew2->clear();
        grigio(fldNew1, true);
        grigio(fldNew2, true);
    }
}

// The handlers run only on focus moves, so the button checks everything again. On a failure the
// message shows and the focus goes to the edit the check names.
void TFrmPassWord::ConfermaClick() {
    const PasswordCheck check =
        checkPasswordChange(fldOld->text(), PasswordAttuale, fldNew1->text(), fldNew2->text());
    if (check.code != 0) {
        m_app.FrmMessaggio->showCode(m_app.prompts(), check.code);
        vaiA(check.focus == PasswordCheck::Old ? fldOld : check.focus == PasswordCheck::New1 ? fldNew1 : fldNew2);
        return;
    }
    Confermato = true;
    // Result 1 together with Confermato is what the caller reads as confirmation; Esci and closing
    // the window give 2.
    done(1);
}

bool TFrmPassWord::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit || (edit != fldOld && edit != fldNew1 && edit != fldNew2))
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab and Backtab pass so the focus can move between the edits and set off the handlers.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false;
        // Return, Enter and Escape are swallowed before the edit receives them, so the keyboard
        // can neither confirm nor close the form.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape)
            return true;
        // Printable characters outside the accepted ones are dropped; editing keys go through.
        for (QChar c : key->text())
            if (c.unicode() >= 32 && c.unicode() != 127 && !passwordKeyAccepted(c))
                return true;
        return false;
    }
    case QEvent::FocusIn: {
        // The focus coming back to the same edit (the window activated again after a message) is no entry.
        if (edit == m_dentro)
            return false;
        m_dentro = edit;
        // The handlers run once the focus has settled: they may show a message or move the focus on.
        QMetaObject::invokeMethod(
            this,
            [this, edit] {
                if (edit == fldOld)
                    fldOldEnter();
                else if (edit == fldNew1)
                    fldNew1Enter();
                else
                    fldNew2Enter();
            },
            Qt::QueuedConnection);
        return false;
    }
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Losing the focus to another window or to a popup, such as a message box, is not an exit.
        // Neither is leaving an edit the handlers never saw entered.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || edit != m_dentro)
            return false;
        m_dentro = nullptr;
        // fldOld has no exit handler. Clearing m_dentro makes any later return to an edit a fresh
        // entry.
        if (edit != fldOld)
            QMetaObject::invokeMethod(
                this, [this, edit] { edit == fldNew1 ? fldNew1Exit() : fldNew2Exit(); }, Qt::QueuedConnection);
        return false;
    }
    default:
        return QDialog::eventFilter(watched, event);
    }
}

} // namespace tolvproject
