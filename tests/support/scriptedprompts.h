#pragma once

#include "platform/prompts.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>

// Answers the programs' dialogs from a script and records what they showed.
class ScriptedPrompts : public platform::Prompts {
public:
    struct Shown {
        QString kind; // "message", "question", "input", "open", "save", "dir", "exec"
        QString title;
        QString text;
    };

    QList<Shown> shown;
    QList<bool> questionAnswers;                    // consumed in order; No when empty
    QList<std::optional<QString>> inputAnswers;     // consumed in order; cancelled when empty
    QList<std::optional<QString>> fileAnswers;      // open/save/dir, consumed in order
    std::function<int(QDialog&)> onExec;            // modal forms; rejected when unset
    std::function<void(const QString&)> onQuestion; // while a question is open, before it is answered
    int beeps = 0;

    void message(Icon, const QString& title, const QString& text) override {
        shown.append({QStringLiteral("message"), title, text});
    }
    bool question(const QString& title, const QString& text) override {
        shown.append({QStringLiteral("question"), title, text});
        if (onQuestion)
            onQuestion(text);
        return questionAnswers.isEmpty() ? false : questionAnswers.takeFirst();
    }
    std::optional<QString> inputText(const QString& title, const QString& label, const QString&) override {
        shown.append({QStringLiteral("input"), title, label});
        return inputAnswers.isEmpty() ? std::nullopt : inputAnswers.takeFirst();
    }
    std::optional<QString> openFileName(const QString& title, const QString&, const QString&) override {
        shown.append({QStringLiteral("open"), title, QString()});
        return fileAnswers.isEmpty() ? std::nullopt : fileAnswers.takeFirst();
    }
    std::optional<QString> saveFileName(const QString& title, const QString& suggested,
                                        const QString&) override {
        shown.append({QStringLiteral("save"), title, suggested});
        return fileAnswers.isEmpty() ? std::nullopt : fileAnswers.takeFirst();
    }
    std::optional<QString> existingDirectory(const QString& title, const QString&) override {
        shown.append({QStringLiteral("dir"), title, QString()});
        return fileAnswers.isEmpty() ? std::nullopt : fileAnswers.takeFirst();
    }
    int exec(QDialog& dialog) override {
        shown.append({QStringLiteral("exec"), dialog.windowTitle(), dialog.objectName()});
        return onExec ? onExec(dialog) : int(QDialog::Rejected);
    }
    void beep() override { ++beeps; }

    // Texts of the messages shown, in order.
    QStringList messages() const {
        QStringList out;
        for (const Shown& s : shown)
            if (s.kind == QLatin1String("message"))
                out.append(s.text);
        return out;
    }
};
