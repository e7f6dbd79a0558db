#pragma once

#include "platform/pdfprinter.h"
#include "platform/printers.h"
#include "support/environment.h"
#include "support/recordingprinter.h"
#include "support/scriptedprompts.h"
#include "support/tempyear.h"
#include "tolvproject/app/modulodati.h"
#include "tolvproject/app/tolvprojectapp.h"

#include <QTest>

// The programme year 2026 of the body "001" (Comune di Prova), with a second body "002" in the same
// folder, and the main program on it printing to a recording 600 dpi printer "Laser". make() lays out
// the year; the test writes its works; open() starts the program on them.
struct ProgrammaDiProva {
    std::unique_ptr<TempYears> years;
    ScriptedPrompts prompts;
    std::unique_ptr<tolvproject::TolvProjectApp> app;
    std::shared_ptr<RecordingPrinter> laser;

    std::shared_ptr<data::Connection> db() { return years->inspect(2026); }

    void make() {
        prio = 0;
        years = std::make_unique<TempYears>();
        years->makeYear(2026);
        QVERIFY(db()->exec(QStringLiteral("INSERT INTO Ente (ID_Ente, Denominazione, Nome_Ente) VALUES "
                                          "('001', 'Comune', 'Prova'), ('002', 'Comune', 'Altrove')")));
    }
    void open() {
        prompts = ScriptedPrompts();
        app = std::make_unique<tolvproject::TolvProjectApp>(prompts, testEnvironment(years->root()));
        laser = std::make_shared<RecordingPrinter>(QStringLiteral("Laser"), 600);
        app->setPrinters(std::make_unique<platform::PrinterRegistry>(
            std::vector<std::shared_ptr<platform::PrinterDriver>>{laser}, QStringLiteral("Laser")));
        app->setIdEnte(QStringLiteral("001"));
        app->FrmModuloDati->AnnoArchivio = QStringLiteral("2026");
        QVERIFY(app->FrmModuloDati->Inizializza_Database());
    }
    void close() {
        app.reset();
        years.reset();
    }
    // The virtual PDF printer alone, the default: every print asks where to save its PDF.
    void soloPdf() {
        app->setPrinters(std::make_unique<platform::PrinterRegistry>(
            std::vector<std::shared_ptr<platform::PrinterDriver>>{
                std::make_shared<platform::VirtualPdfPrinter>(prompts)},
            platform::virtualPdfPrinterName()));
    }

    // A row of `table` with `values` by column name; its key.
    int inserisci(const QString& table, const QVariantMap& values) {
        QStringList names, params;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            names.append(it.key());
            params.append(u':' + it.key());
        }
        QString error;
        auto c = db();
        if (!c->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(table, names.join(u','), params.join(u',')),
                     values, &error))
            qFatal("insert into %s: %s", qPrintable(table), qPrintable(error));
        return c->scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
    }
    // A work of the body "001" in general priority after the others, all its flags "no", its cost 0;
    // `campi` adds or replaces fields (Id_Ente "002" for the other body's).
    int lavoro(const QString& nome, const QVariantMap& campi = {}) {
        QVariantMap v{{"Id_Ente", "001"},      {"Id_Settore", 10},   {"Id_SubSettore", 74},
                      {"Denominazione", nome}, {"PrioGen", ++prio},  {"PrioSet", prio},
                      {"PrioCat", prio},       {"CostoProgetto", 0}, {"RealizazioneAnnoincorso", "no"}};
        for (const char* f :
             {"FinProprio", "FinProvincia", "FinRegione", "FinStato", "FinCEE", "FinMutuoContributo",
              "FinMutuoSenzaContributo", "FinProjectFinancing", "FinAlieni"})
            v.insert(QString::fromLatin1(f), QStringLiteral("no"));
        for (auto it = campi.cbegin(); it != campi.cend(); ++it)
            v.insert(it.key(), it.value());
        return inserisci(QStringLiteral("Progetti"), v);
    }
    int prio = 0;
    // Indice of a SubSettori row: the page the last print marked for the section.
    int indice(int id) {
        return db()
            ->scalar(QStringLiteral("SELECT Indice FROM SubSettori WHERE Id_SubSettore=:i"), {{"i", id}})
            .toInt();
    }
};
