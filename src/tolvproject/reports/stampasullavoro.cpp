#include "tolvproject/reports/stampasullavoro.h"

#include "platform/longtask.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "shared/openyear.h"

namespace tolvproject {

namespace {

// Pages drawn on the worker are drawn where no window can be shown: a printout that would ask or tell
// something fails instead.
class SenzaFinestre : public platform::Prompts {
public:
    void message(Icon, const QString&, const QString& text) override { rifiuta(text); }
    bool question(const QString&, const QString& text) override { rifiuta(text); }
    std::optional<QString> inputText(const QString&, const QString& label, const QString&) override {
        rifiuta(label);
    }
    std::optional<QString> openFileName(const QString& title, const QString&, const QString&) override {
        rifiuta(title);
    }
    std::optional<QString> saveFileName(const QString& title, const QString&, const QString&) override {
        rifiuta(title);
    }
    std::optional<QString> existingDirectory(const QString& title, const QString&) override {
        rifiuta(title);
    }
    int exec(QDialog&) override { rifiuta(QString()); }

private:
    [[noreturn]] static void rifiuta(const QString& testo) {
        throw PrintFailure(QStringLiteral("La stampa non può mostrare finestre: ") + testo);
    }
};

} // namespace

void fermaSeAnnullata(const platform::Progress* avanzamento) {
    if (avanzamento && avanzamento->cancelRequested())
        throw StampaAnnullata{};
}

PagineDisegnate disegnaSulLavoro(Stampe& s, platform::LongTask& lavoro, const QString& titolo,
                                 const std::function<void(Stampe&, platform::Progress&)>& pagine) {
    platform::Printer& printer = s.printer();
    const shared::OpenYear& anno = s.annoAperto();
    const platform::Paths paths = anno.paths();
    const QString idEnte = anno.idEnte();
    const QString annoStampato = anno.year();
    const shared::printing::Heading intestazione = s.heading();
    auto risultato = lavoro.run(titolo, [&printer, &pagine, paths, idEnte, annoStampato, intestazione,
                                         stato = s.state()](platform::Progress& avanzamento) mutable {
        PagineDisegnate esito;
        // Whatever happens the canvas is closed here, while the fonts it drew with still exist.
        struct Chiusura {
            platform::Printer& printer;
            ~Chiusura() { printer.endPages(); }
        } chiusura{printer};
        try {
            // A connection of the worker's own: the open year's belongs to the window's thread.
            shared::OpenYear proprio(paths);
            proprio.setIdEnte(idEnte);
            QString error;
            if (!proprio.open(annoStampato, &error))
                throw PrintFailure(error);
            SenzaFinestre senzaFinestre;
            Stampe stampe(printer, proprio, stato, senzaFinestre);
            stampe.setHeading(intestazione);
            stampe.raccogliSegni(&esito.segni);
            pagine(stampe, avanzamento);
            esito.stato = stato;
        } catch (const StampaAnnullata&) {
            esito.fine = PagineDisegnate::Fine::Annullate;
        } catch (const PrintFailure& failure) {
            esito.fine = PagineDisegnate::Fine::Fallite;
            esito.errore = failure.reason();
        }
        return esito;
    });
    if (risultato.value)
        return std::move(*risultato.value);
    // Something else the work threw (a defect met while drawing): the pages failed.
    PagineDisegnate fallite;
    fallite.fine = PagineDisegnate::Fine::Fallite;
    fallite.errore = risultato.error;
    return fallite;
}

} // namespace tolvproject
