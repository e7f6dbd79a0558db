/*
 * Stacks a button bar, ruler, view and status bar over one RichTextControl in a single window,
 * then drives them with simulated mouse drags, cursor moves and action triggers and checks the
 * block formats, character formats and status labels that result. QtTest calls init before each
 * test slot and cleanup after it, so every test starts from a fresh control holding the same three
 * paragraphs. The four widgets are created without parents and become children of the window
 * through its layout, so destroying the window destroys them too.
 */
#include "platform/richtextcontrol.h"
#include "platform/richtextunits.h"
#include "platform/richtextview.h"

#include <QAction>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>

using namespace platform;

// The editing window of the rich-text control with its ruler, button bar and status bar, laid out as the
// editor lays them out.
class TestRichTextView : public QObject {
    Q_OBJECT

    std::unique_ptr<RichTextControl> m_control;
    std::unique_ptr<QWidget> m_window;
    // Non-owning pointers to the window's children, valid from init until cleanup resets the
    // window.
    RichTextView* m_view = nullptr;
    RichTextRuler* m_ruler = nullptr;
    RichTextButtonBar* m_buttons = nullptr;
    RichTextStatusBar* m_status = nullptr;

    // Converts centimetres to format units through inches; at 96 units per inch, for example,
    // cm(2) = 2 × 96 / 2.54 ≈ 75.6.
    static double cm(double n) { return n * formatUnitsPerInch() / 2.54; }

private Q_SLOTS:
    void init() {
        m_control = std::make_unique<RichTextControl>();
        m_window = std::make_unique<QWidget>();
        // The ruler, button bar and status bar each take the view, and the view takes the control,
        // so this creation order is required.
        m_view = new RichTextView(*m_control);
        m_ruler = new RichTextRuler(*m_view);
        m_buttons = new RichTextButtonBar(*m_view);
        m_status = new RichTextStatusBar(*m_view);
        auto* column = new QVBoxLayout(m_window.get());
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (QWidget* w : std::initializer_list<QWidget*>{m_buttons, m_ruler, m_view, m_status})
            column->addWidget(w);
        // The window is shown and exposed before any test measures columns or ruler markers, which
        // depend on the viewport's real width.
        m_window->resize(1000, 600);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_control->setText(QStringLiteral("Primo paragrafo\nSecondo paragrafo\nTerzo"));
    }
    void cleanup() {
        m_window.reset();
        m_control.reset();
    }

    // The page views show the text as wide as on the page; the centred one in the middle of the window.
    void viewModes() {
        const double pageColumn = twipsToFormat(PageGeometry{}.textWidth());
        m_view->setViewMode(RichTextView::PageLayout);
        QCOMPARE(qRound(m_view->columnWidth()), qRound(pageColumn));
        // Two units of slack cover the rounding between twips and format units.
        QVERIFY(qAbs(m_view->columnLeft() - twipsToFormat(PageGeometry{}.marginLeft)) <= 2);
        QCOMPARE(qRound(m_view->document()->textWidth()),
                 qRound(pageColumn + 2 * m_view->document()->documentMargin()));
        m_view->setViewMode(RichTextView::CentredPageLayout);
        const double middle = m_view->columnLeft() + m_view->columnWidth() / 2;
        // The allowed offset is one vertical scroll bar's width, which takes space from one side
        // of the viewport only.
        QVERIFY2(qAbs(middle - m_view->width() / 2.0) <= m_view->verticalScrollBar()->width(),
                 qPrintable(QString::number(middle)));
        m_view->setViewMode(RichTextView::Normal);
        QCOMPARE(qRound(m_view->columnWidth()),
                 qRound(m_view->viewport()->width() - 2 * m_view->document()->documentMargin()));
        // Normal was set just before, so this passes whether an unknown mode is ignored or mapped
        // to Normal, but not if it is stored.
        m_view->setViewMode(7);
        QCOMPARE(m_view->viewMode(), int(RichTextView::Normal));
    }

    // Dragging the left marker indents every paragraph of the selection, snapped to a quarter of a
    // centimetre, as one step to undo; the first-line marker moves the first line only.
    void rulerIndents() {
        QTextCursor cursor(m_view->document());
        // The anchor is at the start of the text and the position at the start of the second
        // block, so the selection reaches into two paragraphs and leaves the third out.
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        m_view->setTextCursor(cursor);
        const double from = m_ruler->markerX(RichTextRuler::LeftMarker);
        // Near the bottom of the ruler the left marker is grabbed; the first-line drag below
        // presses at y = 2, near the top.
        const int y = m_ruler->height() - 3;
        QTest::mousePress(m_ruler, Qt::LeftButton, {}, QPoint(qRound(from), y));
        // Three units past 2 cm: snapping to the nearest quarter centimetre must bring the margin
        // back to exactly 2 cm.
        QTest::mouseRelease(m_ruler, Qt::LeftButton, {}, QPoint(qRound(from + cm(2) + 3), y));
        const QTextBlock first = m_view->document()->begin();
        QCOMPARE(first.blockFormat().leftMargin(), cm(2));
        QCOMPARE(first.next().blockFormat().leftMargin(), cm(2));
        QCOMPARE(first.next().next().blockFormat().leftMargin(), 0.0);

        const double firstLine = m_ruler->markerX(RichTextRuler::FirstLineMarker);
        // The first-line marker sits at the left margin plus the text indent, still 0, so it moved
        // along with the left marker.
        QCOMPARE(firstLine, from + cm(2));
        QTest::mousePress(m_ruler, Qt::LeftButton, {}, QPoint(qRound(firstLine), 2));
        QTest::mouseRelease(m_ruler, Qt::LeftButton, {}, QPoint(qRound(firstLine - cm(1)), 2));
        QCOMPARE(first.blockFormat().textIndent(), -cm(1));
        QCOMPARE(first.blockFormat().leftMargin(), cm(2));

        // One undo per drag: after two, the margin of both paragraphs is back to 0, so each drag
        // was a single step across the whole selection.
        m_view->undo();
        m_view->undo();
        QCOMPARE(first.blockFormat().leftMargin(), 0.0);
        QCOMPARE(first.next().blockFormat().leftMargin(), 0.0);
    }

    // The buttons follow the cursor and set the selection's format; the status bar tells where the
    // cursor is and how many pages the text makes.
    void buttonsAndStatus() {
        QTextCursor cursor(m_view->document());
        cursor.movePosition(QTextCursor::NextBlock);
        cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
        m_view->setTextCursor(cursor);
        QVERIFY(!m_buttons->bold->isChecked());
        m_buttons->bold->trigger();
        QVERIFY(m_view->document()->begin().next().begin().fragment().charFormat().font().bold());
        m_buttons->alignCentre->trigger();
        QCOMPARE(m_view->document()->begin().next().blockFormat().alignment(), Qt::AlignHCenter);

        cursor.movePosition(QTextCursor::Start);
        m_view->setTextCursor(cursor);
        QVERIFY(!m_buttons->bold->isChecked());
        QVERIFY(m_buttons->alignLeft->isChecked());
        cursor.movePosition(QTextCursor::NextBlock);
        cursor.movePosition(QTextCursor::Right);
        m_view->setTextCursor(cursor);
        QVERIFY(m_buttons->bold->isChecked());
        QVERIFY(m_buttons->alignCentre->isChecked());
        QCOMPARE(m_status->line->text(), QStringLiteral("Riga 2"));
        QCOMPARE(m_status->column->text(), QStringLiteral("Colonna 2"));

        // The first count is asked for; the second is awaited with QTRY_COMPARE, which runs the
        // event loop until the label matches or times out, so the status bar must recount after
        // edits by itself.
        m_status->countPages();
        QCOMPARE(m_status->pages->text(), QStringLiteral("Pagine 1"));
        m_view->textCursor().insertText(QStringLiteral("x"));
        QTextCursor end(m_view->document());
        end.movePosition(QTextCursor::End);
        QTextBlockFormat breakBefore;
        breakBefore.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        // A new last block that must start on a new page, so the text spans two pages.
        end.insertBlock(breakBefore);
        end.insertText(QStringLiteral("pagina due"));
        QTRY_COMPARE(m_status->pages->text(), QStringLiteral("Pagine 2"));
    }
};

QTEST_MAIN(TestRichTextView)
#include "tst_richtextview.moc"
