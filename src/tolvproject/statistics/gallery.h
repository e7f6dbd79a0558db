#pragma once

#include <QDialog>
#include <array>

class QPushButton;

namespace tolvproject {

class GraficoStatistiche;
class TFrmStatistiche;
class TolvProjectApp;

// "Galleria": previews of the sector chart in each style the statistics can draw; a click on one gives the
// charts of the window that opened the gallery that style.
class TFrmGallery : public QDialog {
    Q_OBJECT
public:
    enum class Stile { Torta, Barre, BarreGradiente };
    static constexpr int NumeroStili = 3;

    explicit TFrmGallery(TolvProjectApp& app, QWidget* parent = nullptr);

    // 1 when the triennial window opened the gallery, 0 for the annual one.
    int OrigineGalleria = 1;

    // Shows the previews of `origine`'s sector data, modally.
    int Mostra(TFrmStatistiche& origine);
    // A click on a preview: the bars in that style (the pies hidden), or the pies.
    void scegli(Stile stile);

    GraficoStatistiche* anteprima(Stile stile) const { return m_anteprime[size_t(stile)]; }
    QPushButton* BtnChiudi = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFrmStatistiche& origine() const;

    TolvProjectApp& m_app;
    std::array<GraficoStatistiche*, NumeroStili> m_anteprime{};
};

} // namespace tolvproject
