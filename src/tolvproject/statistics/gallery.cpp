/*
 * Offers three preview charts, one per style, drawn from the sector chart of the statistics window
 * that opened it; a mouse press on a preview applies that style to the window the gallery came
 * from. Mostra records the caller's origineGalleria, which origine() turns back into one of the
 * two app windows, fills the previews with the caller's sector data and runs the dialog through
 * prompts. The chosen style reaches the window through cambiaOpzioni.
 */
#include "tolvproject/statistics/gallery.h"

#include "platform/prompts.h"
#include "shared/finestra.h"
#include "tolvproject/app/tolvprojectapp.h"
#include "tolvproject/statistics/grafico.h"
#include "tolvproject/statistics/statistiche.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvproject {

using statistiche::OpzioniGrafici;

TFrmGallery::TFrmGallery(TolvProjectApp& app, QWidget* parent) : QDialog(parent), m_app(app) {
    setObjectName(QStringLiteral("FrmGallery"));
    setWindowTitle(QStringLiteral("Galleria"));
    auto* colonna = new QVBoxLayout(this);
    auto* griglia = new QGridLayout;
    const QString nomi[NumeroStili] = {QStringLiteral("Torta"), QStringLiteral("Barre"),
                                       QStringLiteral("Barre Gradient")};
    for (int i = 0; i < NumeroStili; ++i) {
        auto* g = new GraficoStatistiche(statistiche::Pagina::Settore, this);
        g->setObjectName(QStringLiteral("Anteprima_") + nomi[i]);
        g->setFixedSize(240, 180);
        OpzioniGrafici o;
        o.etichette = false;
        o.legenda = false;
        o.titoli = false;
        // Index i is taken as a Stile value, so the order of nomi must follow Stile's: pie, bars,
        // gradient bars.
        o.torta = Stile(i) == Stile::Torta;
        o.barreGradiente = Stile(i) == Stile::BarreGradiente;
        g->applica(o);
        // The press is caught on the preview's viewport, which eventFilter matches to find the
        // style.
        g->viewport()->installEventFilter(this);
        m_anteprime[size_t(i)] = g;
        griglia->addWidget(g, 0, i);
        auto* nome = new QLabel(nomi[i], this);
        nome->setAlignment(Qt::AlignCenter);
        griglia->addWidget(nome, 1, i);
    }
    colonna->addLayout(griglia);
    BtnChiudi = new QPushButton(QStringLiteral("    &Chiudi   "), this);
    colonna->addLayout(shared::rigaPulsanti({BtnChiudi}));
    connect(BtnChiudi, &QPushButton::clicked, this, &QDialog::accept);
}

TFrmStatistiche& TFrmGallery::origine() const {
    // 1 selects FrmStatistiche; any other value selects FrmStatisticheai.
    return OrigineGalleria == 1 ? *m_app.FrmStatistiche : *m_app.FrmStatisticheai;
}

int TFrmGallery::Mostra(TFrmStatistiche& chiamante) {
    OrigineGalleria = chiamante.configurazione().origineGalleria;
    const GraficoStatistiche* settori = chiamante.grafico(statistiche::Pagina::Settore);
    for (GraficoStatistiche* g : m_anteprime)
        g->imposta(settori->dati());
    return m_app.prompts().exec(*this);
}

// Choosing the pie leaves barreGradiente and assi as they were; either bar style sets the gradient
// flag to match and turns the axes off.
void TFrmGallery::scegli(Stile stile) {
    origine().cambiaOpzioni([stile](OpzioniGrafici& o) {
        o.torta = stile == Stile::Torta;
        if (o.torta)
            return;
        o.barreGradiente = stile == Stile::BarreGradiente;
        // The bars come back as the window first shows them: without axes.
        o.assi = false;
    });
}

bool TFrmGallery::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress)
        for (int i = 0; i < NumeroStili; ++i)
            if (watched == m_anteprime[size_t(i)]->viewport()) {
                scegli(Stile(i));
                // Returning true consumes the press, so the preview itself never receives it.
                return true;
            }
    return QDialog::eventFilter(watched, event);
}

} // namespace tolvproject
