/*
 * Fits the shared group result frame to folders and archives matched by the MD5 digests of their
 * images. A table of match classes links each key prefix to its filter value, colour and tip, and
 * serves both the filter and the similarity cell. The file view relies on a positional rule:
 * digest i belongs to name i of fileViewNames, which holds only when both lists have the same
 * length, so the code that pairs images checks the lengths first. Two remembered similarity texts
 * let the file view stop where the kind of match changes.
 */
#include "gui/frames/FrmBinGroupResultBase.h"

#include "core/AuxFile.h"
#include "core/IniKey.h"
#include "core/IniMng.h"
#include "data/AuxData.h"
#include "engine/ThreadBinGroup.h"
#include "engine/ThreadBinGroupReNode.h"
#include "engine/ThreadBinReEdge.h"
#include "features/ImgFeatureAvgHash.h"
#include "features/ImgFeatureOpenCV.h"
#include "gui/fileview/DlgFileViewBin2.h"

#include <QBrush>
#include <QFileInfo>
#include <QHash>
#include <QMutexLocker>
#include <QSet>
#include <QTableWidget>

#include <algorithm>
#include <functional>

namespace {

// The match classes in the order they are tested: the first prefix that a key starts with
// decides.
struct MatchClass
{
    const char* prefix;
    int simType;
    QRgb colour;
    const char* tip;
};
// No prefix here begins another one, so a key fits one row at most. "1:1" needs its third part to
// be classified: "1:1:0" finds the second row, a bare "1:1" finds none. The position of a row also
// selects its brush in fillSimCell, so a new row needs a brush there too.
const MatchClass matchClasses[] = {
    {"1:1:1", DataBinGroup::CLASS_111, 0x32cd32,
     QT_TRANSLATE_NOOP("FrmBinGroupResultBase", "same md5, same fname, same dname")},
    {"1:1:0", DataBinGroup::CLASS_110, 0xc0ffc0,
     QT_TRANSLATE_NOOP("FrmBinGroupResultBase", "same md5, same fname, diff dname")},
    {"1:0", DataBinGroup::CLASS_10, 0xffffc0, QT_TRANSLATE_NOOP("FrmBinGroupResultBase", "same md5, diff fname")},
    {"0:1", DataBinGroup::CLASS_01, 0xffd0a0, QT_TRANSLATE_NOOP("FrmBinGroupResultBase", "other include another")},
    {"0:0", DataBinGroup::CLASS_00, 0xffc0c0, QT_TRANSLATE_NOOP("FrmBinGroupResultBase", "same part file")},
};

// The result points into matchClasses itself, which lets a caller subtract the array start to get
// the index; null means that the key has no known class.
const MatchClass* classOf(const QByteArray& key)
{
    for (const MatchClass& c : matchClasses) {
        if (key.startsWith(c.prefix))
            return &c;
    }
    return nullptr;
}

} // namespace

FrmBinGroupResultBase::FrmBinGroupResultBase(int frameId, QWidget* parent) : FrmGroupResultOf(parent)
{
    setUpFrame(frameId, new BGVScrollBar(this));
}

Frm* FrmBinGroupResultBase::create(int frameIndex, ImgFeatureAvgHash* avgHash, ImgFeatureOpenCV* openCV)
{
    // Ownership of both extractors arrives with the call and the Bin data set takes neither, so
    // they end here. The included headers give delete the complete types it needs.
    delete avgHash;
    delete openCV;
    return new FrmBinGroupResultBase(frameIndex);
}

QString FrmBinGroupResultBase::firstFeatureLine(const Node& copy) const
{
    const auto& group = static_cast<const NodeBinGroup&>(copy);
    if (group.md5.isEmpty())
        return QString();
    return QStringLiteral("\nfeature[0]:%1").arg(QString::fromLatin1(group.md5.first().toHex()));
}

bool FrmBinGroupResultBase::infoHasQueryForm() const
{
    return true;
}

bool FrmBinGroupResultBase::thumbRequestResizesRows() const
{
    return false;
}

bool FrmBinGroupResultBase::simPasses(const QByteArray& key, int) const
{
    const MatchClass* c = classOf(key);
    const int simType = IniMng::getInt(IniKey::VIEW_SIM_TYPE);
    // A key of no known class passes whatever the filter says, so unexpected codes stay visible
    // instead of vanishing.
    return !c || simType == 0 || simType == c->simType;
}

void FrmBinGroupResultBase::fillSimCell(QTableWidgetItem* item, const QByteArray& key) const
{
    const MatchClass* c = classOf(key);
    if (!c)
        return;
    // the five brushes are made once
    static const QBrush brushes[] = {QBrush(QColor(matchClasses[0].colour)), QBrush(QColor(matchClasses[1].colour)),
                                     QBrush(QColor(matchClasses[2].colour)), QBrush(QColor(matchClasses[3].colour)),
                                     QBrush(QColor(matchClasses[4].colour))};
    // The pointer difference is the class index: "1:0" is the third row, so it gives 2 and the
    // third brush.
    item->setBackground(brushes[c - matchClasses]);
    item->setToolTip(tr(c->tip));
}

void FrmBinGroupResultBase::reviewStretch(int side, int& first, int& end)
{
    end = dataSet.edgeCount(side);
    dataSet.edgeRange(IniMng::getInt(IniKey::VIEW_SIM_TYPE), side, first, end);
}

bool FrmBinGroupResultBase::reviewValuePasses(const QByteArray&, int) const
{
    return true;
}

// Brings the rows of the held nodes in line with the data: a row whose pair still has an edge gets
// fresh text, colour and level, and a row without one is removed. When the caller passes a map of
// row numbers, it replaces the item->row() lookup, and an item absent from it is skipped.
void FrmBinGroupResultBase::refreshPairCells_unlock(const QList<Node*>& held, const QHash<QTableWidgetItem*, int>* rows)
{
    QTableWidget* table = ui.table;
    // the rows of the held nodes, from the bottom up so that a removal moves none still to come
    QSet<int> touched;
    // The set matters because a row whose two nodes are both held is met more than once but must
    // be handled once.
    for (Node* node : held) {
        for (QTableWidgetItem* item : itemsOfNode(node)) {
            const int r = rows ? rows->value(item, -1) : item->row();
            if (r >= 0)
                touched.insert(r);
        }
    }
    QList<int> order = touched.values();
    std::sort(order.begin(), order.end(), std::greater<int>());
    // With rows 3 and 7 touched, 7 goes first; removing 3 first would shift the old row 7 to 6 and
    // the loop would hit the wrong row.
    for (int r : qAsConst(order)) {
        Node* a = mItemNode.value(table->item(r, NameNA), nullptr);
        Node* b = mItemNode.value(table->item(r, NameNB), nullptr);
        // The table can still name nodes that the data set has dropped, so both are checked for
        // membership before findEdge gets them.
        Edge* edge = a && b && dataSet.containsNodeLocked(a, 0) && dataSet.containsNodeLocked(b, 0)
                         ? dataSet.findEdge(a, b)
                         : nullptr;
        if (!edge) {
            removeTableRow(r);
            continue;
        }
        if (QTableWidgetItem* sim = table->item(r, NameE)) {
            sim->setText(AuxData::bytesToText(edge->key));
            fillSimCell(sim, edge->key);
        }
        if (QTableWidgetItem* level = table->item(r, LevelE))
            level->setText(QString::number(edge->level));
    }
}

ThreadPipeline* FrmBinGroupResultBase::newAddTargetWorker(const QStringList& targets, bool bUpdate)
{
    return new ThreadBinGroup(&dataSet, targets, bUpdate);
}

ThreadPipeline* FrmBinGroupResultBase::newReEdgeWorker(const ReEdgeList& list, int skip)
{
    return new ThreadBinReEdge(&dataSet, list.keys, skip);
}

ThreadPipeline* FrmBinGroupResultBase::newReNodeWorker(const QList<Node*>& nodes, int skip, bool repair)
{
    return new ThreadBinGroupReNode(&dataSet, nodes, skip, repair);
}

bool FrmBinGroupResultBase::reEdgeHasData()
{
    QMutexLocker lock(&dataSet.mutexMode);
    return !dataSet.mFN.isEmpty();
}

void FrmBinGroupResultBase::reEdgeListOf(const QList<Edge*>& selected, ReEdgeList& out)
{
    for (Edge* edge : selected) {
        QList<Node*> nodes;
        dataSet.edgeNodes(edge, nodes, dataSet.sideOfEdge(edge));
        // A shared digest needs two sides to compare, so an edge that does not give exactly two
        // nodes adds nothing.
        if (nodes.size() != 2)
            continue;
        // the digests the two folders share, in the first folder's order
        NodeBinGroup a, b;
        dataSet.getNode(nodes.at(0), &a);
        dataSet.getNode(nodes.at(1), &b);
        // With digests x, y, x, z in the first folder and z, x in the second, the list gets x and
        // then z: y is not shared, and the second x is already there.
        const QSet<QByteArray> inB(b.md5.cbegin(), b.md5.cend());
        for (const QByteArray& digest : qAsConst(a.md5)) {
            if (inB.contains(digest) && !out.keys.contains(digest))
                out.keys.append(digest);
        }
    }
}

int FrmBinGroupResultBase::reEdgePromptMax()
{
    return dataSet.uniqueKeysFN().size();
}

bool FrmBinGroupResultBase::reEdgeSendsViewPairs() const
{
    return false;
}

bool FrmBinGroupResultBase::pairStillMatches(Node* a, Node* b)
{
    return !dataSet.matchTextLocked(a, b).isEmpty();
}

bool FrmBinGroupResultBase::logsEdgeLimit() const
{
    return false;
}

bool FrmBinGroupResultBase::exportsCsv(const QString&) const
{
    return false;
}

// ---- the file view ----

bool FrmBinGroupResultBase::hasFileView() const
{
    return true;
}

DlgFileViewCore* FrmBinGroupResultBase::newFileViewDialog()
{
    return new DlgFileViewBin2(nullptr);
}

void FrmBinGroupResultBase::fillFileView(DlgFileViewCore* dlg, Node* a, Node* b)
{
    // The cast relies on the dialog being the one newFileViewDialog made.
    auto* view = static_cast<DlgFileViewBin2*>(dlg);
    // one digest per image: a group that carried a sample only was completed before (in a
    // worker), and nothing is read from the disk here
    NodeBinGroup ca, cb;
    dataSet.getNode(a, &ca);
    dataSet.getNode(b, &cb);
    view->setData({a, b}, ca.path, fileViewNames(ca), ca.md5, cb.path, fileViewNames(cb), cb.md5);
}

// Compares the file on disk with the digest stored for it, and does the same for each file of the
// other folder in the open view that carries this digest. It returns false as soon as one of them
// is gone or changed, but still goes through the rest so that every such file is marked and
// reported.
bool FrmBinGroupResultBase::memberStillHolds(Node* node, const QString& fname)
{
    NodeBinGroup c;
    dataSet.getNode(node, &c);
    const QStringList images = fileViewNames(c);
    const int i = images.indexOf(fname);
    // True here means "nothing to check against": an archive member has no path of its own on
    // disk, an unknown name has no index, and with unequal list lengths digest i need not belong
    // to image i.
    if (!c.bDir || i < 0 || c.md5.size() != images.size())
        return true;
    const QByteArray digest = c.md5.at(i);
    // the member itself, then every file the view shows as its copy
    QStringList claimed{c.path + QLatin1Char('/') + fname};
    Node* other = nullptr;
    // The partner is looked up only while the open view shows exactly two nodes and this is one of
    // them; the index picks whichever of the two is not this node.
    if (dlgFileView && dlgFileView->nodeList.size() == 2 && dlgFileView->nodeList.contains(node))
        other = heldNode(dlgFileView->nodeList.at(dlgFileView->nodeList.at(0) == node ? 1 : 0));
    if (other && other != node) {
        NodeBinGroup o;
        dataSet.getNode(other, &o);
        const QStringList otherImages = fileViewNames(o);
        if (o.bDir && o.md5.size() == otherImages.size()) {
            for (int k = 0; k < o.md5.size(); ++k) {
                if (o.md5.at(k) == digest)
                    claimed.append(o.path + QLatin1Char('/') + otherImages.at(k));
            }
        }
    }
    bool holds = true;
    for (int k = 0; k < claimed.size(); ++k) {
        const QString& path = claimed.at(k);
        const bool gone = !QFileInfo(path).isFile();
        // A missing file is not hashed, because the existence test comes first.
        if (!gone && AuxFile::md5(path) == digest)
            continue;
        holds = false;
        const FileChange change = gone ? FileChange::Gone : FileChange::Changed;
        // Entry 0 is the member itself and belongs to node; later entries were added only when
        // other was set, so it is not null for them.
        markChangedRows(k == 0 ? node : other, path, change);
        tellChangedFile(claimed.first(), path, change);
    }
    return holds;
}

std::unique_ptr<Node> FrmBinGroupResultBase::pictureCopy(Node* stored, Node* partner)
{
    auto copy = std::make_unique<NodeBinGroup>();
    dataSet.getNode(stored, copy.get());
    // Unequal counts mean that the digests do not cover the images. The match call is made for its
    // effect on the stored node, its text being ignored, and the node is then copied again because
    // the first copy would miss any digests filled in. Without a partner there is nothing to
    // match, and the copy stays as it is.
    if (partner && copy->md5.size() != fileViewNames(*copy).size() && dataSet.containsNodeLocked(partner, 0)) {
        dataSet.matchTextLocked(stored, partner);
        dataSet.getNode(stored, copy.get());
    }
    return copy;
}

// For each image of a, gives the index of the image in b with the same digest, or -1. Digests p,
// q, p against q, p, p give 1, 0, 1, since the first occurrence in b wins.
QVector<int> FrmBinGroupResultBase::pictureCopies(const Node& a, const Node& b) const
{
    const auto& ga = static_cast<const NodeBinGroup&>(a);
    const auto& gb = static_cast<const NodeBinGroup&>(b);
    const int na = fileViewNames(ga).size();
    QVector<int> out(na, -1);
    // Without one digest per image on both sides the indexes would point at wrong pictures, so
    // every entry stays -1.
    if (ga.md5.size() != na || gb.md5.size() != fileViewNames(gb).size())
        return out;
    QHash<QByteArray, int> theirs;
    for (int j = 0; j < gb.md5.size(); ++j) {
        // An empty digest identifies no content, so it is kept out of the lookup; otherwise two
        // images without digests would count as copies.
        if (!gb.md5.at(j).isEmpty() && !theirs.contains(gb.md5.at(j)))
            theirs.insert(gb.md5.at(j), j);
    }
    for (int i = 0; i < na; ++i) {
        if (!ga.md5.at(i).isEmpty())
            out[i] = theirs.value(ga.md5.at(i), -1);
    }
    return out;
}

void FrmBinGroupResultBase::fileViewOpened(int r)
{
    QTableWidgetItem* sim = ui.table->item(r, NameE);
    // Both texts start equal, so the first step of a walk is compared with the row that was
    // opened.
    strFileViewSim = strFileViewSimPrev = sim ? sim->text() : QString();
}

bool FrmBinGroupResultBase::fileViewWalkStops(int r)
{
    QTableWidgetItem* sim = ui.table->item(r, NameE);
    // The old text must be saved before the new one replaces it. This happens even with the option
    // off, so switching it on later compares neighbouring steps and not a stale row.
    strFileViewSimPrev = strFileViewSim;
    strFileViewSim = sim ? sim->text() : QString();
    if (!IniMng::getBool(IniKey::HIDE_FILE_VIEW_DIFF_SIM_VAL))
        return false;
    // "1:1:1" and "1:1:0" are one kind by their first three characters, but not shown together
    if (strFileViewSim.left(3) != strFileViewSimPrev.left(3))
        return true;
    // Going from "1:1:1" to "1:1:0" stops here, because the first three characters agree but the
    // first five differ. Other kinds, such as "1:0", are compared by three characters only.
    return strFileViewSim.left(3) == QLatin1String("1:1") && strFileViewSim.left(5) != strFileViewSimPrev.left(5);
}
