#pragma once

// Where the project forms put their lines, boxes and texts, in layout units (1/600 inch). Positions of
// the rows are those of the upper work of a sheet; the lower work draws the same rows kScartoInferiore
// lower, except where its Blocco says otherwise.
namespace tolvproject::schede {

struct Linea {
    int x1, y1, x2, y2;
};

// A label with the top of its row.
struct Riga {
    const char* testo; // UTF-8
    int y;
};

// --- the sheet -----------------------------------------------------------------------------------------

inline constexpr const char* kTitolo = "PROSPETTO DELLE OPERE PROGRAMMATE";

struct Intestazione {
    const char* righe[2]; // a second line or nullptr
    int x, larghezza;     // centred over larghezza from x
};
inline constexpr int kIntestazioneY[2] = {1320, 1410};
inline constexpr int kIntestazioneUnicaY = 1360;
inline constexpr Intestazione kIntestazioni[] = {
    {{"N.", nullptr}, 500, 250},
    {{"DENOMINAZIONE DELL'OPERA", nullptr}, 750, 1200},
    {{"TIPO DI OPERA", nullptr}, 2050, 860},
    {{"LIVELLO DI", "PROGETTAZIONE"}, 2910, 710},
    {{"ORDINE", "PRIORITA'"}, 3620, 740},
    {{"FONTI DI FINANZIAMENTO", "e rispettivo capitolo di bilancio"}, 4360, 1390},
    {{"SPESA PREVISTA", "in migliaia di euro"}, 5750, 910},
};

// The grid of the upper work, with the header row of the columns.
inline constexpr Linea kGrigliaSuperiore[] = {
    {500, 1580, 6640, 1580},  {750, 2780, 6640, 2780},  {5750, 2900, 6640, 2900}, {500, 3070, 6640, 3070},
    {750, 1240, 750, 3070},   {2050, 1240, 2050, 2780}, {2910, 1240, 2910, 2780}, {3620, 1240, 3620, 2780},
    {4360, 1240, 4360, 2780}, {5750, 1240, 5750, 2780},
};
// The grid of the lower work: only when a second work is on the sheet. It has no header row.
inline constexpr Linea kGrigliaInferiore[] = {
    {750, 4270, 6640, 4270},  {5750, 4390, 6640, 4390}, {750, 3070, 750, 4560},   {2050, 3070, 2050, 4270},
    {2910, 3070, 2910, 4270}, {3620, 3070, 3620, 4270}, {4360, 3070, 4360, 4270}, {5750, 3070, 5750, 4270},
};

// --- a work's block ------------------------------------------------------------------------------------

inline constexpr int kScartoInferiore = 1490;

// What differs between the two blocks beyond the offset.
struct Blocco {
    int scarto;          // added to every row of the tables below
    bool numeroCentrato; // the record number centred in the "N." column, else at numeroX
    int numeroX;
    int nomeY;            // the first line of the name
    int nomeFondo;        // the name stays above this line: the top of the strip
    int totaleEtichettaY; // "Totale progetto"
    int totaleY;          // the total's amount
    int importiX;         // the amounts' reference edge
};
inline constexpr Blocco kSuperiore{0, true, 500, 1680, 2780, 2810, 2810, 6350};
inline constexpr Blocco kInferiore{kScartoInferiore, false, 620, 3150, 4270, 4290, 4300, 6300};

inline constexpr int kNumeroY = 2140;
inline constexpr int kNomeX = 800;

// Types of work: the row whose number is TipoProgetto is ticked. Labels end at X(2100) + w("Completamento").
inline constexpr int kTipiX = 2100;
inline constexpr Riga kTipi[] = {
    {"Manutenzione", 1660}, {"Restauro", 1780},      {"Recupero", 1900},    {"Ristrutturazione", 2020},
    {"Ampliamento", 2140},  {"Completamento", 2260}, {"Opera nuova", 2380}, {"Demolizione", 2500},
};

// Design levels, the code of LivelloProgetto that ticks each. Labels end at X(2960) + w("Studio
// fattibilità").
struct Livello {
    const char* testo;
    int y;
    int codice;
};
inline constexpr int kLivelliX = 2960;
inline constexpr Livello kLivelli[] = {
    {"Studio fattibilità", 1767, 4}, {"Preliminare", 1954, 1},     {"Definitiva", 2141, 2},
    {"Esecutiva", 2328, 3},          {"Stima dei costi", 2515, 5},
};

// Priorities. Labels end at X(3670) + w("Categoria").
struct Priorita {
    const char* testo;
    int y;
    const char* campo;
};
inline constexpr int kPrioritaX = 3670;
inline constexpr Priorita kPriorita[] = {
    {"Generale", 1767, "PrioGen"},
    {"Settore", 1954, "PrioSet"},
    {"Categoria", 2141, "PrioCat"},
};

// Funding sources. bx := X(4460) + w("Provincia"); a label ends at bx, or starts at bx + X(200).
struct Fonte {
    const char* testo;
    bool dopoCasella;
    int y;
    const char* flag;
    const char* capitolo; // nullptr: no chapter box
    const char* importo;
};
inline constexpr int kFontiX = 4460;
inline constexpr Fonte kFonti[] = {
    {"Propria", false, 1660, "FinProprio", "CodFinProprio", "SpesaProprio"},
    {"Provincia", false, 1780, "FinProvincia", "CodFinProvincia", "SpesaProvincia"},
    {"Regione", false, 1900, "FinRegione", "CodFinRegione", "SpesaRegione"},
    {"Stato", false, 2020, "FinStato", "CodFinStato", "SpesaStato"},
    {"U.E.", false, 2140, "FinCEE", nullptr, "SpesaCEE"},
    {"Con contr. statale", true, 2260, "FinMutuoContributo", nullptr, "SpesaMutuoContributo"},
    {"Senza contributo", true, 2380, "FinMutuoSenzaContributo", nullptr, "SpesaMutuoSenzaContributo"},
    {"Finanziamento privato", true, 2500, "FinProjectFinancing", nullptr, "SpesaProjectFinancing"},
    {"Alienazione immobili", true, 2620, "FinAlieni", nullptr, "SpesaAlieni"},
};
// The two loan rows grouped by "Mutuo" and a brace.
inline constexpr int kMutuoY = 2315;
inline constexpr int kGraffaY = 2260;

// The strip under the block.
inline constexpr int kStrisciaY = 2950;
inline constexpr int kZonaX = 800;
inline constexpr int kZonaTestoX = 850; // plus w("Zona")
inline constexpr int kAnnoX = 2250;
inline constexpr int kConformitaFine = 6350;
inline constexpr int kConformitaCasella = 6400;
// The band a zone or an official too long for the strip's line is wrapped in: under the row of the
// total, above the block's bottom rule; and the room kept before the next label.
inline constexpr int kStrisciaAlto = 2895;
inline constexpr int kStrisciaFondo = 3065;
inline constexpr int kStaccoStriscia = 40;

} // namespace tolvproject::schede
