#include "platform/plaintextview.h"

#include <QTextCursor>
#include <QTextDocument>

namespace platform {

PlainTextView::PlainTextView(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    m_partTimer.setInterval(0);
    connect(&m_partTimer, &QTimer::timeout, this, &PlainTextView::showNextPart);
}

void PlainTextView::showText(const QString& text) {
    clearText();
    m_text = text;
    showNextPart();
    if (loading() && isVisible())
        m_partTimer.start();
}

void PlainTextView::clearText() {
    m_partTimer.stop();
    m_text.clear();
    m_next = 0;
    clear();
}

void PlainTextView::showNextPart() {
    // A part ends with a whole line; laid out a part at a time, no step keeps the window long.
    qsizetype end = m_next;
    for (int line = 0; line < kPartLines && end < m_text.size(); ++line) {
        const qsizetype newline = m_text.indexOf(u'\n', end);
        end = newline < 0 ? m_text.size() : newline + 1;
    }
    // Appended where the text ends: the reader's place in the view stays.
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringView(m_text).mid(m_next, end - m_next).toString());
    m_next = end;
    if (loading()) {
        Q_EMIT loadProgress(m_next, m_text.size());
        return;
    }
    m_partTimer.stop();
    m_text.clear();
    m_next = 0;
    Q_EMIT loadFinished();
}

void PlainTextView::showEvent(QShowEvent* event) {
    QPlainTextEdit::showEvent(event);
    if (loading())
        m_partTimer.start();
}

void PlainTextView::hideEvent(QHideEvent* event) {
    m_partTimer.stop();
    QPlainTextEdit::hideEvent(event);
}

} // namespace platform
