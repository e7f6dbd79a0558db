#pragma once

#include "platform/byteprogress.h"
#include "platform/folders.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <chrono>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class QWidget;

namespace platform {

// Long work (copying a year, zipping, restoring, transfers, printing the whole programme, exporting,
// converting Word files) runs on a worker thread while the window's thread keeps repainting and shows a
// progress dialog. The work function runs on that worker thread, so:
// - it must not touch widgets, the window's models, or any QObject that lives on the window's thread
//   (no dialogs either: ask the user before the work starts, report after it ends);
// - it must not use the queries or the database connection of the open year or of any window. It opens
//   its own connections (data::Connection) inside the work and closes them before it returns: a
//   connection is used by one thread at a time;
// - it reads its inputs from values captured before the run (copies, not references into windows) and
//   hands its output back through its return value;
// - it reports through the Progress it receives, and looks at cancelRequested() at safe points: when set,
//   it stops, removes what it made and returns its failure (false, or a value that says so).
// The calling thread keeps processing events while the work runs (timers, repaints, the dialog); user input
// to the window is held back until the dialog shows, after which the dialog is modal to the window.

// What the dialog shows, read from a Progress at one moment.
struct ProgressState {
    enum class Unit { Count, Bytes };
    qint64 value = 0;
    qint64 maximum = 0; // 0 while unknown: the bar then runs without an end
    Unit unit = Unit::Count;
    QString label; // e.g. the file being copied
    bool cancellable = true;
    bool cancelRequested = false;
};

// The channel between the work and the dialog. Every member may be called from any thread.
class Progress {
public:
    using Unit = ProgressState::Unit;

    void setMaximum(qint64 maximum);
    void setValue(qint64 value);
    void advance(qint64 step = 1);
    void setLabel(const QString& label);
    void setUnit(Unit unit); // Bytes: the dialog shows sizes ("1,5 MB di 4,0 MB")

    bool cancelRequested() const { return m_cancelRequested.load(std::memory_order_acquire); }
    // Marks a phase that must run to its end (the final swap of folders): Cancel greys out and a request
    // made during the phase is dropped. A request made just before the phase began stays set, so work
    // looks at cancelRequested() once more right after setCancellable(false).
    void setCancellable(bool cancellable);

    // The runner's side: asks the work to stop. False, and nothing recorded, in a non-cancellable phase.
    bool requestCancel();
    ProgressState state() const;

private:
    void change(const std::function<void(ProgressState&)>& edit);

    mutable QMutex m_mutex;
    ProgressState m_state;
    std::atomic<bool> m_cancelRequested{false};
};

// Adapts a folder copy's callback to `progress`: files done of total, the file's relative path as the
// label, and Cancel stops the copy before its next file. Once the copy has finished, Cancel greys out
// unless keepCancellable: what follows a copy (snapshot, verification, swap) usually runs to its end.
CopyProgress copyProgressTo(Progress& progress, bool keepCancellable = false);
// The same for work that counts bytes (zipping, extracting, transfers): bytes done of total.
ByteProgress byteProgressTo(Progress& progress, bool keepCancellable = false);

// Shows the progress of a run. Called on the calling thread only.
class ProgressPresenter {
public:
    virtual ~ProgressPresenter() = default;
    // The work has lasted past the delay. `cancel` is what the Cancel button does.
    virtual void open(const QString& title, const std::function<void()>& cancel) = 0;
    // While open: at once, every tick, and once more with the final state just before close().
    virtual void update(const ProgressState& state) = 0;
    virtual void close() = 0;
};

// The real dialog: a QProgressDialog modal to the window (to the application when there is none), with
// the work's label, the amount done, a percentage bar and an "Annulla" button. Closing it or pressing
// Escape asks for cancellation too; the dialog stays up until the work has stopped.
class WidgetProgressPresenter : public ProgressPresenter {
public:
    explicit WidgetProgressPresenter(QWidget* window = nullptr) : m_window(window) {}
    ~WidgetProgressPresenter() override;
    void setWindow(QWidget* window) { m_window = window; }

    void open(const QString& title, const std::function<void()>& cancel) override;
    void update(const ProgressState& state) override;
    void close() override;

private:
    QWidget* m_window = nullptr;
    QPointer<QObject> m_dialog;
};

enum class TaskStatus { Done, Cancelled, Failed };

// How work of the suite's "bool + error text" kind ended. A failure carries the work's message (or the
// text of an exception the work threw); a cancelled run carries whatever the work said.
struct [[nodiscard]] TaskOutcome {
    TaskStatus status = TaskStatus::Done;
    QString error;

    bool ok() const { return status == TaskStatus::Done; }
    bool cancelled() const { return status == TaskStatus::Cancelled; }
    bool failed() const { return status == TaskStatus::Failed; }
};

// How work with a typed result ended: Done with the value, or Failed when it threw. The value itself says
// whether the work stopped early; cancelRequested tells whether the user asked it to.
template <class R> struct [[nodiscard]] TaskResult : TaskOutcome {
    std::optional<R> value;
    bool cancelRequested = false;
};

// Work that returns a value of its own.
template <class F>
concept TypedWork = std::invocable<F&, Progress&> && !std::is_void_v<std::invoke_result_t<F&, Progress&>>;

// Runs work on a worker thread, shows progress when it lasts, and returns its result on the calling thread.
// The worker is always joined before run() returns; an exception thrown by the work becomes a failure.
class LongTask {
public:
    LongTask() = default;                            // no dialog (headless callers)
    explicit LongTask(QWidget* window);              // the real dialog, modal to window
    explicit LongTask(ProgressPresenter& presenter); // not owned
    ~LongTask();
    LongTask(const LongTask&) = delete;
    LongTask& operator=(const LongTask&) = delete;

    // Quick work shows nothing: the dialog appears only once the work has lasted this long.
    void setShowDelay(std::chrono::milliseconds delay) { m_showDelay = delay; }
    void setTickInterval(std::chrono::milliseconds interval) { m_tick = interval; }

    // Work of the bool + error kind: true is Done; false is Cancelled when the user asked to cancel,
    // otherwise Failed with the error text.
    TaskOutcome run(const QString& title, const std::function<bool(Progress&, QString* error)>& work);

    // Work with a typed result (move-only types too).
    template <TypedWork F>
    TaskResult<std::invoke_result_t<F&, Progress&>> run(const QString& title, F&& work) {
        TaskResult<std::invoke_result_t<F&, Progress&>> result;
        Progress progress;
        const std::optional<QString> thrown =
            execute(title, progress, [&](Progress& p) { result.value.emplace(std::invoke(work, p)); });
        result.cancelRequested = progress.cancelRequested();
        if (thrown) {
            result.status = TaskStatus::Failed;
            result.error = *thrown;
            result.value.reset();
        }
        return result;
    }

private:
    // Runs body on a worker thread; the message of an exception it threw, nothing when it returned.
    std::optional<QString> execute(const QString& title, Progress& progress,
                                   const std::function<void(Progress&)>& body);

    ProgressPresenter* m_presenter = nullptr;
    std::unique_ptr<WidgetProgressPresenter> m_owned;
    std::chrono::milliseconds m_showDelay{300};
    std::chrono::milliseconds m_tick{50};
};

} // namespace platform
