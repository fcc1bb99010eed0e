/*
 * Sets up settings for load tests and turns the state a load can affect into strings that compare
 * entry by entry. The view limits are read from the shared IniMng settings; only the extractor's
 * parameters come from the data set passed in.
 */
#include "support/LoadState.h"

#include "core/IniKey.h"
#include "core/IniMng.h"
#include "modes/DataAvgHashFile.h"
#include "modes/DataAvgHashGroup.h"
#include "modes/DataOpenCVFile.h"
#include "modes/DataOpenCVGroup.h"

namespace {

// Six significant digits, the default of QString::number. An empty list gives an empty string, so
// it still fills its place in headerState.
QString doubles(const QList<double>& list)
{
    QStringList out;
    for (double d : list)
        out << QString::number(d);
    return out.join(QLatin1Char(','));
}

// False means data is not a D, and out is left untouched so that the next type can be tried. A D
// without an extractor still counts as a match.
template <class D> bool extractorOf(Data& data, QString& out)
{
    auto* d = dynamic_cast<D*>(&data);
    if (!d)
        return false;
    out = d->getImgFeature() ? d->getImgFeature()->paraList().join(QLatin1Char(';')) : QStringLiteral("no extractor");
    return true;
}

} // namespace

void TestSupport::initLoadSettings(const QString& dir)
{
    // Released before the writes, so that both paths go to the instance fetched afterwards.
    IniMng::release();
    IniMng::instance()->setString(IniKey::CACHE_MEM_PATH, dir + "/cache");
    IniMng::instance()->setString(IniKey::DUST_PATH, dir + "/dust");
}

void TestSupport::setOwnViewLimits()
{
    IniMng::instance()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_HIGH, 0.95);
    IniMng::instance()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_LOW, 0.85);
    IniMng::instance()->setDouble(IniKey::VIEW_SIM_VAL_LIMIT_EDGE, 0.25);
}

QStringList TestSupport::headerState(Data& data)
{
    QStringList out;
    for (IniKey k : {IniKey::VIEW_SIM_VAL_LIMIT_HIGH, IniKey::VIEW_SIM_VAL_LIMIT_LOW, IniKey::VIEW_SIM_VAL_LIMIT_EDGE})
        out << QString::number(IniMng::getDouble(k));
    for (IniKey k : {IniKey::VIEW_SIM_VAL_LIMIT_HIGH_LIST, IniKey::VIEW_SIM_VAL_LIMIT_LOW_LIST,
                     IniKey::VIEW_SIM_VAL_LIMIT_EDGE_LIST})
        out << doubles(IniMng::getDoubleList(k));
    QString extractor;
    if (!extractorOf<DataAvgHashFile>(data, extractor) && !extractorOf<DataOpenCVFile>(data, extractor) &&
        !extractorOf<DataAvgHashGroup>(data, extractor) && !extractorOf<DataOpenCVGroup>(data, extractor))
        extractor = QStringLiteral("a mode without an extractor");
    out << extractor;
    return out;
}
