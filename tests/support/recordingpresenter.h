#pragma once

#include "platform/longtask.h"

#include <QList>
#include <functional>

// Stands in for the progress dialog: records what a run showed and can press Cancel from inside an update.
// Other test folders reach it as "support/recordingpresenter.h".
class RecordingPresenter : public platform::ProgressPresenter {
public:
    QString title;
    int opened = 0;
    int closed = 0;
    QList<platform::ProgressState> states;
    std::function<void()> onOpen;
    // After each update is recorded; `cancel` is the Cancel button.
    std::function<void(const platform::ProgressState&, const std::function<void()>& cancel)> onUpdate;

    void open(const QString& t, const std::function<void()>& cancel) override {
        title = t;
        ++opened;
        m_cancel = cancel;
        if (onOpen)
            onOpen();
    }
    void update(const platform::ProgressState& state) override {
        states.append(state);
        if (onUpdate)
            onUpdate(state, m_cancel);
    }
    void close() override {
        ++closed;
        m_cancel = {};
    }

    // The values shown, each once, in the order they were shown.
    QList<qint64> values() const {
        QList<qint64> seen;
        for (const auto& s : states)
            if (seen.isEmpty() || seen.last() != s.value)
                seen.append(s.value);
        return seen;
    }

private:
    std::function<void()> m_cancel;
};
