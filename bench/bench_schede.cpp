// The project forms of a synthetic year of 1,000 works (500 sheets) to the PDF printer, against the same
// sheets drawn with plain QPainter calls on a QPdfWriter set up the same way, in the same run.
// Usage: bench_schede [--pdf FILE]   (FILE keeps the PDF the engine wrote)
#include "benchpdf.h"

#include "data/query.h"
#include "installer/installer.h"
#include "platform/fonts.h"
#include "platform/pdfprinter.h"
#include "platform/printer.h"
#include "platform/printers.h"
#include "platform/prompts.h"
#include "shared/formato.h"
#include "shared/openyear.h"
#include "tolvproject/reports/schedecheck.h"
#include "tolvproject/reports/schedetabelle.h"
#include "tolvproject/reports/stampe.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cmath>
#include <optional>

namespace {

namespace tab = tolvproject::schede;

QString u8(const char* t) {
    return QString::fromUtf8(t);
}

// The same sheets with plain painter calls: the same faces, sizes, measurements and positions.
struct Plain {
    Plain(QPainter& painter, QString footerText) : p(painter), footer(std::move(footerText)) {}

    QPainter& p;
    QString footer;
    std::optional<QFontMetricsF> fm;
    QFont font{QStringLiteral("Ms San Serif")};

    static int X(int n) { return n; } // 600 dpi: layout units are device pixels
    static int Y(int n) { return n; }
    void face(const QString& f) {
        font.setFamily(f);
        p.setFont(font);
        fm.emplace(p.font(), p.device());
    }
    void size(int points) {
        font.setPointSize(points);
        p.setFont(font);
        fm.emplace(p.font(), p.device());
    }
    int w(const QString& t) const { return qRound(fm->horizontalAdvance(t)); }
    int h() const { return qRound(fm->height()); }
    void text(int x, int y, const QString& t) {
        if (!t.isEmpty())
            p.drawText(QPointF(x, y + fm->ascent()), t);
    }
    void right(int xr, int y, const QString& t) { text(xr - w(t), y, t); }
    void centred(int x0, int width, int y, const QString& t) { text(x0 + (width - w(t)) / 2, y, t); }
    void rect(int x1, int y1, int x2, int y2) { p.drawRect(QRectF(x1, y1, x2 - x1, y2 - y1)); }
    void line(int x1, int y1, int x2, int y2) { p.drawLine(QLineF(x1, y1, x2, y2)); }
    void box(int a, int b, int y, bool tick) {
        rect(a, y, b, y + 100);
        if (tick) {
            line(a, y, b, y + 100);
            line(a, y + 100, b, y);
        }
    }
    QStringList wrap(const QString& s, int width) {
        QStringList lines;
        QString line;
        for (const QString& word : s.split(u' ', Qt::SkipEmptyParts)) {
            const QString c = line.isEmpty() ? word : line + u' ' + word;
            if (w(c) <= width || line.isEmpty()) {
                line = c;
                continue;
            }
            lines.append(line);
            line = word;
        }
        if (!line.isEmpty())
            lines.append(line);
        return lines;
    }
    template <size_t N> void grid(const tab::Linea (&l)[N]) {
        p.setPen(QPen(Qt::black, 2));
        for (const tab::Linea& g : l)
            line(g.x1, g.y1, g.x2, g.y2);
    }

    void sheet(data::Query& q) {
        rect(500, 246, 6640, 700);
        size(12);
        centred(500, 6140, 400, u8(tab::kTitolo));
        rect(500, 800, 6640, 1140);
        size(10);
        text(600, 910, q.asString(u"Denominazione"));
        right(6640 - 150, 910, q.asString(u"Denominazione_1"));
        rect(500, 1240, 6640, 4560);
        grid(tab::kGrigliaSuperiore);
        size(8);
        for (const tab::Intestazione& i : tab::kIntestazioni) {
            if (!i.righe[1])
                centred(i.x, i.larghezza, tab::kIntestazioneUnicaY, u8(i.righe[0]));
            else
                for (int r = 0; r < 2; ++r)
                    centred(i.x, i.larghezza, tab::kIntestazioneY[r], u8(i.righe[r]));
        }
    }

    void amount(const tab::Blocco& b, const QVariant& v, int y, bool always) {
        const qint64 n = std::llround(v.toDouble());
        if (n > 0 || always)
            text(b.importiX - w(QString::number(n)), y, shared::formatN(double(n), 8, 0));
    }

    void block(data::Query& q, const tab::Blocco& b, int number) {
        const int d = b.scarto;
        face(QStringLiteral("Ms San Serif"));
        size(9);
        if (b.numeroCentrato)
            centred(b.numeroX, 250, tab::kNumeroY + d, QString::number(number));
        else
            text(b.numeroX, tab::kNumeroY + d, QString::number(number));
        size(8);
        int y = b.nomeY;
        for (const QString& l : wrap(q.asString(u"Denominazione_2"), 1250)) {
            text(tab::kNomeX, y, l);
            y += h();
        }
        const int tipo = q.asInt(u"TipoProgetto");
        const int tx = tab::kTipiX + w(QStringLiteral("Completamento"));
        for (int r = 0; r < int(std::size(tab::kTipi)); ++r) {
            right(tx, tab::kTipi[r].y + d, u8(tab::kTipi[r].testo));
            box(tx + 50, tx + 150, tab::kTipi[r].y + d, tipo == r + 1);
        }
        const int livello = q.asInt(u"LivelloProgetto");
        const int lx = tab::kLivelliX + w(QStringLiteral("Studio fattibilità"));
        for (const tab::Livello& l : tab::kLivelli) {
            right(lx, l.y + d, u8(l.testo));
            box(lx + 50, lx + 150, l.y + d, livello == l.codice);
        }
        const int px = tab::kPrioritaX + w(QStringLiteral("Categoria"));
        for (const tab::Priorita& pr : tab::kPriorita) {
            right(px, pr.y + d, u8(pr.testo));
            rect(px + 70, pr.y + d, px + 300, pr.y + d + 100);
            text(px + 150, pr.y + d + 10, QString::number(q.asInt(QString::fromLatin1(pr.campo))));
        }
        const int bx = tab::kFontiX + w(QStringLiteral("Provincia"));
        for (const tab::Fonte& f : tab::kFonti) {
            if (f.dopoCasella)
                text(bx + 200, f.y + d, u8(f.testo));
            else
                right(bx, f.y + d, u8(f.testo));
        }
        right(bx - 100, tab::kMutuoY + d, QStringLiteral("Mutuo"));
        text(bx + 400, b.totaleEtichettaY, QStringLiteral("Totale progetto"));
        face(QStringLiteral("Abadi MT Condensed Light"));
        size(16);
        right(bx, tab::kGraffaY + d, QStringLiteral("{"));
        size(8);
        for (const tab::Fonte& f : tab::kFonti) {
            const int yr = f.y + d;
            box(bx + 50, bx + 150, yr, q.asString(QString::fromLatin1(f.flag)) == QLatin1String("si"));
            rect(5900, yr, 6500, yr + 100);
            if (!f.capitolo)
                continue;
            rect(bx + 200, yr, bx + 830, yr + 100);
            if (const int c = q.asInt(QString::fromLatin1(f.capitolo)); c > 0)
                text(bx + 300, yr + 10, QString::number(c));
        }
        face(QStringLiteral("Ms San Serif"));
        for (const tab::Fonte& f : tab::kFonti)
            amount(b, q.value(QString::fromLatin1(f.importo)), f.y + d + 10, false);
        amount(b, q.value(u"CostoProgetto"), b.totaleY, true);

        const int ys = tab::kStrisciaY + d;
        text(tab::kZonaX, ys, QStringLiteral("Zona:"));
        text(tab::kZonaTestoX + w(QStringLiteral("Zona")), ys, q.asString(u"Zona"));
        const QString anno = QStringLiteral("Progetto da realizzazione nel 1° anno");
        text(tab::kAnnoX, ys, anno);
        const int rx = tab::kAnnoX + w(anno);
        box(rx + 50, rx + 150, ys, q.asString(u"RealizazioneAnnoincorso") == QLatin1String("si"));
        text(rx + 200, ys, QStringLiteral("Funzionario resp.: ") + q.asString(u"Responsabile"));
        right(tab::kConformitaFine, ys, QStringLiteral("Conformità urbanistica"));
        box(tab::kConformitaCasella, tab::kConformitaCasella + 100, ys,
            q.asString(u"ConformitaUrbanistica") == QLatin1String("si"));
    }

    int print(data::Query& q, QPdfWriter& writer) {
        q.first();
        const int n = q.rowCount();
        const int sheets = (n + 1) / 2;
        for (int i = 1; i <= sheets; ++i) {
            sheet(q);
            block(q, tab::kSuperiore, q.recNo() + 1);
            if (q.recNo() + 1 < n) {
                q.next();
                grid(tab::kGrigliaInferiore);
                block(q, tab::kInferiore, q.recNo() + 1);
            }
            size(9);
            text(500, 4600, footer);
            right(6640, 4600, QStringLiteral("pagina %1").arg(i));
            if (i < sheets) {
                q.next();
                writer.newPage();
            }
        }
        return sheets;
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::installFontSubstitutes();
    const QString keep = pdfToKeep(argc, argv);
    const int works = 1000;
    const int runs = 5;

    QTemporaryDir dir;
    QString error;
    const int year = 2026;
    if (!installer::makeSyntheticYear(dir.path(), year, works, &error))
        qFatal("%s", qPrintable(error));
    const QString enginePdf = dir.filePath(QStringLiteral("engine.pdf"));
    SaveTo prompts(enginePdf);
    shared::OpenYear openYear{platform::Paths(dir.path())};
    openYear.setIdEnte(QString::fromLatin1(installer::BodyCode));
    if (!openYear.open(QString::number(year), &error))
        qFatal("cannot open the year: %s", qPrintable(error));

    EngineOnPdf pdf(openYear, prompts);
    tolvproject::Stampe& engine = pdf.engine;

    int engineSheets = 0;
    const auto viaEngineStep = [&] {
        pdf.state.ContaPagine = 0;
        pdf.printer.setTitle(QStringLiteral("Schede dei progetti programma triennale"));
        if (!engine.run([&] {
                engine.beginJob(QPageLayout::Landscape);
                engineSheets = tolvproject::PrnSchedaCheck(engine, {});
                engine.endJob();
            }))
            qFatal("the engine's job failed");
    };
    int plainSheets = 0;
    const auto viaPainterStep = [&] {
        const auto q = tolvproject::apriSchede(openYear, {}, &error);
        if (!q)
            qFatal("%s", qPrintable(error));
        QPdfWriter writer(dir.filePath(QStringLiteral("plain.pdf")));
        setUpLikeThePdfPrinter(writer);
        QPainter painter(&writer);
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::white);
        Plain plain{painter, engine.intestazione().bodyName +
                                 QStringLiteral(" - Programma triennale delle opere pubbliche - anno %1 - %2")
                                     .arg(year)
                                     .arg(year + 2)};
        plain.face(QStringLiteral("Ms San Serif"));
        plainSheets = plain.print(*q, writer);
    };

    const auto [viaEngine, viaPainter] = timeInTurns(runs, viaEngineStep, viaPainterStep);
    if (engineSheets != plainSheets)
        qFatal("the engine printed %d sheets, the plain drawing %d", engineSheets, plainSheets);

    report(QStringLiteral("forms of %1 works (%2 sheets), engine to the PDF printer")
               .arg(works)
               .arg(engineSheets),
           viaEngine);
    report(QStringLiteral("the same sheets, plain QPainter on QPdfWriter"), viaPainter);
    const double ratio = viaEngine.medianMs / viaPainter.medianMs;
    QTextStream out(stdout);
    out << QStringLiteral("engine/plain time ratio %1 (target <= 1.30: %2)\n")
               .arg(ratio, 0, 'f', 3)
               .arg(ratio <= 1.30 ? QStringLiteral("ok") : QStringLiteral("MISSED"));
    out.flush();
    if (!keep.isEmpty()) {
        QFile::remove(keep);
        if (!QFile::copy(enginePdf, keep))
            qFatal("cannot keep the PDF in %s", qPrintable(keep));
    }
    return 0;
}
