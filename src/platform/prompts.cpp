/*
 * Implements the shared Prompts helpers and WidgetPrompts, which shows real Qt dialogs parented to
 * m_parent. Each WidgetPrompts call blocks in a modal dialog until the user closes it. A cancel
 * comes back as std::nullopt or false. Message and question texts pass through messageLines first,
 * so mixed line breaks show as single newlines.
 */
#include "platform/prompts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace platform {

void Prompts::showMessage(const QString& text) {
    message(Icon::None, QCoreApplication::applicationName(), text);
}

// Each break, or CR LF / LF CR pair, becomes one replacement character. With '|',
// "a\r\nb\n\rc\r\rd" becomes "a|b|c||d".
QString lineBreaksAs(const QString& text, QChar replacement) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n') {
            out += c;
            continue;
        }
        const QChar other = c == u'\r' ? u'\n' : u'\r';
        // A character pairs only with the opposite one, so two CRs in a row are two breaks.
        if (i + 1 < text.size() && text.at(i + 1) == other)
            ++i;
        out += replacement;
    }
    return out;
}

void WidgetPrompts::message(Icon icon, const QString& title, const QString& text) {
    QMessageBox box(m_parent);
    switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    }
    box.setWindowTitle(title);
    box.setText(messageLines(text));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool WidgetPrompts::question(const QString& title, const QString& text) {
    return QMessageBox::question(m_parent, title, messageLines(text), QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

std::optional<QString> WidgetPrompts::inputText(const QString& title, const QString& label,
                                                const QString& initial) {
    bool ok = false;
    QString text = QInputDialog::getText(m_parent, title, label, QLineEdit::Normal, initial, &ok);
    // On OK the text is returned even when empty; only Cancel gives nothing.
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> WidgetPrompts::openFileName(const QString& title, const QString& dir,
                                                   const QString& filter) {
    QString name = QFileDialog::getOpenFileName(m_parent, title, dir, filter);
    // QFileDialog gives an empty string on cancel, which becomes std::nullopt.
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> WidgetPrompts::saveFileName(const QString& title, const QString& suggested,
                                                   const QString& filter) {
    QString name = QFileDialog::getSaveFileName(m_parent, title, suggested, filter);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

std::optional<QString> WidgetPrompts::existingDirectory(const QString& title, const QString& dir) {
    QString name = QFileDialog::getExistingDirectory(m_parent, title, dir);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

// Just runs the dialog; going through this virtual lets tests answer forms without showing them.
int WidgetPrompts::exec(QDialog& dialog) {
    return dialog.exec();
}

void WidgetPrompts::beep() {
    QApplication::beep();
}

} // namespace platform
