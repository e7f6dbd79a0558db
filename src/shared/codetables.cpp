/*
 * Holds the fixed code tables of a programme and builds the sector tree from a nested list of
 * texts. The text lookups scan a small table in order and return a QString made once for each text
 * and then reused. The tree is built on the first call to sectorTree and kept in a function-local
 * static, so the pointers that sectorTreeLeaf and sectorTreeTop return stay valid for the rest of
 * the run. Every id in the tree comes from a node's position, so adding, removing or moving a text
 * in kTree renumbers every node after it.
 */
#include "shared/codetables.h"

#include <QHash>

namespace shared {

namespace {

// The texts are asked for once per row of every list: keep them made.
QString lookup(const QList<CodeText>& table, int code) {
    // Keyed by the text's address, not its content: the tables are static, so each address stays
    // the same for the whole run and names one text.
    static QHash<const char*, QString> made;
    for (const CodeText& c : table)
        if (c.code == code) {
            auto it = made.find(c.text);
            // A text is converted from UTF-8 only the first time it is asked for; later calls
            // return the stored copy.
            if (it == made.end())
                it = made.insert(c.text, QString::fromUtf8(c.text));
            return *it;
        }
    // An unknown code, 0 included, gives an empty string, never an error.
    return QString();
}

// Leaves of each top node; the first leaf of a sector is its report node.
struct TopText {
    const char* text;
    QList<const char*> leaves;
};

// clang-format off
const QList<TopText> kTree = {
    {"Relazione generale", {}},
    {"Settore Agricoltura", {"Relazione sul settore", "Opere di bonifica", "Opere irrigue",
        "Trasformazioni fondiarie", "Vivai", "Viabilità rurale", "Elettrificazione rurale", "Agriturismo"}},
    {"Settore Acque e fonti di energie", {"Relazione sul stettore", "Ricerche idriche",
        "Approvvigionamento idrico", "Acquedotti", "Reti idriche interne", "Fontane e lavatoi pubblici",
        "Reti distribuzione energia elettrica e gas"}},
    {"Settore Ambiente", {"Relazione sul settore", "Depuratori", "Reti fognarie",
        "Risanamento acque e riuso acque depurate", "Smaltimento dei rifiuti solidi urbani",
        "Smaltimento dei rifiuti tossici", "Inquinamento del suolo e dell'aria", "Parchi e riserve naturali",
        "Ville e giardini"}},
    {"Settore Difesa del suolo", {"Relazione sul settore", "Consolidamenti", "Opere idrauliche"}},
    {"Settore Edilizia", {"Relazione sul settore", "Edilizia scolastica", "Strutture per attività culturali",
        "Edilizia residenziale pubblica", "Recupero urbano", "Edilizia assistenziale", "Opere per enti di culto",
        "Edilizia sanitarie e ospedaliera", "Edilizia cimiteriale", "Edilizia giudiziaria e penitenziaria",
        "Edilizia pubblica", "Strutture turistiche e alberghiere", "Autostazioni", "Parcheggi pubblici"}},
    {"Settore impianti produttivi", {"Relazione sul settore ", "Fiere", "Mercati e strutture commerciali",
        "Macelli", "Acquacultura", "Ripopolamento ittico", "Insediamenti produttivi",
        "Infrastrutture industriali"}},
    {"Settore Impianti sportivi e ricreativi", {"Relazione sul settore", "Palestre diverse da quelle scolastiche",
        "Campi da gioco", "Impianti polisportivi", "Piscine", "Tiro a segno", "Circoli", "Campeggi",
        "Parchi Robinson", "Spazi di verde attrezzato", "Aree verdi di quartiere"}},
    {"Settore opere marittime", {"Relazione sul settore", "Difesa delle coste e dei litorali",
        "Difesa degli abitati dal mare", "Porti e approdi"}},
    {"Settore viabilità", {"Relazione sul settore", "Viabilità interna", "Viabilità esterna",
        "Grande viabilità", "Attraversamenti", "Spazi di sosta e di parcheggio", "Segnaletica", "Illuminazione",
        "Aree per eliporti"}},
};

const QList<CodeText> kWorkTypes = {
    {1, "Manutenzione"}, {2, "Restauro"}, {3, "Recupero"}, {4, "Ristrutturazione"},
    {5, "Ampliamento"}, {6, "Completamento"}, {7, "Opera nuova"}, {8, "Demolizione"},
};

const QList<CodeText> kDesignLevels = {
    {1, "Preliminare"}, {2, "Definitiva"}, {3, "Esecutiva"}, {4, "Studio fattibilità"}, {5, "Stima dei costi"},
};

const QList<CodeText> kSectors = {
    {2, "Agricoltura"}, {3, "Acque e fonti d'energia"}, {4, "Ambiente"}, {5, "Difesa del suolo"},
    {6, "Edilizia"}, {7, "Impianti produttivi"}, {8, "Impianti sportivi e ricreativi"},
    {9, "Opere marittime"}, {10, "Viabilità"},
};

const QList<std::pair<const char*, const char*>> kPrivateCapital = {
    {"01", "Finanza di progetto"},
    {"02", "Concessione di costruzione e gestione"},
    {"03", "Sponsorizzazione"},
    {"04", "Società partecipate o di scopo"},
    {"05", "Locazione finanziaria"},
    {"99", "Altro"},
};
// clang-format on

QList<SectorNode> buildTree() {
    QList<SectorNode> nodes;
    int position = 0;
    // Worked trace: top 0 "Relazione generale" gets position 0, idSettore 1 and id 139, and has no
    // leaves. Top 1 "Settore Agricoltura" gets position 1, idSettore 2 and idSubSettore 0. Its
    // first leaf, "Relazione sul settore", gets position 2 and id 1; "Opere di bonifica" gets
    // position 3 and id 2.
    for (int top = 0; top < kTree.size(); ++top) {
        // Because of top + 1, the sectors' idSettore runs 2..10, the same codes that kSectors
        // uses, and the general report takes 1.
        const int idSettore = top + 1;
        const bool general = top == 0;
        nodes.append({general ? SectorNode::Kind::GeneralReport : SectorNode::Kind::Sector,
                      QString::fromUtf8(kTree[top].text), idSettore, general ? GeneralReportId : position - 1,
                      position});
        ++position;
        for (int leaf = 0; leaf < kTree[top].leaves.size(); ++leaf) {
            // Only the first leaf of each top node is its report; the general report has no
            // leaves, so it has no SectorReport.
            nodes.append({leaf == 0 ? SectorNode::Kind::SectorReport : SectorNode::Kind::Category,
                          QString::fromUtf8(kTree[top].leaves[leaf]), idSettore, position - 1, position});
            ++position;
        }
    }
    return nodes;
}

} // namespace

const QList<CodeText>& workTypes() {
    return kWorkTypes;
}

QString workTypeText(int code) {
    return lookup(kWorkTypes, code);
}

const QList<CodeText>& designLevels() {
    return kDesignLevels;
}

QString designLevelText(int code) {
    return lookup(kDesignLevels, code);
}

QString privateCapitalText(const QString& code) {
    // The list is converted once, on the first call; any code not in kPrivateCapital, an empty one
    // included, gives an empty string.
    static const QList<std::pair<QString, QString>> modes = privateCapitalModes();
    for (const auto& [c, text] : modes)
        if (code == c)
            return text;
    return QString();
}

QList<std::pair<QString, QString>> privateCapitalModes() {
    QList<std::pair<QString, QString>> out;
    for (const auto& [c, text] : kPrivateCapital)
        out.append({QString::fromLatin1(c), QString::fromUtf8(text)});
    return out;
}

QString sectorText(int idSettore) {
    return lookup(kSectors, idSettore);
}

const QList<SectorNode>& sectorTree() {
    // Built once, on the first call; callers may keep references and pointers into it.
    static const QList<SectorNode> tree = buildTree();
    return tree;
}

const SectorNode* sectorTreeLeaf(int idSubSettore) {
    for (const SectorNode& n : sectorTree())
        if ((n.isLeaf() || n.kind == SectorNode::Kind::GeneralReport) && n.idSubSettore == idSubSettore)
            return &n;
    return nullptr;
}

const SectorNode* sectorTreeTop(int idSettore) {
    for (const SectorNode& n : sectorTree())
        if (!n.isLeaf() && n.idSettore == idSettore)
            return &n;
    return nullptr;
}

} // namespace shared
