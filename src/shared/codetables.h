#pragma once

#include <QList>
#include <QString>

// The fixed code tables of a programme and the sector tree, shared by every program.
namespace shared {

struct CodeText {
    int code;
    const char* text; // UTF-8
};

// Work type (Progetti.TipoProgetto): 1 "Manutenzione" .. 8 "Demolizione".
QString workTypeText(int code);
const QList<CodeText>& workTypes();

// Design level (Progetti.LivelloProgetto) as the main program numbers it: 1 "Preliminare" ..
// 5 "Stima dei costi".
QString designLevelText(int code);
const QList<CodeText>& designLevels();

// Private-capital mode (Progetti.ModCapitalePrivato): "01".."05", "99".
QString privateCapitalText(const QString& code);
QList<std::pair<QString, QString>> privateCapitalModes();

// Sector (Progetti.Id_Settore, 2..10).
QString sectorText(int idSettore);

// The sector tree: 10 top nodes (the general report and nine sectors) and their leaves, in tree order.
// Id_Settore of a top node is its position among the top nodes + 1; Id_SubSettore of a leaf is its
// absolute position in the tree - 1; the general report has the report id 139.
struct SectorNode {
    enum class Kind { GeneralReport, Sector, SectorReport, Category };
    Kind kind;
    QString text;
    int idSettore;
    int idSubSettore; // leaves: their positional id; the general report: 139; sectors: position - 1
    int position;     // absolute position in the tree, the first node being 0

    bool isLeaf() const { return kind == Kind::SectorReport || kind == Kind::Category; }
    bool isReport() const { return kind == Kind::GeneralReport || kind == Kind::SectorReport; }
};

constexpr int GeneralReportId = 139;

const QList<SectorNode>& sectorTree();
// The node whose Id_SubSettore is id (a leaf, or the general report for 139); nullptr otherwise.
const SectorNode* sectorTreeLeaf(int idSubSettore);
// The top node of a sector (Id_Settore 1..10).
const SectorNode* sectorTreeTop(int idSettore);

} // namespace shared
