#pragma once

// The cells that the pairing by feature similarity writes into the two file tables of a
// feature-mode file view: "SimV" and "Another" for every pair, the colours that compare the
// two files of a pair (similarity, a partner in another row, the larger and the newer file),
// and "--" for a file left without partner.

#include "gui/fileview/DlgFileViewCore.h"
#include "gui/fileview/FileViewPairing.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>

class QTableWidget;

namespace FileViewPairCells {

// The columns of the file tables.
constexpr int COL_SIZE = DlgFileViewCore::COL_SIZE;
constexpr int COL_DATE = DlgFileViewCore::COL_DATE;
constexpr int COL_SIMV = DlgFileViewCore::COL_SIMV;
constexpr int COL_ANOTHER = DlgFileViewCore::COL_ANOTHER;

// The colours of the pair cells.
inline QColor colBlack()
{
    return QColor("#000000");
}
inline QColor colPartnerShift()
{
    return QColor("#ffff80");
}
inline QColor colLarger()
{
    return QColor("#a0a0ff");
} // also the newer file
inline QColor colSmaller()
{
    return QColor("#ffa0a0");
} // also the older file

struct Side
{
    QTableWidget* table = nullptr;
    QStringList names;     // row i shows names[i]
    int featureCount = 0;  // rows below this one take part in the pairing
    QVector<qint64> bytes; // byte size of row i (zip entry or file on disk), 0 when unknown
};

// Writes the cells of the pairs (taken in this order) and the "--" of the unpaired rows below
// each side's feature count. The tables must have their rows; existing Size and Date cells are
// coloured, missing ones are left missing. The similarity text is the setting SIM_VAL_FORMAT
// when it is a safe format for one number, else "%4.2f".
void write(const Side& a, const Side& b, const QVector<FileViewPairing::Pair>& pairs);

// The "SimV" text of a similarity.
QString simText(float sim);

} // namespace FileViewPairCells
