// Filling and emptying a file view: the rows of both sides with their names, sizes and dates,
// the sequence-number flags, the mode's pairing, the labels, the scroll position and the name
// fields with the differences of the two paths emphasised.

#include "core/AuxFile.h"
#include "core/AuxStr.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "gui/common/AuxGui.h"
#include "gui/fileview/DFVTableWidget.h"
#include "gui/fileview/DlgFileViewCore.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextEdit>

namespace {

// Both names escaped, with the runs that differ between them emphasised.
void emphasizePair(const QString& a, const QString& b, const QString& head, const QString& tail, QString& htmlA,
                   QString& htmlB)
{
    // The inputs are copied into the outputs first because emphasizeDiff takes the two output
    // strings and rewrites them in place.
    htmlA = a;
    htmlB = b;
    AuxStr::emphasizeDiff(htmlA, htmlB, head, tail, true);
}

// The text goes into the markup unchanged, so it must already be escaped; a raw "<" or "&" from a
// file name would be read as HTML.
QString wrapHtml(const QString& text)
{
    // white-space:pre keeps repeated blanks of a name as they are
    return QStringLiteral("<html><body><span style=\"font-family:monospace; white-space:pre;\">") + text +
           QStringLiteral("</span></body></html>");
}

} // namespace

bool DlgFileViewCore::sequenceNumber(const QString& name, int& number)
{
    // The pattern picks the last run of digits in the name: "p12_003.png" gives 003 and so 3, not
    // 12.
    static const QRegularExpression re(QStringLiteral("(\\d+)\\D*$"));
    const QRegularExpressionMatch m = re.match(name);
    if (!m.hasMatch())
        return false;
    bool ok = false;
    // A run above 2147483647 makes toInt fail, so such a name counts as having no sequence number.
    // Callers must use number only when the result is true.
    number = m.captured(1).toInt(&ok, 10);
    return ok;
}

void DlgFileViewCore::takePair(const QList<void*>& nodes, const QString& dpathA, const QStringList& fnamesA,
                               const QString& dpathB, const QStringList& fnamesB)
{
    nodeList = nodes;
    strDpathA = dpathA;
    strDpathB = dpathB;
    fnameListA = fnamesA;
    fnameListB = fnamesB;
    // Entry lists are dropped with the old pair because they are matched to the names by index; an
    // empty list is also what marks a zip side as not yet read.
    zipEntryListA.clear();
    zipEntryListB.clear();
    // what the viewer was last given belongs to the pair before
    viewerPathList.clear();
    // The suffix alone does not decide: a folder named "x.zip" fails isFile and is handled as a
    // folder.
    bZipA = AuxFile::isFile(strDpathA) && AuxFile::isSuffix(strDpathA, QStringLiteral("zip"));
    bZipB = AuxFile::isFile(strDpathB) && AuxFile::isSuffix(strDpathB, QStringLiteral("zip"));
}

bool DlgFileViewCore::rereadZipSide(int s)
{
    // Side holds references, so writing d.entries and d.names below changes the dialog's own lists
    // for that side.
    Side d = side(s);
    QList<ZipEntryInfo> entries;
    AuxZip::getEntryList(d.dpath, entries, true, true);
    d.entries.clear();
    QStringList fresh;
    for (const ZipEntryInfo& e : qAsConst(entries)) {
        // Names and entries grow together, which keeps entry i belonging to name i; fillTables
        // looks up sizes and dates by that index.
        if (AuxFile::isImageFile(e.name)) {
            d.entries.append(e);
            fresh.append(e.name);
        }
    }
    // The comparison includes the order. Even when the names are equal, the entry list has been
    // refreshed by now.
    if (fresh == d.names)
        return false;
    d.names = fresh;
    return true;
}

void DlgFileViewCore::sequenceCheck(int s, int& first)
{
    Side d = side(s);
    QTableWidget* t = d.table;
    const QColor& black = colorTable[10];
    const QColor& white = colorTable[11];
    // Colours the Name cell and lowers first to the smallest flagged row. As first comes in as the
    // row count, that value still means "nothing flagged" afterwards.
    auto flag = [&](int r, const QColor& fg, const QColor& bg, const QString& tip) {
        QTableWidgetItem* cell = t->item(r, COL_NAME);
        if (!cell)
            return;
        AuxGui::setItemColor(cell, fg, bg);
        cell->setToolTip(tip);
        first = qMin(first, r);
    };
    int r = 0;
    int previous = 0;
    const int n = t->rowCount();
    // The first loop looks for the first row with a number, which should be 1; rows before it
    // without a number are flagged and passed over.
    for (; r < n; ++r) {
        int number = 0;
        if (!sequenceNumber(d.names.value(r), number)) {
            flag(r, white, colorTable[5], trd("Not sequence number"));
            continue;
        }
        if (number == 0)
            flag(r, black, colorTable[2], trd("Sequence number start 0"));
        else if (number != 1)
            flag(r, black, colorTable[3], trd("Sequence number start %1").arg(number));
        previous = number;
        // The break skips the loop's own increment, so without this step the second loop would
        // compare the starting row with itself and flag it.
        ++r;
        break;
    }
    // Each number is compared with the last number found, even if that row was flagged: 1, 2, 4, 5
    // flags only the 4. A row without a number leaves previous alone, so in 1, cover, 2 only the
    // cover is flagged.
    for (; r < n; ++r) {
        int number = 0;
        if (!sequenceNumber(d.names.value(r), number)) {
            flag(r, white, colorTable[5], trd("Not sequence number"));
            continue;
        }
        // in 64 bits: after the largest int no number follows on
        if (qint64(number) != qint64(previous) + 1)
            flag(r, black, colorTable[4], trd("Not incr number from before line"));
        previous = number;
    }
}

void DlgFileViewCore::fillTables()
{
    int firstA = fnameListA.size();
    int firstB = fnameListB.size();
    setEnabled(true);
    for (QTextEdit* e : {ui.teditDpathOrgA, ui.teditDnamePA, ui.teditDnameA, ui.teditDname2A, ui.teditDpathOrgB,
                         ui.teditDnamePB, ui.teditDnameB, ui.teditDname2B})
        e->clear();
    // done() closes the dialog but does not leave this method. The fill runs on, and missing files
    // simply give size 0 and an empty date.
    if (!QFileInfo::exists(strDpathA) || !QFileInfo::exists(strDpathB))
        done(QDialog::Accepted);

    // The totals stay 0 while File Info Detail is off, so they compare equal below and the labels
    // show only the file counts.
    qint64 totals[2] = {0, 0};
    for (int s = 0; s < 2; ++s) {
        Side d = side(s);
        QTableWidget* t = d.table;
        t->clearContents();
        t->setRowCount(d.names.size());
        for (int i = 0; i < d.names.size(); ++i) {
            const QString& name = d.names.at(i);
            t->setItem(i, COL_NAME, new QTableWidgetItem(name));
            if (!bFileInfoDetail)
                continue;
            qint64 bytes = 0;
            QDateTime date;
            if (d.zip) {
                // value(i) yields a default entry when the list is shorter than the names, where
                // at(i) would be out of range.
                const ZipEntryInfo e = d.entries.value(i);
                bytes = e.size;
                date = e.dateTime;
            } else {
                const QFileInfo fi(d.dpath + QLatin1Char('/') + name);
                bytes = fi.size();
                date = fi.lastModified();
            }
            totals[s] += bytes;
            // Whole kilobytes, rounded down but at least 1: 500 bytes show 1, 10240 show 10. The
            // totals keep the exact bytes.
            auto* size = new QTableWidgetItem(QString::number(qMax<qint64>(1, bytes / 1024)));
            size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            t->setItem(i, COL_SIZE, size);
            t->setItem(i, COL_DATE,
                       new QTableWidgetItem(date.isValid() ? date.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"))
                                                           : QString()));
        }
    }
    // Needs the Name cells to exist already, and must precede the pairing, which receives the
    // first flagged rows.
    sequenceCheck(0, firstA);
    sequenceCheck(1, firstB);
    if (bFileInfoDetail)
        fillPairCells(firstA, firstB);
    // fitted once every cell has its text
    if (bFileInfoDetail || bViewThumb) {
        tableA->resizeColumnsToContents();
        tableB->resizeColumnsToContents();
    }
    tableA->resizeRowsToContents();
    tableB->resizeRowsToContents();

    const int countA = fnameListA.size();
    const int countB = fnameListB.size();
    if (countA == countB) {
        AuxGui::resetColor(ui.lblFileListA);
        AuxGui::resetColor(ui.lblFileListB);
    } else {
        AuxGui::setColor(ui.lblFileListA, colorTable[10], colorTable[0]);
        AuxGui::setColor(ui.lblFileListB, colorTable[10], colorTable[0]);
    }
    if (totals[0] == totals[1]) {
        ui.lblFileListA->setText(trd("FileListA : %1 file(s)").arg(countA));
        ui.lblFileListB->setText(trd("FileListB : %1 file(s)").arg(countB));
    } else {
        ui.lblFileListA->setText(
            trd("FileListA : %1 file(s), %2 byte").arg(countA).arg(AuxStr::numberWithComma(quint64(totals[0]))));
        ui.lblFileListB->setText(
            trd("FileListB : %1 file(s), %2 byte").arg(countB).arg(AuxStr::numberWithComma(quint64(totals[1]))));
    }

    // one row above the first flagged row stays in sight, at the top of both tables
    int target = (firstA == countA && firstB == countB) ? 0 : qMin(firstA, firstB);
    // EnsureVisible scrolls only as far as needed. Coming from the bottom it moves up and stops
    // with the target as the top row; a row already in sight would otherwise stay where it is.
    tableA->scrollToBottom();
    tableB->scrollToBottom();
    // With 10 rows each and only row 4 of A flagged, the target is 3. If A has 8 clean rows and B
    // is first flagged at row 8 of 10, the target stays 8: A has no such row and remains at its
    // bottom.
    if (target != qMin(countA, countB) && target > 0)
        --target;
    for (QTableWidget* t : {static_cast<QTableWidget*>(tableA), static_cast<QTableWidget*>(tableB)}) {
        if (QTableWidgetItem* cell = t->item(target, COL_NAME))
            t->scrollToItem(cell, QAbstractItemView::EnsureVisible);
    }

    const bool editsA = !(bZipA && zipSideDisablesFileEdits());
    const bool editsB = !(bZipB && zipSideDisablesFileEdits());
    // A file move takes from one side and adds to the other, so both directions need both sides
    // editable.
    ui.moveFileRight->setEnabled(editsA && editsB);
    ui.moveFileLeft->setEnabled(editsA && editsB);
    for (DFVTableWidget* t : {tableA, tableB}) {
        const bool edits = t == tableA ? editsA : editsB;
        t->actRename->setEnabled(edits);
        t->actDelete->setEnabled(edits);
        t->actReNumber->setEnabled(edits);
    }
    fitWidgetSizes();
    makeNameDiffHtml();
}

void DlgFileViewCore::setFieldHtml(QTextEdit* field, const QString& html)
{
    field->setHtml(wrapHtml(html));
    // what the user types from here on is an edit; the shown text itself reads as the raw name
    field->document()->setModified(false);
}

void DlgFileViewCore::makeNameDiffHtml()
{
    const QString head = IniMng::getString(IniKey::COMP_EMP_HEAD);
    const QString tail = IniMng::getString(IniKey::COMP_EMP_TAIL);
    const QStringList partsA = strDpathA.split(QLatin1Char('/'));
    const QStringList partsB = strDpathB.split(QLatin1Char('/'));
    // "/data/x/vol1" gives the name "vol1" and the parent "x". For "/vol1" the parent is empty,
    // and value() also returns an empty string when there is no part at that index.
    rawNameA = partsA.value(partsA.size() - 1);
    rawParentA = partsA.value(partsA.size() - 2);
    rawNameB = partsB.value(partsB.size() - 1);
    rawParentB = partsB.value(partsB.size() - 2);
    QString fullA, fullB, parentA, parentB, curA, curB;
    emphasizePair(strDpathA, strDpathB, head, tail, fullA, fullB);
    emphasizePair(rawParentA, rawParentB, head, tail, parentA, parentB);
    emphasizePair(rawNameA, rawNameB, head, tail, curA, curB);
    // All eight fields are rewritten, so text the user has typed is lost; refuse() and applyName()
    // rely on this to restore the names.
    setFieldHtml(ui.teditDpathOrgA, fullA);
    setFieldHtml(ui.teditDnamePA, parentA);
    setFieldHtml(ui.teditDnameA, curA);
    setFieldHtml(ui.teditDname2A, curA);
    setFieldHtml(ui.teditDpathOrgB, fullB);
    setFieldHtml(ui.teditDnamePB, parentB);
    setFieldHtml(ui.teditDnameB, curB);
    setFieldHtml(ui.teditDname2B, curB);
}

void DlgFileViewCore::clear()
{
    // The rename, swap and folder-move operations return early on an empty path.
    strDpathA.clear();
    strDpathB.clear();
    bZipA = bZipB = false;
    zipEntryListA.clear();
    zipEntryListB.clear();
    iCurIndexA = iCurIndexB = 0;
    viewerPathList.clear();
    rawNameA.clear();
    rawNameB.clear();
    rawParentA.clear();
    rawParentB.clear();
    for (QTextEdit* e : {ui.teditDpathOrgA, ui.teditDnamePA, ui.teditDnameA, ui.teditDname2A, ui.teditDpathOrgB,
                         ui.teditDnamePB, ui.teditDnameB, ui.teditDname2B})
        e->clear();
    // The row count stays, but without a Name cell currentFileName returns an empty name, at which
    // viewing, renaming and deleting a file stop.
    tableA->clearContents();
    tableB->clearContents();
    ui.lblFileListA->setText(trd("FileListA :"));
    ui.lblFileListB->setText(trd("FileListB :"));
    // no button may act on the pair before
    setEnabled(false);
    // Paints the emptied state at once instead of on return to the event loop. processEvents can
    // run other slots, so the paths are cleared and the dialog disabled before it.
    repaint();
    QCoreApplication::processEvents();
    // The tick must go first, since the slot called next reads it to choose between showing and
    // hiding the viewer.
    actDlgImageViewer->setChecked(false);
    slotPopupDlgImageViewer();
}
