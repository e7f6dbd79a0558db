/*
 * Qt Test cases for LongTask, Progress and the copy-progress adapter, run with an Italian default
 * locale. Each case starts work through LongTask::run, which runs the lambda on another thread
 * while the calling thread keeps handling events. A RecordingPresenter is handed to LongTask as
 * its presenter and records opens, closes and each ProgressState it was shown. The two threads
 * hand-shake through QSemaphores: a presenter callback releases one when it sees a state, and the
 * work acquires it with await before moving on, so no case relies on sleeps. Results come back as
 * a TaskOutcome with status and error, or as a typed outcome that also carries the value.
 */
#include "platform/folders.h"
#include "platform/longtask.h"

#include "support/recordingpresenter.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocale>
#include <QProgressDialog>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <memory>
#include <stdexcept>

using namespace platform;
using namespace std::chrono_literals;

namespace {

// How long one thread waits for the other before the test gives up (never a pause for synchronisation).
constexpr int Patience = 5000;

// The work side of "wait until the dialog has shown this": false when it never did.
bool await(QSemaphore& semaphore, QString* error, const QString& what) {
    // tryAcquire waits up to Patience ms for one permit, and each release on the presenter side
    // lets exactly one await through, so releases and awaits must match one for one.
    if (semaphore.tryAcquire(1, Patience))
        return true;
    *error = QStringLiteral("never happened: ") + what;
    // The message names what was awaited, so a failed run reports which handshake timed out.
    return false;
}

} // namespace

// Each private slot is one test; QTest runs initTestCase first, and each *_data slot supplies rows
// to the slot of the same name.
class TestLongTask : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Set once before any test; the decimal comma expected in "3,0 GB di 6,0 GB" below depends on
    // this default locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }

    // Covers both run overloads: a lambda taking only Progress& yields a typed outcome holding the
    // returned object, and one taking Progress& and QString* reports success through its bool.
    void resultComesBackFromTheWorker() {
        LongTask task;
        QThread* workThread = nullptr;
        auto typed = task.run(QStringLiteral("Calcolo"), [&](Progress&) {
            workThread = QThread::currentThread();
            return std::make_unique<int>(42); // move-only results come back too
        });
        QVERIFY(typed.ok());
        // The value is checked as present and as a non-null pointer before it is dereferenced
        // twice.
        QVERIFY(typed.value && *typed.value);
        QCOMPARE(**typed.value, 42);
        QVERIFY(!typed.cancelRequested);
        // workThread is set only inside the lambda, so this proves the work did not run on the
        // test thread.
        QVERIFY(workThread && workThread != QThread::currentThread());

        // The bool + error convention.
        QCOMPARE(task.run(QString(), [](Progress&, QString*) { return true; }).status, TaskStatus::Done);
        const TaskOutcome failed = task.run(QString(), [](Progress&, QString* error) {
            *error = QStringLiteral("Disco pieno");
            return false;
        });
        QCOMPARE(failed.status, TaskStatus::Failed);
        QCOMPARE(failed.error, QStringLiteral("Disco pieno"));
        const TaskOutcome silent = task.run(QString(), [](Progress&, QString*) { return false; });
        QCOMPARE(silent.status, TaskStatus::Failed);
        QVERIFY(!silent.error.isEmpty()); // never an empty error box
    }

    void callerKeepsProcessingEvents_data() {
        QTest::addColumn<bool>("dialog");
        QTest::newRow("before the dialog shows") << false;
        QTest::newRow("while the dialog shows") << true;
    }
    void callerKeepsProcessingEvents() {
        QFETCH(bool, dialog);
        RecordingPresenter presenter;
        LongTask task(presenter);
        // A 60 s delay ends the work before any dialog can open; a 0 ms delay opens it at once,
        // and the caller's events must flow in both cases.
        task.setShowDelay(dialog ? 0ms : 60s);
        QSemaphore ticked;
        int fired = 0;
        QTimer timer;
        timer.setInterval(5);
        // The slot runs on the test thread, so it fires only while run() processes events as it
        // waits.
        connect(&timer, &QTimer::timeout, this, [&] {
            ++fired;
            ticked.release();
        });
        timer.start();
        // The work can only end if the caller's timer fires while it runs.
        const TaskOutcome outcome = task.run(QStringLiteral("Attesa"), [&](Progress&, QString* error) {
            // Three ticks are needed; if run() blocked the caller's event loop this would time out
            // after Patience and the row would fail.
            if (ticked.tryAcquire(3, Patience))
                return true;
            *error = QStringLiteral("the caller's timer did not fire");
            return false;
        });
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        QVERIFY(fired >= 3);
        // A zero delay opens exactly one dialog and a 60 s delay none; closes must match opens
        // either way.
        QCOMPARE(presenter.opened, dialog ? 1 : 0);
        QCOMPARE(presenter.closed, presenter.opened);
    }

    void presenterSeesProgressInOrder() {
        RecordingPresenter presenter;
        LongTask task(presenter);
        task.setShowDelay(0ms);
        QSemaphore seen;
        qint64 last = -1;
        // A permit is released only when the value changes, so updates that change only the label
        // or maximum do not count as a step.
        presenter.onUpdate = [&](const ProgressState& s, const auto&) {
            if (s.value != last) {
                last = s.value;
                seen.release();
            }
        };
        const TaskOutcome outcome =
            task.run(QStringLiteral("Copia dell'anno"), [&](Progress& p, QString* error) {
                // The first permit comes from the state shown when the dialog opens, so value 0 is
                // recorded before the work changes anything.
                if (!await(seen, error, QStringLiteral("the dialog opened")))
                    return false;
                p.setMaximum(4);
                for (int i = 1; i <= 4; ++i) {
                    p.setLabel(QStringLiteral("file%1").arg(i));
                    p.setValue(i);
                    // Waiting after each setValue keeps work and presenter in lockstep, so no
                    // value can be overtaken by the next before it is shown.
                    if (!await(seen, error, QStringLiteral("value %1 shown").arg(i)))
                        return false;
                }
                return true;
            });
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        QCOMPARE(presenter.title, QStringLiteral("Copia dell'anno"));
        QCOMPARE(presenter.opened, 1);
        QCOMPARE(presenter.closed, 1);
        // Value 0 from the opening, then each value once and in order.
        QCOMPARE(presenter.values(), QList<qint64>({0, 1, 2, 3, 4}));
        for (const ProgressState& s : presenter.states) {
            // States with value 0 come before setMaximum and setLabel, so only later states are
            // checked against maximum 4 and their matching file label.
            if (s.value > 0) {
                QCOMPARE(s.maximum, 4);
                QCOMPARE(s.label, QStringLiteral("file%1").arg(s.value));
            }
        }
    }

    void cancelStopsCooperativeWork() {
        RecordingPresenter presenter;
        LongTask task(presenter);
        task.setShowDelay(0ms);
        QSemaphore seen;
        qint64 last = -1;
        // Showing value 3 triggers the cancel callback, as a press of Cancel would; the release
        // comes after it, so the work sees the permit only once the request is made.
        presenter.onUpdate = [&](const ProgressState& s, const std::function<void()>& cancel) {
            if (s.value == 3)
                cancel();
            if (s.value != last) {
                last = s.value;
                seen.release();
            }
        };
        int stepsDone = 0;
        const TaskOutcome outcome = task.run(QStringLiteral("Salvataggio"), [&](Progress& p, QString* error) {
            p.setMaximum(10);
            for (int i = 1; i <= 10; ++i) {
                // Before step i the work waits for value i-1 to be shown; at i = 4 that is value
                // 3, whose update already requested the cancel, so cancelRequested is true and
                // stepsDone stays at 3.
                if (!await(seen, error, QStringLiteral("value %1 shown").arg(i - 1)))
                    return false;
                if (p.cancelRequested()) {
                    *error = QStringLiteral("Operazione annullata");
                    return false;
                }
                p.setValue(i);
                stepsDone = i;
            }
            return true;
        });
        // A false return after a cancel request is reported as Cancelled rather than Failed, and
        // the work's own message is kept.
        QCOMPARE(outcome.status, TaskStatus::Cancelled);
        QCOMPARE(outcome.error, QStringLiteral("Operazione annullata"));
        QCOMPARE(stepsDone, 3);
        // The final recorded state has cancelRequested set.
        QVERIFY(presenter.states.last().cancelRequested);
        QCOMPARE(presenter.closed, 1);
    }

    void nonCancellablePhaseIgnoresCancel() {
        // A request made just before the phase stays visible to the work; one made during it is dropped.
        Progress progress;
        // requestCancel returns whether the request was taken; it is taken here because the phase
        // has not started yet.
        QVERIFY(progress.requestCancel());
        progress.setCancellable(false);
        QVERIFY(progress.cancelRequested());
        Progress inPhase;
        inPhase.setCancellable(false);
        // While not cancellable the request is refused, and it leaves no trace once cancelling is
        // allowed again.
        QVERIFY(!inPhase.requestCancel());
        inPhase.setCancellable(true);
        QVERIFY(!inPhase.cancelRequested());

        RecordingPresenter presenter;
        LongTask task(presenter);
        task.setShowDelay(0ms);
        QSemaphore pressed;
        presenter.onUpdate = [&](const ProgressState& s, const std::function<void()>& cancel) {
            // Cancel is pressed only once, the first time a non-cancellable state is shown;
            // available() stops later updates from pressing again.
            if (!s.cancellable && !pressed.available()) {
                cancel();
                pressed.release();
            }
        };
        const TaskOutcome outcome = task.run(QStringLiteral("Ripristino"), [&](Progress& p, QString* error) {
            p.setCancellable(false);
            if (!await(pressed, error, QStringLiteral("Cancel pressed in the phase")))
                return false;
            // The flag is read before re-enabling cancel, since a request made during the phase
            // must already have been dropped by then.
            const bool stopped = p.cancelRequested();
            p.setCancellable(true);
            if (stopped)
                *error = QStringLiteral("Cancel got through the phase");
            return !stopped;
        });
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        QVERIFY(std::any_of(presenter.states.begin(), presenter.states.end(),
                            [](const ProgressState& s) { return !s.cancellable; }));
        // No shown state may carry cancelRequested, so the press was discarded rather than held
        // back until the phase ended.
        QVERIFY(std::none_of(presenter.states.begin(), presenter.states.end(),
                             [](const ProgressState& s) { return s.cancelRequested; }));
    }

    void exceptionBecomesFailure_data() {
        QTest::addColumn<bool>("standard");
        QTest::addColumn<QString>("error");
        // A std::exception's message follows the fixed prefix and a colon; any other thrown value
        // gets the prefix alone.
        QTest::newRow("std::exception") << true << "Errore imprevisto: archivio illeggibile";
        QTest::newRow("anything else") << false << "Errore imprevisto";
    }
    void exceptionBecomesFailure() {
        QFETCH(bool, standard);
        QFETCH(QString, error);
        // The same thrower is used for both overloads, so each must catch the exception and return
        // Failed.
        auto fail = [standard] {
            if (standard)
                throw std::runtime_error("archivio illeggibile");
            throw 42;
        };
        LongTask task;
        const TaskOutcome outcome = task.run(QString(), [&](Progress&, QString*) {
            fail();
            return true;
        });
        QCOMPARE(outcome.status, TaskStatus::Failed);
        QCOMPARE(outcome.error, error);
        const auto typed = task.run(QString(), [&](Progress&) {
            fail();
            return 1;
        });
        QCOMPARE(typed.status, TaskStatus::Failed);
        QCOMPARE(typed.error, error);
        // A failed typed run carries no value.
        QVERIFY(!typed.value);
    }

    void dialogOnlyForLongWork_data() {
        QTest::addColumn<bool>("quick");
        QTest::newRow("quick work") << true;
        QTest::newRow("long work") << false;
    }
    void dialogOnlyForLongWork() {
        QFETCH(bool, quick);
        RecordingPresenter presenter;
        LongTask task(presenter); // the default delay
        QSemaphore opened;
        presenter.onOpen = [&] { opened.release(); };
        const TaskOutcome outcome = task.run(QStringLiteral("Stampa"), [&](Progress&, QString* error) {
            // Quick work returns at once and no dialog opens; long work blocks until onOpen fires,
            // so the dialog must appear after the default delay on its own.
            return quick || await(opened, error, QStringLiteral("the dialog opened"));
        });
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        QCOMPARE(presenter.opened, quick ? 0 : 1);
        QCOMPARE(presenter.closed, presenter.opened);
    }

    void copyReportsFilesAndHonoursCancel_data() {
        QTest::addColumn<int>("cancelAt");
        QTest::addColumn<bool>("keepCancellable");
        QTest::addColumn<bool>("copied");
        QTest::addColumn<int>("files");
        QTest::addColumn<bool>("cancellableAfter");
        // Columns: the done count at which Cancel is pressed (-1 for never), whether the adapter
        // keeps Cancel enabled after the copy, the expected copyFolder result, the files in the
        // destination and the final cancellable flag.
        QTest::newRow("whole copy, then Cancel greys out") << -1 << false << true << 5 << false;
        QTest::newRow("whole copy, Cancel kept") << -1 << true << true << 5 << true;
        QTest::newRow("Cancel before the third file") << 2 << false << false << 2 << true;
    }
    void copyReportsFilesAndHonoursCancel() {
        QFETCH(int, cancelAt);
        QFETCH(bool, keepCancellable);
        QFETCH(bool, copied);
        QFETCH(int, files);
        QFETCH(bool, cancellableAfter);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("2024"));
        // Five empty files, one in a subfolder; the labels below expect Testo/c.rtf first, then
        // a.txt and b.txt.
        for (const char* name : {"a.txt", "b.txt", "d.txt", "e.txt", "Testo/c.rtf"}) {
            QVERIFY(QDir().mkpath(QFileInfo(source + u'/' + QLatin1String(name)).path()));
            QFile f(source + u'/' + QLatin1String(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        Progress progress;
        const CopyProgress adapter = copyProgressTo(progress, keepCancellable);
        QStringList labels;
        // Wraps the adapter to press Cancel at a chosen count and to record the label the adapter
        // set for each call.
        const CopyProgress observed = [&](int done, int total, const QString& rel) {
            // With cancelAt 2 the request lands when two files are done and the third is next; the
            // adapter then returns false and copyFolder stops with 2 files made.
            if (done == cancelAt)
                progress.requestCancel(); // the user presses Cancel while this file is next
            const bool go = adapter(done, total, rel);
            labels.append(progress.state().label);
            return go;
        };
        QString error;
        // The copy returns false when cancelled and true when whole, matching the row.
        QCOMPARE(copyFolder(source, dir.filePath(QStringLiteral("2025")), &error, {}, observed), copied);

        int made = 0;
        QDirIterator it(dir.filePath(QStringLiteral("2025")), QDir::Files, QDirIterator::Subdirectories);
        for (; it.hasNext(); it.next())
            ++made;
        QCOMPARE(made, files);
        const ProgressState end = progress.state();
        QCOMPARE(end.maximum, 5);
        // The value stops at 2 after the cancel; the maximum is the five files in every row.
        QCOMPARE(end.value, copied ? 5 : 2);
        // After a whole copy Cancel is greyed out unless keepCancellable is set; after a cancel it
        // stays enabled.
        QCOMPARE(end.cancellable, cancellableAfter);
        // Only the first three labels are compared, since the cancelled row records three calls.
        QCOMPARE(labels.mid(0, 3), QStringList({"Testo/c.rtf", "a.txt", "b.txt"}));
    }

    // Drives a real QProgressDialog parented to a shown window from a 5 ms poll on the test
    // thread, while the work moves through a non-cancellable phase and then a cancellable one.
    void realDialog() {
        QWidget window;
        window.resize(800, 600);
        window.show();
        LongTask task(&window);
        task.setShowDelay(0ms);
        const QString longPath = QString(300, u'x') + QStringLiteral("/Testo/c.rtf");

        QSemaphore proceed;
        int stage = 0;
        QStringList problems;
        // Problems found in the timer slot are collected and checked after run() returns, because
        // a failing QVERIFY inside the slot would only return from the slot.
        auto expect = [&](bool holds, const char* what) {
            if (!holds)
                problems.append(QLatin1String(what));
        };
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* dialog = window.findChild<QProgressDialog*>();
            auto* button = dialog ? dialog->findChild<QPushButton*>() : nullptr;
            // The poll does nothing until run() has created and shown the dialog with its button.
            if (!dialog || !dialog->isVisible() || !button)
                return;
            // Stage 0 waits for the state the work set up: a label containing the path and Cancel
            // disabled by setCancellable(false).
            if (stage == 0 && dialog->labelText().contains(QStringLiteral("c.rtf")) && !button->isEnabled()) {
                expect(dialog->windowTitle() == QStringLiteral("Salvataggio"), "title");
                expect(dialog->windowModality() == Qt::WindowModal, "modal to the window");
                expect(button->text() == QStringLiteral("Annulla"), "Annulla");
                // 6 << 30 bytes are shown as 6,0 GB with the Italian decimal comma, and the label
                // ends with the value and the maximum.
                expect(dialog->labelText().endsWith(QStringLiteral("3,0 GB di 6,0 GB")), "sizes shown");
                // 3 << 30 is half of 6 << 30, so the dialog's own value must be exactly half its
                // maximum, whatever scale it uses.
                expect(dialog->maximum() > 0 && qint64(dialog->value()) * 2 == dialog->maximum(), "half way");
                // The 300-character path must not widen the dialog past 1280 pixels.
                expect(dialog->width() <= 1280, "fits the screen");
                dialog->close(); // closing or Escape in the phase: dropped, and the dialog stays
                dialog->reject();
                expect(dialog->isVisible(), "stays up when closed");
                // Releasing proceed lets the work check the flag and then re-enable Cancel.
                stage = 1;
                proceed.release();
            } else if (stage == 1 && button->isEnabled()) {
                button->click();
                expect(dialog->isVisible(), "stays up while the work stops");
                stage = 2;
            }
        });
        poll.start(5);

        const TaskOutcome outcome = task.run(QStringLiteral("Salvataggio"), [&](Progress& p, QString* error) {
            p.setUnit(Progress::Unit::Bytes);
            // 6 << 30 is past the range of int; the qint64 shift keeps the value exact.
            p.setMaximum(qint64(6) << 30);
            p.setValue(qint64(3) << 30);
            p.setLabel(longPath);
            p.setCancellable(false);
            if (!await(proceed, error, QStringLiteral("the greyed dialog")))
                return false;
            if (p.cancelRequested()) {
                *error = QStringLiteral("Cancel got through the phase");
                return false;
            }
            p.setCancellable(true);
            const QDeadlineTimer deadline(Patience);
            // Polls the flag as a copy loop would, bounded by its own deadline so a lost click
            // fails instead of hanging.
            while (!p.cancelRequested()) {
                if (deadline.hasExpired()) {
                    *error = QStringLiteral("Annulla never arrived");
                    return false;
                }
                QThread::msleep(2); // the work's own polling, as a copy loop would
            }
            *error = QStringLiteral("Operazione annullata");
            return false;
        });
        QCOMPARE(outcome.status, TaskStatus::Cancelled);
        QCOMPARE(outcome.error, QStringLiteral("Operazione annullata"));
        // Stage 2 is reached only after the click in the cancellable phase.
        QCOMPARE(stage, 2);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral(", "))));
        QVERIFY(!window.findChild<QProgressDialog*>()); // gone once run() returns
    }
};

QTEST_MAIN(TestLongTask)
#include "tst_longtask.moc"
