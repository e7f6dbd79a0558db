#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QTimer>

namespace platform {

// Shows a long plain text (a file of hundreds of thousands of lines), read only and without wrapping:
// its first lines at once, the others in parts while the window goes on answering (loadProgress,
// loadFinished), as HtmlView shows a long table. A hidden view takes no more parts until it is shown.
class PlainTextView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PlainTextView(QWidget* parent = nullptr);

    // Shows `text` in place of what the view shows.
    void showText(const QString& text);
    void clearText();
    // Parts of the text still to come.
    bool loading() const { return m_next < m_text.size(); }

    // Lines that go into the view at a time.
    static constexpr int kPartLines = 10000;

Q_SIGNALS:
    // `shown` of `total` characters are in the view.
    void loadProgress(qsizetype shown, qsizetype total);
    // The whole text is in the view (at once for a short one).
    void loadFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showNextPart();

    QString m_text;
    qsizetype m_next = 0;
    QTimer m_partTimer;
};

} // namespace platform
