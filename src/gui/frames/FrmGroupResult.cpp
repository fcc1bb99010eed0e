#include "gui/frames/FrmGroupResult.h"

#include "core/AuxFile.h"
#include "core/AuxStr.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/AuxData.h"
#include "data/Data.h"
#include "gui/common/AuxGui.h"

#include <QAction>
#include <QBrush>
#include <QFileInfo>
#include <QHeaderView>
#include <QLinearGradient>
#include <QMenu>
#include <QTableWidget>

FrmGroupResult::FrmGroupResult(QWidget* parent) : FrmResult(parent) {}

// The node commands and the zip command; the file-view dialog comes with its own operations
// and stays disabled until they connect it, so that no entry does nothing when chosen.
void FrmGroupResult::buildLayoutMenuEntries()
{
    connect(actNodeRename, &QAction::triggered, this, &FrmGroupResult::slotPopupNodeRename);
    connect(actNodeDelete, &QAction::triggered, this, &FrmGroupResult::slotPopupNodeDelete);
    actZip = addMenuAction(QT_TR_NOOP("Zip ..."), QT_TR_NOOP("Zip/UnZip"), false);
    connect(actZip, &QAction::triggered, this, &FrmGroupResult::slotPopupFileZip);
    popupMenu->addSeparator();
}

void FrmGroupResult::buildViewerEntry()
{
    actDlgFileView = addMenuAction(QT_TR_NOOP("DlgFileView"), nullptr, false);
    actDlgFileView->setEnabled(false);
}

bool FrmGroupResult::slotSave(QString fpath)
{
    return slotSaveAsComp(fpath);
}

bool FrmGroupResult::zipCopyOrder() const
{
    return true;
}

bool FrmGroupResult::infoHasQueryForm() const
{
    return false;
}

QString FrmGroupResult::strViewInfo()
{
    if (infoHasQueryForm())
        return FrmResult::strViewInfo();
    Data* ds = data();
    auto n = [](int count) { return AuxStr::numberWithComma(quint64(qMax(0, count))); };
    return trc("N:%1 / E:%2 / V:%3").arg(n(ds->nodeCount(1)), n(ds->edgeCount(1)), n(ui.table->rowCount()));
}

// ---- thumbnails ----

QString FrmGroupResult::thumbRequestPath(Node* stored)
{
    const std::unique_ptr<Node> copy = copyNode(stored);
    if (!isFolderNode(*copy))
        return copy->path; // the loader takes the archive's first image entry
    // the first file of the folder that is still there: one removed from the disk since the
    // search leaves its folder a thumbnail
    const QStringList names = copy->fileNames();
    for (const QString& name : names) {
        const QString fpath = copy->path + QLatin1Char('/') + name;
        if (QFileInfo::exists(fpath))
            return fpath;
    }
    return names.isEmpty() ? QString() : copy->path + QLatin1Char('/') + names.first();
}

QList<QTableWidgetItem*> FrmGroupResult::thumbNodeCells(const QString& fpath, int side)
{
    // only the self side's folders take images; a query folder gets one only through a self
    // folder on its path
    if (side != Data::SIDE_SELF)
        return {};
    Data* ds = data();
    QStringList parts = AuxFile::parentPath(fpath).split(QLatin1Char('/'), Qt::KeepEmptyParts);
    while (!parts.isEmpty()) {
        if (Node* node = ds->findNode(parts.join(QLatin1Char('/')), Data::SIDE_SELF))
            return sortedItemsOfNode(node);
        parts.removeLast();
    }
    return {};
}

bool FrmGroupResult::thumbRequestResizesRows() const
{
    return true;
}

// ---- the node box ----

QString FrmGroupResult::featureLine(const Node* copy) const
{
    const QStringList names = copy->fileNames();
    QString line = QStringLiteral("\nfile.size:%1").arg(names.size());
    if (!names.isEmpty())
        line += QStringLiteral("\nfname[0]:%1").arg(names.first()) + firstFeatureLine(*copy);
    return line;
}

// ---- similarity ----

QList<float> FrmGroupResult::keyValues(const QByteArray& key)
{
    QList<float> values;
    for (const QByteArray& part : key.split('/'))
        values.append(part.toFloat());
    return values;
}

bool FrmGroupResult::simPasses(const QByteArray& key, int compType) const
{
    if (compType == 2)
        return true;
    const int slash = key.indexOf('/');
    const float first = (slash < 0 ? key : key.left(slash)).toFloat();
    const float low = float(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_LOW));
    const float high = float(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_HIGH));
    return low <= first && first <= high;
}

bool FrmGroupResult::pairStillMatches(Node* a, Node* b)
{
    float r = 0.0f;
    data()->simTextLocked(a, b, &r);
    return r != 0.0f;
}

void FrmGroupResult::fillSimCell(QTableWidgetItem* item, const QByteArray& key) const
{
    const QList<float> v = keyValues(key);
    if (v.size() != 2 && v.size() != 3)
        return;
    const float e = float(IniMng::getDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE));
    const float t = 1.0f - e;
    // the place of a value on the scale from the edge limit (red) to 1 (blue); a limit of 1
    // leaves no scale: only a full match is blue
    const auto s = [e, t](float x) { return t > 0.0f ? (x - e) / t : (x >= 1.0f ? 1.0f : 0.0f); };
    // over the column's width (0 while it is hidden); the item view draws a cell's background
    // with the brush origin at the cell, so the gradient spans the cell wherever the column is
    const qreal w = ui.table->horizontalHeader()->sectionSize(NameE);
    QLinearGradient g;
    if (v.size() == 3) {
        const float p1 = v.at(0), p3 = s(v.at(1)), p5 = s(v.at(2));
        const float p2 = (p1 + p3) / 2, p4 = s((v.at(1) + v.at(2)) / 2);
        g.setStart(0, 0);
        g.setFinalStop(w, 0);
        g.setColorAt(0.25, AuxGui::simValColor(p1));
        g.setColorAt(0.33, AuxGui::simValColor(p2));
        g.setColorAt(0.4, AuxGui::simValColor(p3));
        g.setColorAt(0.6, AuxGui::simValColor(p3));
        g.setColorAt(0.67, AuxGui::simValColor(p4));
        g.setColorAt(0.75, AuxGui::simValColor(p5));
    } else {
        g.setStart(0.2 * w, 0);
        g.setFinalStop(0.8 * w, 0);
        g.setColorAt(0.25, AuxGui::simValColor(s(v.at(0))));
        g.setColorAt(0.5, AuxGui::simValColor(s((v.at(0) + v.at(1)) / 2)));
        g.setColorAt(0.75, AuxGui::simValColor(s(v.at(1))));
    }
    item->setBackground(QBrush(g));
}

QString FrmGroupResult::stoppedText(int done, int total)
{
    return trc("stopped after %1 of %2 groups").arg(done).arg(total);
}
