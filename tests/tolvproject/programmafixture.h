#pragma once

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
};
