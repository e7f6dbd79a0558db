#pragma once

#include <QDialog>
#include <QTextBlockFormat>
#include <QTextDocument>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace platform {

class Prompts;

// The rich-text control's font dialog on the selection (or on what is typed next). True when the user
// confirmed it and the font was applied.
bool chooseFont(QTextEdit& view, Prompts& prompts);

// The control's paragraph dialog: alignment, indents in centimetres, spacing in points, line spacing.
class ParagraphDialog : public QDialog {
    Q_OBJECT
public:
    explicit ParagraphDialog(const QTextBlockFormat& current, QWidget* parent = nullptr);
    // The dialog's settings, to merge into the paragraphs.
    QTextBlockFormat format() const;

    QComboBox* alignment = nullptr;
    QDoubleSpinBox* leftIndent = nullptr;
    QDoubleSpinBox* rightIndent = nullptr;
    QDoubleSpinBox* firstLine = nullptr;
    QDoubleSpinBox* spaceBefore = nullptr;
    QDoubleSpinBox* spaceAfter = nullptr;
    QComboBox* lineSpacing = nullptr;
};

// The paragraph dialog on the paragraphs of the selection. True when confirmed and applied.
bool editParagraphs(QTextEdit& view, Prompts& prompts);

// Finding from the cursor on: the next occurrence is selected; at the end of the text the search goes
// on from its start, once. False, the cursor unmoved, when the text has none.
bool findNext(QTextEdit& view, const QString& text, QTextDocument::FindFlags flags = {});
// Every occurrence replaced, as one step to undo. Returns how many.
int replaceAll(QTextEdit& view, const QString& text, const QString& with,
               QTextDocument::FindFlags flags = {});

// The control's find dialog (1) and replace dialog (2), one window: it stays open beside the text.
class FindReplaceDialog : public QDialog {
    Q_OBJECT
public:
    enum Mode { Find = 1, Replace = 2 };

    FindReplaceDialog(QTextEdit& view, Prompts& prompts, QWidget* parent = nullptr);
    void showFor(Mode mode);

    // The dialog's buttons.
    bool findNextClicked();
    bool replaceClicked();
    int replaceAllClicked();

    QLineEdit* findText = nullptr;
    QLineEdit* replaceText = nullptr;
    QCheckBox* matchCase = nullptr;
    QCheckBox* wholeWords = nullptr;
    QPushButton* findButton = nullptr;
    QPushButton* replaceButton = nullptr;
    QPushButton* replaceAllButton = nullptr;

private:
    QTextDocument::FindFlags flags() const;
    void notFound();

    QTextEdit& m_view;
    Prompts& m_prompts;
    QWidget* m_replaceRow = nullptr;
};

} // namespace platform
