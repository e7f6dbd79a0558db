#include "platform/longtask.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>
#include <exception>
#include <memory>

namespace platform {

void Progress::change(const std::function<void(ProgressState&)>& edit) {
    QMutexLocker lock(&m_mutex);
    edit(m_state);
}

void Progress::setMaximum(qint64 maximum) {
    change([&](ProgressState& s) { s.maximum = maximum; });
}

void Progress::setValue(qint64 value) {
    change([&](ProgressState& s) { s.value = value; });
}

void Progress::advance(qint64 step) {
    change([&](ProgressState& s) { s.value += step; });
}

void Progress::setLabel(const QString& label) {
    change([&](ProgressState& s) { s.label = label; });
}

void Progress::setUnit(Unit unit) {
    change([&](ProgressState& s) { s.unit = unit; });
}

void Progress::setCancellable(bool cancellable) {
    change([&](ProgressState& s) { s.cancellable = cancellable; });
}

bool Progress::requestCancel() {
    // Under the lock, so a request either precedes setCancellable(false) and stays visible to the work,
    // or follows it and is dropped: never lost half-way.
    QMutexLocker lock(&m_mutex);
    if (!m_state.cancellable)
        return false;
    m_cancelRequested.store(true, std::memory_order_release);
    return true;
}

ProgressState Progress::state() const {
    QMutexLocker lock(&m_mutex);
    ProgressState s = m_state;
    s.cancelRequested = m_cancelRequested.load(std::memory_order_acquire);
    return s;
}

CopyProgress copyProgressTo(Progress& progress, bool keepCancellable) {
    return [&progress, keepCancellable](int done, int total, const QString& relativePath) {
        progress.setMaximum(total);
        progress.setValue(done);
        if (!relativePath.isEmpty())
            progress.setLabel(relativePath);
        if (done >= total) {
            if (!keepCancellable)
                progress.setCancellable(false);
            return true;
        }
        return !progress.cancelRequested();
    };
}

ByteProgress byteProgressTo(Progress& progress, bool keepCancellable) {
    progress.setUnit(Progress::Unit::Bytes);
    return [&progress, keepCancellable](qint64 done, qint64 total) {
        progress.setMaximum(total);
        progress.setValue(done);
        if (total > 0 && done >= total) {
            if (!keepCancellable)
                progress.setCancellable(false);
            return true;
        }
        return !progress.cancelRequested();
    };
}

LongTask::LongTask(QWidget* window) : m_owned(std::make_unique<WidgetProgressPresenter>(window)) {
    m_presenter = m_owned.get();
}

LongTask::LongTask(ProgressPresenter& presenter) : m_presenter(&presenter) {}

LongTask::~LongTask() = default;

TaskOutcome LongTask::run(const QString& title, const std::function<bool(Progress&, QString* error)>& work) {
    Progress progress;
    bool done = false;
    QString error;
    const std::optional<QString> thrown =
        execute(title, progress, [&](Progress& p) { done = work(p, &error); });
    if (thrown)
        return {TaskStatus::Failed, *thrown};
    if (done)
        return {TaskStatus::Done, QString()};
    if (progress.cancelRequested())
        return {TaskStatus::Cancelled, error};
    return {TaskStatus::Failed, error.isEmpty() ? QStringLiteral("Operazione non riuscita") : error};
}

std::optional<QString> LongTask::execute(const QString& title, Progress& progress,
                                         const std::function<void(Progress&)>& body) {
    std::optional<QString> thrown;
    auto guarded = [&] {
        try {
            body(progress);
        } catch (const std::exception& e) {
            thrown = QStringLiteral("Errore imprevisto: %1").arg(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            thrown = QStringLiteral("Errore imprevisto");
        }
    };

    // Without an event loop to keep alive (no application, or a thread Qt did not start) there is nothing
    // to keep responsive: run in place.
    if (!QCoreApplication::instance() || !QThread::currentThread()->eventDispatcher()) {
        guarded();
        return thrown;
    }

    // Widgets live on the application's thread only: work started from elsewhere runs without a dialog.
    ProgressPresenter* presenter =
        QThread::currentThread() == QCoreApplication::instance()->thread() ? m_presenter : nullptr;
    QEventLoop loop;
    bool ended = false;
    bool delayPassed = false;
    std::unique_ptr<QThread> worker(QThread::create(guarded));
    QObject::connect(
        worker.get(), &QThread::finished, &loop,
        [&] {
            ended = true;
            loop.quit();
        },
        Qt::QueuedConnection);
    QTimer delay;
    delay.setSingleShot(true);
    QObject::connect(&delay, &QTimer::timeout, &loop, [&] {
        delayPassed = true;
        loop.quit();
    });
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] { presenter->update(progress.state()); });

    worker->start();
    delay.start(m_showDelay);
    // Until the dialog shows, input to the window waits: a second click on the same command must not
    // start the work again underneath.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    bool shown = false;
    if (!ended && delayPassed) {
        if (presenter) {
            presenter->open(title, [&progress] { progress.requestCancel(); });
            shown = true;
            presenter->update(progress.state());
            tick.start(m_tick);
            loop.exec();
            tick.stop();
        } else {
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
    }
    // The loop also ends when the application quits; the work is then asked to stop where it may.
    if (!ended)
        progress.requestCancel();
    worker->wait();
    if (shown) {
        presenter->update(progress.state());
        presenter->close();
    }
    return thrown;
}

} // namespace platform
