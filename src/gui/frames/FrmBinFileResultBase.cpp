#include "gui/frames/FrmBinFileResultBase.h"

#include "core/IniKey.h"
#include "core/IniMng.h"
#include "features/ImgFeatureAvgHash.h"
#include "features/ImgFeatureOpenCV.h"
#include "modes/ThreadBinFileLoad.h"

#include <QBrush>
#include <QHeaderView>
#include <QTableWidget>

FrmBinFileResultBase::FrmBinFileResultBase(int frameId, QWidget* parent) : FrmFileResultOf(parent)
{
    setUpFrame(frameId, new BFVScrollBar(this));
}

Frm* FrmBinFileResultBase::create(int frameIndex, ImgFeatureAvgHash* avgHash, ImgFeatureOpenCV* openCV)
{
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
    end = dataSet.edgeCount(side);
    dataSet.edgeRange(IniMng::getInt(IniKey::VIEW_SIM_TYPE), side, first, end);
}

int FrmBinFileResultBase::reviewNodeSide(Edge*, int compType)
{
    return compType;
}

bool FrmBinFileResultBase::reviewValuePasses(const QByteArray&, int) const
{
    return true;
}

ThreadDataFile* FrmBinFileResultBase::newOlderReader(const QString& fpath)
{
    return new ThreadBinFileLoad(&dataSet, fpath);
}

bool FrmBinFileResultBase::exportsCsv(const QString&) const
{
    return false;
}

QString FrmBinFileResultBase::saveDetail(bool bCompData) const
{
    return bCompData ? QStringLiteral("comp") : QStringLiteral("cach");
}
