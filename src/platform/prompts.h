#pragma once

#include <QString>
#include <optional>

class QDialog;
class QWidget;

namespace platform {

// Every message box, input box, file dialog and modal form goes through this interface, so that tests
// can answer them. The programs use WidgetPrompts, which shows the real dialogs.
class Prompts {
public:
    enum class Icon { None, Information, Warning, Critical, Question };

    virtual ~Prompts() = default;

    // A box with one OK button.
    virtual void message(Icon icon, const QString& title, const QString& text) = 0;
    // A Yes/No question; true for Yes.
    virtual bool question(const QString& title, const QString& text) = 0;
    // An input box; nothing when cancelled.
    virtual std::optional<QString> inputText(const QString& title, const QString& label,
                                             const QString& initial) = 0;
    virtual std::optional<QString> openFileName(const QString& title, const QString& dir,
                                                const QString& filter) = 0;
    virtual std::optional<QString> saveFileName(const QString& title, const QString& suggested,
                                                const QString& filter) = 0;
    virtual std::optional<QString> existingDirectory(const QString& title, const QString& dir) = 0;
    // Runs a modal form and returns its result code (QDialog::Accepted, a button's code, ...).
    virtual int exec(QDialog& dialog) = 0;
    virtual void beep() {}

    // The standard error box of a failed operation.
    void error(const QString& text) { message(Icon::Critical, QStringLiteral("Errore"), text); }
    // A plain message box: the application's title and an OK button.
    void showMessage(const QString& text);
};

// Each line break of text, written CR LF, LF CR (as the programs' texts write them), CR or LF, as one
// replacement character.
QString lineBreaksAs(const QString& text, QChar replacement);
// A message's text as a box shows it: each line break one line break, not an empty line.
inline QString messageLines(const QString& text) {
    return lineBreaksAs(text, u'\n');
}

class WidgetPrompts : public Prompts {
public:
    explicit WidgetPrompts(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    void message(Icon icon, const QString& title, const QString& text) override;
    bool question(const QString& title, const QString& text) override;
    std::optional<QString> inputText(const QString& title, const QString& label,
                                     const QString& initial) override;
    std::optional<QString> openFileName(const QString& title, const QString& dir,
                                        const QString& filter) override;
    std::optional<QString> saveFileName(const QString& title, const QString& suggested,
                                        const QString& filter) override;
    std::optional<QString> existingDirectory(const QString& title, const QString& dir) override;
    int exec(QDialog& dialog) override;
    void beep() override;

private:
    QWidget* m_parent = nullptr;
};

} // namespace platform
