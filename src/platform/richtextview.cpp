/*
 * Implements the editing view, its ruler, its button bar and its status bar, all working on one
 * RichTextView and the control's document. The view sets the wrap width and a left viewport margin
 * for its mode, then emits columnChanged. The ruler repaints on that signal, on cursor moves and
 * on content changes, reading the current paragraph's indents, and a finished drag merges a new
 * indent back into the paragraphs. The button bar merges character formats into the view and
 * copies the cursor's format back into its widgets, guarded by m_syncing. The status bar recounts
 * pages 400 ms after the last edit and recomputes line and column whenever the cursor moves.
 */
#include "platform/richtextview.h"

#include "platform/richtextcontrol.h"
#include "platform/richtextunits.h"

#include <QActionGroup>
#include <QComboBox>
#include <QFontComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <array>

namespace platform {

// --- view --------------------------------------------------------------------------------------------

RichTextView::RichTextView(RichTextControl& control, QWidget* parent)
    : QTextEdit(parent), m_control(control) {
    // The view edits the control's own document, so the ruler and the status bar, which connect to
    // view.document(), follow the same text the control holds.
    setDocument(control.document());
    setAcceptRichText(true);
    setTabChangesFocus(false);
    // Applies the Normal mode's wrapping and margins before the view is first shown.
    placeColumn();
}

void RichTextView::setViewMode(int mode) {
    if (mode < Normal || mode > CentredPageLayout)
        return;
    m_mode = mode;
    placeColumn();
}

double RichTextView::columnLeft() const {
    // The viewport's left edge already includes the left viewport margin that placeColumn sets.
    // Adding the document margin gives the text's first pixel, and subtracting the horizontal
    // scroll follows a scrolled column. Example: viewport left 111, margin 4, scrolled 10 → 105.
    return viewport()->geometry().left() + document()->documentMargin() - horizontalScrollBar()->value();
}

double RichTextView::columnWidth() const {
    // In Normal mode the text fills the viewport less the document margin on each side: a 600 px
    // viewport with a 4 px margin gives 592.
    if (m_mode == Normal)
        return viewport()->width() - 2 * document()->documentMargin();
    // In the page modes the width comes from the geometry. Example: 10500 − 1732 − 2000 = 6768
    // twips, which at 96 dpi is 6768 × 96 / 1440 = 451.2 px.
    return twipsToFormat(m_control.pageGeometry().textWidth());
}

void RichTextView::placeColumn() {
    const double margin = document()->documentMargin();
    if (m_mode == Normal) {
        setLineWrapMode(QTextEdit::WidgetWidth);
        setViewportMargins(0, 0, 0, 0);
    } else {
        // The fixed wrap width is the document's text width, which holds the document margin on
        // both sides, so the margin is added twice to leave the text exactly the page's width:
        // 451.2 + 8 → 459.
        const int column = qRound(twipsToFormat(m_control.pageGeometry().textWidth()) + 2 * margin);
        setLineWrapMode(QTextEdit::FixedPixelWidth);
        setLineWrapColumnOrWidth(column);
        int left = 0;
        if (m_mode == PageLayout) {
            // The viewport is shifted so that, after the document margin, the text starts at the
            // page's left margin: 1732 twips at 96 dpi is 115.5 px, minus a 4 px margin → 111.
            left = qRound(twipsToFormat(m_control.pageGeometry().marginLeft) - margin);
        } else {
            // A visible vertical scroll bar takes width from the contents, so it is left out
            // before halving the free space. Example: (800 − 16 − 459) / 2 = 162.
            const int scrollBar = verticalScrollBar()->isVisible() ? verticalScrollBar()->width() : 0;
            left = (contentsRect().width() - scrollBar - column) / 2;
        }
        // When the window is narrower than the column, the offset is negative and is clamped to 0,
        // so the column starts at the left edge.
        setViewportMargins(std::max(left, 0), 0, 0, 0);
    }
    // Emitted in every mode, including Normal, so the ruler always redraws after a mode change.
    Q_EMIT columnChanged();
}

void RichTextView::resizeEvent(QResizeEvent* event) {
    // Only the centred column depends on the window width, so only that mode is placed again. In
    // the other modes the column keeps its place, but its width (Normal) or its position on screen
    // may change, so the ruler is told.
    QTextEdit::resizeEvent(event);
    if (m_mode == CentredPageLayout)
        placeColumn();
    else
        Q_EMIT columnChanged();
}

void RichTextView::scrollContentsBy(int dx, int dy) {
    QTextEdit::scrollContentsBy(dx, dy);
    // Only horizontal scrolling moves columnLeft; vertical scrolling leaves the ruler unchanged.
    if (dx != 0)
        Q_EMIT columnChanged();
}

// --- ruler -------------------------------------------------------------------------------------------

namespace {

constexpr double kGrab = 5; // pixels either side of a marker

// Pixels per centimetre at the resolution of the format units: 96 / 2.54 ≈ 37.8 at 96 dpi.
double centimetre() {
    return formatUnitsPerInch() / 2.54;
}

} // namespace

RichTextRuler::RichTextRuler(RichTextView& view, QWidget* parent) : QWidget(parent), m_view(view) {
    // With tracking off, move events arrive only while a button is held, so mouseMoveEvent sees
    // nothing but drags.
    setMouseTracking(false);
    // The ruler repaints when the column moves, when the cursor reaches another paragraph and when
    // any format in the document changes.
    connect(&view, &RichTextView::columnChanged, this, qOverload<>(&QWidget::update));
    connect(&view, &QTextEdit::cursorPositionChanged, this, qOverload<>(&QWidget::update));
    connect(view.document(), &QTextDocument::contentsChanged, this, qOverload<>(&QWidget::update));
}

QSize RichTextRuler::sizeHint() const {
    return {200, fontMetrics().height() + 12};
}

double RichTextRuler::origin() const {
    // The view's origin is mapped through global coordinates, so the ruler lines up with the text
    // column wherever it sits relative to the view.
    const QPoint global = m_view.mapToGlobal(QPoint(0, 0));
    return mapFromGlobal(global).x() + m_view.columnLeft();
}

double RichTextRuler::column() const {
    return m_view.columnWidth();
}

double RichTextRuler::markerX(Marker marker) const {
    // While a marker is being dragged it is drawn at the drag position rather than from the
    // paragraph's format.
    if (marker == m_dragging && marker != NoMarker)
        return m_dragX;
    // The indents are those of the paragraph holding the cursor; for a selection, that is the
    // paragraph at the cursor's end.
    const QTextBlockFormat f = m_view.textCursor().blockFormat();
    switch (marker) {
    case FirstLineMarker:
        // The text indent is relative to the left margin and may be negative, which puts the first
        // line left of the other lines.
        return origin() + f.leftMargin() + f.textIndent();
    case LeftMarker:
        return origin() + f.leftMargin();
    case RightMarker:
        // The right indent is measured inward from the column's right edge.
        return origin() + column() - f.rightMargin();
    case NoMarker:
        break;
    }
    return 0;
}

void RichTextRuler::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const double left = origin();
    const double width = column();
    const int h = height();
    // Only the stretch over the text column gets the base colour; the rest of the ruler keeps the
    // window colour.
    p.fillRect(QRectF(left, 3, width, h - 6), palette().base());
    p.setPen(palette().text().color());
    QFont small = font();
    // Two points smaller than the widget font, but never below 6 points.
    small.setPointSizeF(std::max(6.0, font().pointSizeF() - 2));
    p.setFont(small);
    // Ticks fall every quarter centimetre from the column's left edge, up to but not including the
    // column's width; there is none at 0.
    const double quarter = centimetre() / 4;
    for (int k = 1; k * quarter < width; ++k) {
        const double x = left + k * quarter;
        // Every fourth quarter is a whole centimetre and shows its number (k = 8 → "2"). Half
        // centimetres (k % 4 == 2) get a 6 px tick and odd quarters a 2 px tick.
        if (k % 4 == 0)
            p.drawText(QRectF(x - 10, 3, 20, h - 6), Qt::AlignCenter, QString::number(k / 4));
        else
            p.drawLine(QPointF(x, h / 2.0 - (k % 2 ? 1 : 3)), QPointF(x, h / 2.0 + (k % 2 ? 1 : 3)));
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(palette().button());
    // Each marker is a triangle 10 px wide and 6 px tall with its base on the ruler's top or
    // bottom edge: pointing down from the top, or up from the bottom.
    auto triangle = [&](double x, bool pointingDown) {
        QPainterPath path;
        const double y0 = pointingDown ? 0 : h;
        const double y1 = pointingDown ? 6 : h - 6;
        path.moveTo(x - 5, y0);
        path.lineTo(x + 5, y0);
        path.lineTo(x, y1);
        path.closeSubpath();
        p.drawPath(path);
    };
    triangle(markerX(FirstLineMarker), true);
    triangle(markerX(LeftMarker), false);
    triangle(markerX(RightMarker), false);
}

void RichTextRuler::mousePressEvent(QMouseEvent* event) {
    const double x = event->position().x();
    const bool top = event->position().y() < height() / 2.0;
    // The first-line marker sits above, the two others below.
    const std::array<Marker, 3> order = top ? std::array{FirstLineMarker, LeftMarker, RightMarker}
                                            : std::array{LeftMarker, RightMarker, FirstLineMarker};
    // When markers overlap, as the first-line and left markers do with no indent, the half that
    // was clicked decides which one is taken, since the first marker within reach wins.
    for (Marker m : order) {
        if (std::abs(markerX(m) - x) <= kGrab) {
            // m_dragX is read before m_dragging is set, so markerX still computes the position
            // from the format and not from an earlier drag.
            m_dragX = markerX(m);
            m_dragging = m;
            return;
        }
    }
}

void RichTextRuler::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging == NoMarker)
        return;
    const double quarter = centimetre() / 4;
    // The drop point is kept within the column and snapped to a quarter centimetre. At 96 dpi a
    // quarter is 9.45 px, so an offset of 50 → round(5.29) = 5 → 47.2 px.
    const double offset = std::clamp(event->position().x() - origin(), 0.0, column());
    m_dragX = origin() + std::round(offset / quarter) * quarter;
    update();
}

void RichTextRuler::mouseReleaseEvent(QMouseEvent* event) {
    if (m_dragging == NoMarker)
        return;
    // The release position is snapped as a final move, so the committed value is the one that was
    // last drawn.
    mouseMoveEvent(event);
    const Marker marker = m_dragging;
    // The drag state is cleared before the format changes, because the merge triggers
    // contentsChanged and a repaint, which must draw the markers from the new format.
    m_dragging = NoMarker;
    QTextCursor cursor = m_view.textCursor();
    const QTextBlockFormat current = cursor.blockFormat();
    const double offset = m_dragX - origin();
    QTextBlockFormat change;
    switch (marker) {
    case FirstLineMarker:
        // The text indent is kept relative to the left margin: a left margin of 40 px with the
        // first line dropped at 20 gives an indent of −20.
        change.setTextIndent(offset - current.leftMargin());
        break;
    case LeftMarker:
        // Only the left margin changes, and the indent is unchanged, so the first line moves with
        // it.
        change.setLeftMargin(offset);
        break;
    case RightMarker:
        // The right indent is stored as the distance from the column's right edge: a 451 px column
        // with the marker dropped at 400 gives 51.
        change.setRightMargin(column() - offset);
        break;
    case NoMarker:
        break;
    }
    // Only the one property set in change is merged, so each paragraph keeps its other formats.
    cursor.mergeBlockFormat(change);
    update();
}

// --- button bar --------------------------------------------------------------------------------------

RichTextButtonBar::RichTextButtonBar(RichTextView& view, QWidget* parent) : QToolBar(parent), m_view(view) {
    setObjectName(QStringLiteral("ButtonBar"));
    fontBox = new QFontComboBox(this);
    fontBox->setToolTip(QStringLiteral("Carattere"));
    fontBox->setMaximumWidth(220);
    addWidget(fontBox);
    sizeBox = new QComboBox(this);
    sizeBox->setEditable(true);
    sizeBox->setToolTip(QStringLiteral("Dimensione"));
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        sizeBox->addItem(QString::number(size));
    // The accepted range, 1 to 1638 points, matches the reader's \fs clamp of 2 to 3276
    // half-points.
    sizeBox->setValidator(new QIntValidator(1, 1638, sizeBox));
    addWidget(sizeBox);
    addSeparator();

    auto toggle = [this](const QString& text, const QString& tip, const QKeySequence& keys) {
        QAction* a = addAction(text);
        a->setToolTip(tip);
        a->setCheckable(true);
        a->setShortcut(keys);
        // With a window context the keys work anywhere in the window, not only while the bar has
        // focus.
        a->setShortcutContext(Qt::WindowShortcut);
        return a;
    };
    bold = toggle(QStringLiteral("G"), QStringLiteral("Grassetto"), QKeySequence::Bold);
    italic = toggle(QStringLiteral("C"), QStringLiteral("Corsivo"), QKeySequence::Italic);
    underline = toggle(QStringLiteral("S"), QStringLiteral("Sottolineato"), QKeySequence::Underline);
    // One font copy is switched through each style in turn, turning the previous one off, so each
    // label shows only its own style.
    QFont f = font();
    f.setBold(true);
    bold->setFont(f);
    f.setBold(false);
    f.setItalic(true);
    italic->setFont(f);
    f.setItalic(false);
    f.setUnderline(true);
    underline->setFont(f);
    addSeparator();

    // A QActionGroup is exclusive by default, so checking one alignment unchecks the others.
    auto* alignments = new QActionGroup(this);
    auto align = [&](const QString& icon, const QString& text, const QString& tip) {
        QAction* a = addAction(QIcon::fromTheme(icon), text);
        a->setToolTip(tip);
        a->setCheckable(true);
        alignments->addAction(a);
        return a;
    };
    alignLeft = align(QStringLiteral("format-justify-left"), QStringLiteral("Sx"),
                      QStringLiteral("Allinea a sinistra"));
    alignCentre =
        align(QStringLiteral("format-justify-center"), QStringLiteral("Ce"), QStringLiteral("Centra"));
    alignRight = align(QStringLiteral("format-justify-right"), QStringLiteral("Dx"),
                       QStringLiteral("Allinea a destra"));
    alignJustify =
        align(QStringLiteral("format-justify-fill"), QStringLiteral("Gi"), QStringLiteral("Giustifica"));

    connect(fontBox, &QComboBox::textActivated, this, [this](const QString& family) {
        QTextCharFormat f;
        f.setFontFamilies(QStringList{family});
        apply(f);
    });
    connect(sizeBox, &QComboBox::textActivated, this, [this](const QString& size) {
        // Text that is not a positive number, such as an empty box, gives 0 and changes nothing.
        if (size.toInt() <= 0)
            return;
        QTextCharFormat f;
        f.setFontPointSize(size.toInt());
        apply(f);
    });
    connect(bold, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        apply(f);
    });
    connect(italic, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontItalic(on);
        apply(f);
    });
    connect(underline, &QAction::triggered, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontUnderline(on);
        apply(f);
    });
    connect(alignments, &QActionGroup::triggered, this, [this](QAction* a) {
        // Left is paired with AlignAbsolute, so it stays on the left in right-to-left text instead
        // of following the text's direction.
        m_view.setAlignment(a == alignCentre    ? Qt::AlignHCenter
                            : a == alignRight   ? Qt::AlignRight
                            : a == alignJustify ? Qt::AlignJustify
                                                : Qt::AlignLeft | Qt::AlignAbsolute);
        // Focus returns to the text so typing continues in the chosen format.
        m_view.setFocus();
    });
    connect(&view, &QTextEdit::currentCharFormatChanged, this, &RichTextButtonBar::sync);
    connect(&view, &QTextEdit::cursorPositionChanged, this, &RichTextButtonBar::sync);
    sync();
}

void RichTextButtonBar::apply(const QTextCharFormat& format) {
    // While sync is copying the cursor's format into the widgets, any signal it provokes writes
    // nothing back into the text.
    if (m_syncing)
        return;
    m_view.mergeCurrentCharFormat(format);
    m_view.setFocus();
}

void RichTextButtonBar::sync() {
    m_syncing = true;
    // Properties the character format leaves unset are filled from the document's default font, so
    // text with no size of its own shows the default size.
    const QFont font = m_view.currentCharFormat().font().resolve(m_view.document()->defaultFont());
    fontBox->setCurrentFont(font);
    sizeBox->setEditText(QString::number(qRound(font.pointSizeF())));
    bold->setChecked(font.bold());
    italic->setChecked(font.italic());
    underline->setChecked(font.underline());
    // The flags are tested as centre, then right, then justify; any alignment with none of them
    // shows as left.
    const Qt::Alignment a = m_view.alignment();
    (a & Qt::AlignHCenter   ? alignCentre
     : a & Qt::AlignRight   ? alignRight
     : a & Qt::AlignJustify ? alignJustify
                            : alignLeft)
        ->setChecked(true);
    m_syncing = false;
}

// --- status bar --------------------------------------------------------------------------------------

RichTextStatusBar::RichTextStatusBar(RichTextView& view, QWidget* parent) : QStatusBar(parent), m_view(view) {
    setObjectName(QStringLiteral("StatusBar"));
    pages = new QLabel(this);
    line = new QLabel(this);
    column = new QLabel(this);
    for (QLabel* l : {pages, line, column}) {
        // Each label is at least as wide as "Colonna 0000", so the bar does not shift as the
        // numbers grow.
        l->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Colonna 0000")));
        addPermanentWidget(l);
    }
    // Every content change restarts the single-shot timer, so counting waits until 400 ms after
    // the last edit.
    m_pageTimer.setSingleShot(true);
    m_pageTimer.setInterval(400);
    connect(&m_pageTimer, &QTimer::timeout, this, &RichTextStatusBar::countPages);
    connect(view.document(), &QTextDocument::contentsChanged, &m_pageTimer, qOverload<>(&QTimer::start));
    connect(&view, &QTextEdit::cursorPositionChanged, this, &RichTextStatusBar::showCursor);
    showCursor();
    m_pageTimer.start();
}

void RichTextStatusBar::countPages() {
    // A disabled control is printing on other page geometries: count once it is back.
    if (!m_view.isEnabled()) {
        m_pageTimer.start();
        return;
    }
    // Stopped because countPages may also be called directly; a count still pending would only
    // repeat this one.
    m_pageTimer.stop();
    pages->setText(QStringLiteral("Pagine %1").arg(m_view.control().currentPages()));
}

void RichTextStatusBar::showCursor() {
    const QTextCursor cursor = m_view.textCursor();
    const QTextBlock block = cursor.block();
    // Lines as the view shows them: those of the paragraphs above, then the cursor's within its own.
    int number = 1;
    // Each paragraph above the cursor adds its laid-out line count, and one when it has no layout
    // or no lines. Example: paragraphs of 3 and 1 lines above give 1 + 3 + 1 = 5.
    for (QTextBlock b = m_view.document()->begin(); b.isValid() && b != block; b = b.next())
        number += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    // Without a layout, the column is the position in the paragraph, counted from 1.
    int col = cursor.positionInBlock() + 1;
    if (const QTextLayout* layout = block.layout(); layout && layout->lineCount() > 0) {
        const QTextLine l = layout->lineForTextPosition(cursor.positionInBlock());
        if (l.isValid()) {
            // The cursor's line within its paragraph is added, and the column restarts at that
            // line. Example: position 70 in a paragraph whose second line starts at 60 gives one
            // more line and column 11.
            number += l.lineNumber();
            col = cursor.positionInBlock() - l.textStart() + 1;
        }
    }
    line->setText(QStringLiteral("Riga %1").arg(number));
    column->setText(QStringLiteral("Colonna %1").arg(col));
}

} // namespace platform
