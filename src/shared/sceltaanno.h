#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <optional>

class QLabel;
class QListWidget;
class QPushButton;

namespace platform {
class Paths;
class Prompts;
} // namespace platform

namespace shared {

// The years an installation holds: the four-digit folders data/<year> that have their database, the most
// recent first.
QStringList anniDisponibili(const platform::Paths& paths);

// The choice the login of the three programs offers when the year it wants (the current one) cannot be
// opened: why, and the years there are, the most recent first and selected. "&Apri" (or Enter, or a
// double click on a year) gives Accepted; "&Esci" or the close box Rejected.
class TFrmSceltaAnno : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSceltaAnno(QWidget* parent = nullptr);

    // `motivo`: the first line, what is wrong with the year wanted; `dettaglio` (may be empty) follows.
    void prepara(const QString& motivo, const QString& dettaglio, const QStringList& anni);
    // The year selected; empty when none.
    QString annoScelto() const;

    QLabel* LblMotivo = nullptr;
    QListWidget* LstAnni = nullptr;
    QPushButton* BtnApri = nullptr;
    QPushButton* BtnEsci = nullptr;
};

// Shows the choice through the prompts; the year chosen, or nothing when the user gave up.
[[nodiscard]] std::optional<QString> scegliAnno(platform::Prompts& prompts, const QString& motivo,
                                                const QString& dettaglio, const QStringList& anni);

} // namespace shared
