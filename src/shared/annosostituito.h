#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace shared {

class OpenYear;

// Another program (the main program's restore) may put a new folder in the place of the year this program
// has open: the open connection still reads the old file, and SQLite refuses every write to it (the data
// layer says the year was replaced and must be opened again). At the user's next action, a click or a key
// outside any dialog, the year is opened again through `riapri`, as the program's year menu opens it.
class RiaperturaAnnoSostituito : public QObject {
    Q_OBJECT
public:
    // Watches every event of the application until it goes.
    RiaperturaAnnoSostituito(OpenYear& anno, std::function<void(const QString& anno)> riapri,
                             QObject* parent = nullptr);
    ~RiaperturaAnnoSostituito() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OpenYear& m_anno;
    std::function<void(const QString&)> m_riapri;
    bool m_riaprendo = false;
};

} // namespace shared
