/*
 * Fits the shared file result frame to files matched by MD5 digest. Match codes drive the display:
 * one override filters rows by code, another colours the similarity cell, and a rebuild walks just
 * the stretch of edges that belongs to the chosen class. Re-edging works on digests instead of
 * edges, so the selected rows are first turned into a list of distinct digests, which the worker
 * then receives.
 */
#include "gui/frames/FrmBinFileResultBase.h"

#include "core/IniKey.h"
#include "core/IniMng.h"
#include "engine/ThreadBinFile.h"
#include "engine/ThreadBinFileReNode.h"
#include "engine/ThreadBinReEdge.h"
#include "features/ImgFeatureAvgHash.h"
#include "features/ImgFeatureOpenCV.h"

#include <QBrush>
#include <QHeaderView>
#include <QMutexLocker>
#include <QTableWidget>

FrmBinFileResultBase::FrmBinFileResultBase(int frameId, QWidget* parent) : FrmFileResultOf(parent)
{
    setUpFrame(frameId, new BFVScrollBar(this));
}

Frm* FrmBinFileResultBase::create(int frameIndex, ImgFeatureAvgHash* avgHash, ImgFeatureOpenCV* openCV)
{
    // The caller hands over both extractors and this mode uses neither, so they are released here;
    // deleting null is harmless. Their full headers are included because deleting a merely
    // forward-declared type would not run its destructor properly.
    delete avgHash;
    delete openCV;
    return new FrmBinFileResultBase(frameIndex);
}

QString FrmBinFileResultBase::featureLine(const Node* copy) const
{
    return QStringLiteral("\nfeature:%1").arg(QString::fromLatin1(static_cast<const NodeBinFile*>(copy)->md5.toHex()));
}

// VIEW_SIM_TYPE 6 keeps the "1:1" edges of the two classes, 7 the "1:0" edges; codes of
// neither class always pass.
bool FrmBinFileResultBase::simPasses(const QByteArray& key, int) const
{
    const int simType = IniMng::getInt(IniKey::VIEW_SIM_TYPE);
    if (simType == 0)
        return true;
    // With the filter on CLASS_11, a "1:1" key passes and a "1:0" key is dropped, while a "0:0"
    // key reaches the last return and stays visible.
    if (key.startsWith("1:1"))
        return simType == DataBinFile::CLASS_11;
    if (key.startsWith("1:0"))
        return simType == DataBinFile::CLASS_10;
    return true;
}

void FrmBinFileResultBase::fillSimCell(QTableWidgetItem* item, const QByteArray& key) const
{
    struct Code
    {
        const char* head;
        QRgb colour;
        const char* tip;
    };
    // The tips are only marked for translation here and are looked up by tr() when a cell is
    // filled, so the context string must stay equal to the class name.
    static const Code codes[] = {
        {"1:1", 0xc0ffc0, QT_TRANSLATE_NOOP("FrmBinFileResultBase", "same feature, same fname")},
        {"1:0", 0xffffc0, QT_TRANSLATE_NOOP("FrmBinFileResultBase", "same feature, diff fname")},
        {"0:0", 0xffc0c0, QT_TRANSLATE_NOOP("FrmBinFileResultBase", "diff feature")},
    };
    for (const Code& code : codes) {
        if (key.startsWith(code.head)) {
            item->setBackground(QBrush(QColor(code.colour)));
            item->setToolTip(tr(code.tip));
            return;
        }
    }
}

int FrmBinFileResultBase::thumbColumnWidth() const
{
    return ui.table->horizontalHeader()->defaultSectionSize();
}

void FrmBinFileResultBase::reviewStretch(int side, int& first, int& end)
{
    // Both bounds go to edgeRange by reference, with end preset to the full edge count of the
    // side.
    end = dataSet.edgeCount(side);
    dataSet.edgeRange(IniMng::getInt(IniKey::VIEW_SIM_TYPE), side, first, end);
}

int FrmBinFileResultBase::reviewNodeSide(Edge*, int compType)
{
    return compType;
}

bool FrmBinFileResultBase::reviewValuePasses(const QByteArray&, int) const
{
    // The class was already chosen by the stretch, so a second test per value is not needed.
    return true;
}

ThreadPipeline* FrmBinFileResultBase::newAddTargetWorker(const QStringList& targets, bool bUpdate)
{
    return new ThreadBinFile(&dataSet, targets, bUpdate);
}

ThreadPipeline* FrmBinFileResultBase::newReEdgeWorker(const ReEdgeList& list, int skip)
{
    return new ThreadBinReEdge(&dataSet, list.keys, skip);
}

ThreadPipeline* FrmBinFileResultBase::newReNodeWorker(const QList<Node*>& nodes, int skip, bool repair)
{
    return new ThreadBinFileReNode(&dataSet, nodes, skip, repair);
}

bool FrmBinFileResultBase::reEdgeHasData()
{
    QMutexLocker lock(&dataSet.mutexMode);
    return !dataSet.mFN.isEmpty();
}

// The digest of the first node of each selected edge, each once; an edge whose nodes the data
// set no longer gives is passed over.
void FrmBinFileResultBase::reEdgeListOf(const QList<Edge*>& selected, ReEdgeList& out)
{
    for (Edge* edge : selected) {
        QList<Node*> nodes;
        dataSet.edgeNodes(edge, nodes, dataSet.sideOfEdge(edge));
        // This check must come before first(), which needs a non-empty list.
        if (nodes.isEmpty())
            continue;
        NodeBinFile copy;
        dataSet.getNode(nodes.first(), &copy);
        // Two selected edges with the same digest add it once, so the worker does not walk that
        // digest twice.
        if (!out.keys.contains(copy.md5))
            out.keys.append(copy.md5);
    }
}

int FrmBinFileResultBase::reEdgePromptMax()
{
    return dataSet.uniqueKeysFN().size();
}

bool FrmBinFileResultBase::reEdgeSendsViewPairs() const
{
    return false;
}

bool FrmBinFileResultBase::exportsCsv(const QString&) const
{
    return false;
}

bool FrmBinFileResultBase::pairStillMatches(Node* a, Node* b)
{
    // An empty match text means that the two files no longer share a match code.
    return !dataSet.matchTextLocked(a, b).isEmpty();
}

bool FrmBinFileResultBase::logsEdgeLimit() const
{
    return false;
}

bool FrmBinFileResultBase::rowIsCopy(Node* node, Node* partner, const QString&)
{
    NodeBinFile a, b;
    dataSet.getNode(node, &a);
    dataSet.getNode(partner, &b);
    // a file that could not be read has no digest, and is no copy of anything
    return !a.md5.isEmpty() && a.md5 == b.md5;
}

QString FrmBinFileResultBase::saveDetail(bool bCompData) const
{
    return bCompData ? QStringLiteral("comp") : QStringLiteral("cach");
}
