/*
 * Holds the editing dialogs of a QTextEdit: font, paragraph, and find-and-replace. The modal ones
 * run through Prompts::exec, so tests can answer them, and only an Accepted result merges a format
 * into the current selection or block. The paragraph dialog shows document format units as
 * centimetres and points and converts them back. The find dialog is modeless and reused; showFor
 * switches it between find and replace mode. Its buttons call the free functions findNext and
 * replaceAll, which wrap around or run through the whole document.
 */
#include "platform/richtextdialogs.h"

#include "platform/prompts.h"
#include "platform/richtextunits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace platform {

// --- font --------------------------------------------------------------------------------------------

bool chooseFont(QTextEdit& view, Prompts& prompts) {
    // resolve fills unset properties from the document's default font, so the dialog opens on the
    // font actually shown.
    QFontDialog dialog(view.currentCharFormat().font().resolve(view.document()->defaultFont()), &view);
    dialog.setObjectName(QStringLiteral("FontDialog"));
    dialog.setWindowTitle(QStringLiteral("Carattere"));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (prompts.exec(dialog) != QDialog::Accepted)
        return false;
    const QFont font = dialog.currentFont();
    // A fresh format carries only these properties, so merging leaves colour and other character
    // settings of the selection as they are.
    QTextCharFormat format;
    format.setFontFamilies(QStringList{font.family()});
    format.setFontPointSize(font.pointSizeF());
    format.setFontWeight(font.weight());
    format.setFontItalic(font.italic());
    format.setFontUnderline(font.underline());
    format.setFontStrikeOut(font.strikeOut());
    view.mergeCurrentCharFormat(format);
    return true;
}

// --- paragraph ---------------------------------------------------------------------------------------

namespace {

// Indexed by the alignment combo's order. Left carries AlignAbsolute so it stays left in
// right-to-left text.
const Qt::Alignment kAlignments[] = {Qt::AlignLeft | Qt::AlignAbsolute, Qt::AlignHCenter, Qt::AlignRight,
                                     Qt::AlignJustify};
// Percentages for ProportionalHeight, in the order of the spacing combo's three choices.
const int kLineHeights[] = {100, 150, 200};

// Half an inch, whatever formatUnitsPerInch() is, gives 1.27 cm.
double toCentimetres(double formatUnits) {
    return formatUnits / formatUnitsPerInch() * 2.54;
}
double fromCentimetres(double cm) {
    return cm / 2.54 * formatUnitsPerInch();
}
// At 72 points per inch, a quarter inch gives 18 pt.
double toPoints(double formatUnits) {
    return formatUnits / formatUnitsPerInch() * 72;
}
double fromPoints(double points) {
    return points / 72 * formatUnitsPerInch();
}

QDoubleSpinBox* spin(double min, double max, double step, const QString& suffix, double value) {
    auto* box = new QDoubleSpinBox;
    box->setRange(min, max);
    box->setDecimals(2);
    box->setSingleStep(step);
    box->setSuffix(suffix);
    box->setValue(value);
    return box;
}

} // namespace

ParagraphDialog::ParagraphDialog(const QTextBlockFormat& current, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ParagraphDialog"));
    setWindowTitle(QStringLiteral("Paragrafo"));
    auto* form = new QFormLayout;
    alignment = new QComboBox;
    alignment->addItems({QStringLiteral("Sinistra"), QStringLiteral("Centrato"), QStringLiteral("Destra"),
                         QStringLiteral("Giustificato")});
    const Qt::Alignment a = current.alignment();
    // Centre is tested first, then right, then justify. Anything else, left included, shows as the
    // first choice.
    alignment->setCurrentIndex(a & Qt::AlignHCenter   ? 1
                               : a & Qt::AlignRight   ? 2
                               : a & Qt::AlignJustify ? 3
                                                      : 0);
    form->addRow(QStringLiteral("Allineamento"), alignment);
    // QDoubleSpinBox clamps to its range, so a larger value read from the format is shown, and
    // written back, clamped (indents 0 to 50 cm). Only the first line may go negative.
    leftIndent = spin(0, 50, 0.25, QStringLiteral(" cm"), toCentimetres(current.leftMargin()));
    rightIndent = spin(0, 50, 0.25, QStringLiteral(" cm"), toCentimetres(current.rightMargin()));
    firstLine = spin(-50, 50, 0.25, QStringLiteral(" cm"), toCentimetres(current.textIndent()));
    spaceBefore = spin(0, 500, 1, QStringLiteral(" pt"), toPoints(current.topMargin()));
    spaceAfter = spin(0, 500, 1, QStringLiteral(" pt"), toPoints(current.bottomMargin()));
    form->addRow(QStringLiteral("Rientro a sinistra"), leftIndent);
    form->addRow(QStringLiteral("Rientro a destra"), rightIndent);
    form->addRow(QStringLiteral("Prima riga"), firstLine);
    form->addRow(QStringLiteral("Spazio prima"), spaceBefore);
    form->addRow(QStringLiteral("Spazio dopo"), spaceAfter);
    lineSpacing = new QComboBox;
    lineSpacing->addItems({QStringLiteral("Singola"), QStringLiteral("1,5 righe"), QStringLiteral("Doppia")});
    // Another kind of spacing (an exact height read from a file) shows no choice and stays unless chosen.
    lineSpacing->setCurrentIndex(-1);
    // A single height, or a proportional one of exactly 100, 150 or 200 after rounding, picks its
    // entry. Any other value leaves the combo at -1.
    if (current.lineHeightType() == QTextBlockFormat::SingleHeight)
        lineSpacing->setCurrentIndex(0);
    else if (current.lineHeightType() == QTextBlockFormat::ProportionalHeight)
        for (int i = 0; i < 3; ++i)
            if (qRound(current.lineHeight()) == kLineHeights[i])
                lineSpacing->setCurrentIndex(i);
    form->addRow(QStringLiteral("Interlinea"), lineSpacing);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(buttons);
}

// Every margin and indent is set here, so merging overwrites them in every block the cursor
// touches; line spacing is set only if chosen.
QTextBlockFormat ParagraphDialog::format() const {
    QTextBlockFormat f;
    // std::max guards against an empty selection (-1) in the combo.
    f.setAlignment(kAlignments[std::max(alignment->currentIndex(), 0)]);
    f.setLeftMargin(fromCentimetres(leftIndent->value()));
    f.setRightMargin(fromCentimetres(rightIndent->value()));
    f.setTextIndent(fromCentimetres(firstLine->value()));
    f.setTopMargin(fromPoints(spaceBefore->value()));
    f.setBottomMargin(fromPoints(spaceAfter->value()));
    if (lineSpacing->currentIndex() >= 0)
        f.setLineHeight(kLineHeights[lineSpacing->currentIndex()], QTextBlockFormat::ProportionalHeight);
    return f;
}

bool editParagraphs(QTextEdit& view, Prompts& prompts) {
    // The dialog is seeded from the cursor's block. mergeBlockFormat then applies the result to
    // every block of the selection.
    ParagraphDialog dialog(view.textCursor().blockFormat(), &view);
    if (prompts.exec(dialog) != QDialog::Accepted)
        return false;
    QTextCursor cursor = view.textCursor();
    cursor.mergeBlockFormat(dialog.format());
    return true;
}

// --- find and replace --------------------------------------------------------------------------------

bool findNext(QTextEdit& view, const QString& text, QTextDocument::FindFlags flags) {
    if (text.isEmpty())
        return false;
    QTextDocument* document = view.document();
    // The search starts at the cursor. With no match before the end, it restarts at the top of the
    // document. The found cursor selects the match, and setting it moves the view there.
    QTextCursor found = document->find(text, view.textCursor(), flags);
    if (found.isNull())
        found = document->find(text, QTextCursor(document), flags);
    if (found.isNull())
        return false;
    view.setTextCursor(found);
    return true;
}

int replaceAll(QTextEdit& view, const QString& text, const QString& with, QTextDocument::FindFlags flags) {
    if (text.isEmpty())
        return 0;
    QTextDocument* document = view.document();
    // This cursor only brackets the loop, so all replacements undo as one step.
    QTextCursor step(document);
    step.beginEditBlock();
    int count = 0;
    // Each search goes on after the text just put in, so a replacement that holds the text is not
    // found again.
    for (QTextCursor c = document->find(text, QTextCursor(document), flags); !c.isNull();
         c = document->find(text, c, flags)) {
        // insertText replaces the selected match and leaves c after the inserted text, where the
        // next search resumes.
        c.insertText(with);
        ++count;
    }
    step.endEditBlock();
    return count;
}

FindReplaceDialog::FindReplaceDialog(QTextEdit& view, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_view(view), m_prompts(prompts) {
    setObjectName(QStringLiteral("FindReplaceDialog"));
    // Modeless: the user can keep editing while the dialog stays open.
    setModal(false);
    findText = new QLineEdit;
    replaceText = new QLineEdit;
    matchCase = new QCheckBox(QStringLiteral("Maiuscole/minuscole"));
    wholeWords = new QCheckBox(QStringLiteral("Solo parole intere"));
    findButton = new QPushButton(QStringLiteral("Trova successivo"));
    replaceButton = new QPushButton(QStringLiteral("Sostituisci"));
    replaceAllButton = new QPushButton(QStringLiteral("Sostituisci tutto"));
    auto* close = new QPushButton(QStringLiteral("Chiudi"));
    findButton->setDefault(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Trova:"), findText);
    m_replaceRow = new QLabel(QStringLiteral("Sostituisci con:"));
    form->addRow(m_replaceRow, replaceText);
    form->addRow(matchCase);
    form->addRow(wholeWords);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {findButton, replaceButton, replaceAllButton, close})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* row = new QHBoxLayout(this);
    row->addLayout(form, 1);
    row->addLayout(buttons);

    connect(findButton, &QPushButton::clicked, this, &FindReplaceDialog::findNextClicked);
    connect(replaceButton, &QPushButton::clicked, this, &FindReplaceDialog::replaceClicked);
    connect(replaceAllButton, &QPushButton::clicked, this, &FindReplaceDialog::replaceAllClicked);
    // Close only hides, so the texts and options are kept for the next showFor.
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
}

void FindReplaceDialog::showFor(Mode mode) {
    const bool replace = mode == Replace;
    setWindowTitle(replace ? QStringLiteral("Sostituisci") : QStringLiteral("Cerca"));
    for (QWidget* w : {m_replaceRow, static_cast<QWidget*>(replaceText), static_cast<QWidget*>(replaceButton),
                       static_cast<QWidget*>(replaceAllButton)})
        w->setVisible(replace);
    // selectedText marks paragraph breaks with U+2029, so a multi-paragraph selection is not
    // copied into the one-line field.
    if (m_view.textCursor().hasSelection() &&
        !m_view.textCursor().selectedText().contains(QChar::ParagraphSeparator))
        findText->setText(m_view.textCursor().selectedText());
    findText->selectAll();
    findText->setFocus();
    show();
    raise();
    activateWindow();
}

QTextDocument::FindFlags FindReplaceDialog::flags() const {
    QTextDocument::FindFlags f;
    if (matchCase->isChecked())
        f |= QTextDocument::FindCaseSensitively;
    if (wholeWords->isChecked())
        f |= QTextDocument::FindWholeWords;
    return f;
}

void FindReplaceDialog::notFound() {
    m_prompts.message(Prompts::Icon::Information, windowTitle(),
                      QStringLiteral("Testo non trovato: ") + findText->text());
}

bool FindReplaceDialog::findNextClicked() {
    if (findNext(m_view, findText->text(), flags()))
        return true;
    notFound();
    return false;
}

bool FindReplaceDialog::replaceClicked() {
    // The occurrence found last is replaced; then the next one is looked for.
    QTextCursor cursor = m_view.textCursor();
    const Qt::CaseSensitivity cs = matchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Only a selection equal to the search text, compared with the case setting, is replaced.
    // Otherwise the click just finds the next occurrence.
    if (cursor.hasSelection() && QString::compare(cursor.selectedText(), findText->text(), cs) == 0) {
        cursor.insertText(replaceText->text());
        // The cursor is set back so the next search starts after the replacement.
        m_view.setTextCursor(cursor);
    }
    return findNextClicked();
}

int FindReplaceDialog::replaceAllClicked() {
    const int count = replaceAll(m_view, findText->text(), replaceText->text(), flags());
    // Zero replacements is reported like a failed find; otherwise the count is shown.
    if (count == 0)
        notFound();
    else
        m_prompts.message(Prompts::Icon::Information, windowTitle(),
                          QStringLiteral("Sostituzioni effettuate: %1").arg(count));
    return count;
}

} // namespace platform
