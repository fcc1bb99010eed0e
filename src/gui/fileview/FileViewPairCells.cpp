/*
 * Turns the list of feature pairs into table cells in two passes. The first walks the pairs,
 * writes the similarity and partner cells on both sides and colours the size and date cells
 * already there; it also marks each row that got a partner. The second uses those marks to put
 * "--" in the rows left over.
 */
#include "gui/fileview/FileViewPairCells.h"

#include "features/Feature.h"
#include "gui/common/AuxGui.h"

#include <QTableWidget>

namespace FileViewPairCells {

namespace {

// The table owns the new item and deletes the one it replaces, so a pointer to the old cell must
// not be used afterwards.
QTableWidgetItem* newCell(QTableWidget* table, int row, int col, const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    table->setItem(row, col, item);
    return item;
}

// The larger (newer) cell blue, the smaller (older) red; equal values leave both.
void colourCompared(QTableWidgetItem* first, QTableWidgetItem* second, int order)
{
    // The order is read by sign alone: sizes 500 and 300 give 1, so the first cell gets the larger
    // colour.
    if (!first || !second || order == 0)
        return;
    AuxGui::setItemColor(order > 0 ? first : second, colBlack(), colLarger());
    AuxGui::setItemColor(order > 0 ? second : first, colBlack(), colSmaller());
}

} // namespace

QString simText(float sim)
{
    return QString::fromLocal8Bit(Feature::simValText(sim));
}

void write(const Side& a, const Side& b, const QVector<FileViewPairing::Pair>& pairs)
{
    QVector<bool> pairedA(a.featureCount, false);
    QVector<bool> pairedB(b.featureCount, false);
    for (const FileViewPairing::Pair& p : pairs) {
        // A pair naming a row that either table lacks is skipped whole, so its other row stays
        // unmarked and can still end up with "--".
        if (p.a < 0 || p.b < 0 || p.a >= a.table->rowCount() || p.b >= b.table->rowCount())
            continue;
        const QString text = simText(p.sim);
        const QColor simColour = AuxGui::simValColor(p.sim);
        AuxGui::setItemColor(newCell(a.table, p.a, COL_SIMV, text), colBlack(), simColour);
        AuxGui::setItemColor(newCell(b.table, p.b, COL_SIMV, text), colBlack(), simColour);
        QTableWidgetItem* anotherA = newCell(a.table, p.a, COL_ANOTHER, b.names.value(p.b));
        QTableWidgetItem* anotherB = newCell(b.table, p.b, COL_ANOTHER, a.names.value(p.a));
        if (p.a != p.b) {
            AuxGui::setItemColor(anotherA, colBlack(), colPartnerShift());
            AuxGui::setItemColor(anotherB, colBlack(), colPartnerShift());
        }
        // value() gives 0 past the end of the list, so a row without a known size compares as 0
        // bytes.
        const qint64 bytesA = a.bytes.value(p.a);
        const qint64 bytesB = b.bytes.value(p.b);
        colourCompared(a.table->item(p.a, COL_SIZE), b.table->item(p.b, COL_SIZE),
                       bytesA == bytesB ? 0 : (bytesA > bytesB ? 1 : -1));
        QTableWidgetItem* dateA = a.table->item(p.a, COL_DATE);
        QTableWidgetItem* dateB = b.table->item(p.b, COL_DATE);
        // Dates are compared as text, so newer means later in text order; the column's format has
        // to sort that way.
        if (dateA && dateB)
            colourCompared(dateA, dateB, QString::compare(dateA->text(), dateB->text()));
        // The marks cover the feature count, while the check above was against the table's rows,
        // so the index is tested again here.
        if (p.a < pairedA.size())
            pairedA[p.a] = true;
        if (p.b < pairedB.size())
            pairedB[p.b] = true;
    }
    // With 5 rows and 3 features, only rows 0 to 2 can get "--"; rows 3 and 4 are left as they
    // are.
    for (int i = 0; i < a.featureCount && i < a.table->rowCount(); ++i)
        if (!pairedA.at(i))
            newCell(a.table, i, COL_SIMV, QStringLiteral("--"));
    for (int i = 0; i < b.featureCount && i < b.table->rowCount(); ++i)
        if (!pairedB.at(i))
            newCell(b.table, i, COL_SIMV, QStringLiteral("--"));
}

} // namespace FileViewPairCells
