#include "platform/longtask.h"

#include <QLocale>
#include <QProgressDialog>
#include <QPushButton>
#include <algorithm>
#include <limits>

namespace platform {

namespace {

// The label is elided to this width so that a long path never widens the dialog past the screen.
constexpr int LabelWidth = 460;
// Steps of the bar when the amount does not fit the bar's int range (sizes past 2 GB).
constexpr int ScaledSteps = 1'000'000;

class Dialog : public QProgressDialog {
public:
    explicit Dialog(QWidget* parent) : QProgressDialog(parent) {}

    std::function<void()> cancel;
    QPointer<QPushButton> button;

protected:
    // Closing the window or pressing Escape asks the work to stop (QDialog routes both here); the dialog
    // stays until the work has stopped.
    void reject() override {
        if (cancel)
            cancel();
    }
};

QString amountText(const ProgressState& state) {
    const QLocale locale;
    auto shown = [&](qint64 n) {
        return state.unit == ProgressState::Unit::Bytes
                   ? locale.formattedDataSize(n, 1, QLocale::DataSizeTraditionalFormat)
                   : locale.toString(n);
    };
    if (state.maximum > 0)
        return QStringLiteral("%1 di %2").arg(shown(state.value), shown(state.maximum));
    return state.unit == ProgressState::Unit::Bytes ? shown(state.value) : QString();
}

} // namespace

WidgetProgressPresenter::~WidgetProgressPresenter() {
    close();
}

void WidgetProgressPresenter::open(const QString& title, const std::function<void()>& cancel) {
    close();
    auto* dialog = new Dialog(m_window);
    dialog->setWindowTitle(title);
    dialog->setWindowModality(m_window ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->setAutoReset(false);
    dialog->setAutoClose(false);
    dialog->setMinimumDuration(0);
    dialog->button = new QPushButton(QStringLiteral("Annulla"));
    dialog->setCancelButton(dialog->button);
    dialog->cancel = cancel;
    // The dialog's own reaction to Cancel resets and hides it while the work is still cleaning up.
    QObject::disconnect(dialog, &QProgressDialog::canceled, dialog, nullptr);
    QObject::connect(dialog, &QProgressDialog::canceled, dialog, [dialog] { dialog->cancel(); });
    dialog->setLabelText(QString());
    dialog->setMinimumWidth(LabelWidth + 60);
    m_dialog = dialog;
    dialog->show();
}

void WidgetProgressPresenter::update(const ProgressState& state) {
    auto* dialog = static_cast<Dialog*>(m_dialog.data());
    if (!dialog)
        return;
    if (state.maximum <= 0) {
        dialog->setRange(0, 0);
        dialog->setValue(0);
    } else {
        const qint64 value = std::clamp<qint64>(state.value, 0, state.maximum);
        if (state.maximum <= std::numeric_limits<int>::max()) {
            dialog->setRange(0, int(state.maximum));
            dialog->setValue(int(value));
        } else {
            dialog->setRange(0, ScaledSteps);
            dialog->setValue(int(double(value) / double(state.maximum) * ScaledSteps));
        }
    }
    QStringList lines{dialog->fontMetrics().elidedText(state.label, Qt::ElideMiddle, LabelWidth)};
    const QString amount = amountText(state);
    if (!amount.isEmpty())
        lines.append(amount);
    if (state.cancelRequested)
        lines.append(QStringLiteral("Annullamento in corso..."));
    const QString text = lines.join(u'\n');
    if (dialog->labelText() != text)
        dialog->setLabelText(text);
    if (dialog->button)
        dialog->button->setEnabled(state.cancellable && !state.cancelRequested);
}

void WidgetProgressPresenter::close() {
    if (auto* dialog = qobject_cast<QWidget*>(m_dialog.data())) {
        dialog->hide();
        delete dialog;
    }
    m_dialog = nullptr;
}

} // namespace platform
