#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

class QLabel;
class QPushButton;

namespace platform {
class LinkListView;
}

namespace tolvproject {

class TolvProjectApp;

// The download window: the server's list of the body's year backups ("archiviozip") or coats of arms
// ("vstemma"), shown as the lines of its page with their links. A click on a link downloads that file into
// BackUp/ and, when the user agrees, restores from it the year, the maps folder Carte/ or the coat of arms.
class TFrmWbDownLoad : public QDialog {
    Q_OBJECT
public:
    explicit TFrmWbDownLoad(TolvProjectApp& app);

    // "archiviozip" or "vstemma"; any other value shows nothing.
    QString Modalita;

    // The main window's entries: the connection test, then the window, modally, on the list of `modalita`.
    void Recupera(const QString& modalita);
    // Loads the list page of Modalita into the view (a failure is shown and leaves the view empty).
    void Naviga();
    // A click on a link of the page (its full address).
    void Document_OnClick(const QUrl& indirizzo);

    QLabel* LblCaption = nullptr;
    platform::LinkListView* WbDownLoad = nullptr;
    QPushButton* BtnChiudi = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void caricaPagina(const QUrl& pagina);
    // What was downloaded is put to use; the messages say how it went.
    void ripristinaCartografia(const QString& file);
    void RipristinaImage(const QString& file);
    void RipristinaArchivioZip(const QString& file);

    TolvProjectApp& m_app;
};

} // namespace tolvproject
