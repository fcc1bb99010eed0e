#include "core/IniMng.h"

#include "core/Platform.h"

#include <QAtomicPointer>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QRegularExpression>
#include <QSettings>
#include <QTextStream>

#include <cmath>

namespace {

const char* const kKeyNames[] = {
    "_INI",
#define RUVO_INI_KEY_NAME(name, type, def) #name,
    RUVO_INI_KEYS(RUVO_INI_KEY_NAME)
#undef RUVO_INI_KEY_NAME
        "_END",
};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == 391, "one key text per id 0 to 390");

const QString kIniFileName = QStringLiteral("ruvo.ini");

QAtomicPointer<IniMng> s_store;
QBasicMutex s_storeMutex;

// The path that a load or save was given, used by later loads and saves without one.
QString& rememberedPathRef()
{
    static QString path;
    return path;
}
QBasicMutex s_pathMutex;

// Chooses the file of a load or save: the given path (remembered), else the remembered one,
// else the fallback.
QString resolveIniPath(const QString& path, const QString& fallback)
{
    QMutexLocker lock(&s_pathMutex);
    if (!path.isEmpty()) {
        rememberedPathRef() = path;
        return path;
    }
    if (!rememberedPathRef().isEmpty())
        return rememberedPathRef();
    return fallback;
}

// Lists of bools, ints and doubles are kept as lists of variants; each element converts on
// its own, and one that does not convert becomes the element type's zero.
template <typename T> QList<T> toTypedList(const QVariant& v, int metaType)
{
    const QVariantList list = v.toList();
    QList<T> out;
    out.reserve(list.size());
    for (const QVariant& e : list) {
        if (e.userType() == metaType) {
            out << e.value<T>();
            continue;
        }
        QVariant c = e;
        out << (c.convert(metaType) ? c.value<T>() : T());
    }
    return out;
}

template <typename T> QVariantList toVariantList(const QList<T>& list)
{
    QVariantList out;
    out.reserve(list.size());
    for (const T& e : list)
        out << QVariant::fromValue(e);
    return out;
}

bool isListType(IniType t)
{
    return t == IniType::StringList || t == IniType::BoolList || t == IniType::IntList || t == IniType::DoubleList;
}

// The variant type of one element of a list-of-variants setting.
int elementMetaType(IniType t)
{
    switch (t) {
    case IniType::BoolList:
        return QMetaType::Bool;
    case IniType::IntList:
        return QMetaType::Int;
    case IniType::DoubleList:
        return QMetaType::Double;
    default:
        return QMetaType::QString;
    }
}

// The variant type a setting's default is stored in.
int settingMetaType(IniType t)
{
    switch (t) {
    case IniType::Bool:
        return QMetaType::Bool;
    case IniType::Int:
        return QMetaType::Int;
    case IniType::Int64:
        return QMetaType::LongLong;
    case IniType::Double:
        return QMetaType::Double;
    case IniType::String:
        return QMetaType::QString;
    case IniType::StringList:
        return QMetaType::QStringList;
    default:
        return QMetaType::QVariantList;
    }
}

struct FontDefaults
{
    QString family;
    int pointSize;
    int weight;
    bool italic;
};

// The application's default font, taken once per process. Without a GUI application there
// is no font database, so a common family stands in.
const FontDefaults& capturedFont()
{
    static const FontDefaults font = [] {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            const QFont f;
            return FontDefaults{f.family(), f.pointSize(), f.weight(), f.italic()};
        }
        return FontDefaults{QStringLiteral("Sans Serif"), 9, int(QFont::Normal), false};
    }();
    return font;
}

// The group-similarity type of a mode entry: by its mode name's ending.
int grpSimTypeOf(const QString& entry)
{
    const QString name = entry.section(QLatin1Char('.'), 0, 0);
    if (name.endsWith(QLatin1String("_PLAIN")))
        return 1;
    if (name.endsWith(QLatin1String("_FULL")))
        return 3;
    return 2;
}

int modeEntryCount(const QStringList& modeList)
{
    int n = 0;
    for (const QString& e : modeList)
        if (e != QLatin1String("--"))
            ++n;
    return n;
}

} // namespace

// ---- lifetime --------------------------------------------------------------------------

IniMng::IniMng() = default;

IniMng* IniMng::instance()
{
    IniMng* store = s_store.loadAcquire();
    if (store)
        return store;
    QMutexLocker lock(&s_storeMutex);
    store = s_store.loadAcquire();
    if (!store) {
        store = new IniMng;
        store->setDefault();
        s_store.storeRelease(store);
    }
    return store;
}

void IniMng::release()
{
    QMutexLocker lock(&s_storeMutex);
    IniMng* store = s_store.fetchAndStoreOrdered(nullptr);
    delete store;
}

// ---- getters ---------------------------------------------------------------------------

QVariant IniMng::valueLocked(int id) const
{
    return values.value(id);
}

QVariant IniMng::value(IniKey key) const
{
    QMutexLocker lock(&mutex);
    return valueLocked(int(key));
}

bool IniMng::boolValue(IniKey key) const
{
    return value(key).toBool();
}
int IniMng::intValue(IniKey key) const
{
    return value(key).toInt();
}
qint64 IniMng::int64Value(IniKey key) const
{
    return value(key).toLongLong();
}
double IniMng::doubleValue(IniKey key) const
{
    return value(key).toDouble();
}
QString IniMng::stringValue(IniKey key) const
{
    return value(key).toString();
}
QStringList IniMng::stringListValue(IniKey key) const
{
    return value(key).toStringList();
}
QList<int> IniMng::intListValue(IniKey key) const
{
    return toTypedList<int>(value(key), QMetaType::Int);
}
QList<double> IniMng::doubleListValue(IniKey key) const
{
    return toTypedList<double>(value(key), QMetaType::Double);
}

bool IniMng::modified() const
{
    QMutexLocker lock(&mutex);
    return isModified;
}

// ---- setters ---------------------------------------------------------------------------

void IniMng::storeLocked(int id, const QVariant& v, bool changed)
{
    if (!iniKeyValid(id))
        return;
    values.insert(id, v);
    if (changed)
        isModified = true;
}

void IniMng::setBool(IniKey key, bool v)
{
    QMutexLocker lock(&mutex);
    storeLocked(int(key), QVariant(v), valueLocked(int(key)).toBool() != v);
}

void IniMng::setInt(IniKey key, int v)
{
    QMutexLocker lock(&mutex);
    storeLocked(int(key), QVariant(v), valueLocked(int(key)).toInt() != v);
}

void IniMng::setInt64(IniKey key, qint64 v)
{
    QMutexLocker lock(&mutex);
    storeLocked(int(key), QVariant(v), valueLocked(int(key)).toLongLong() != v);
}

void IniMng::setDouble(IniKey key, double v)
{
    QMutexLocker lock(&mutex);
    // not-equal on purpose: a NaN always counts as a change
    storeLocked(int(key), QVariant(v), valueLocked(int(key)).toDouble() != v);
}

void IniMng::setString(IniKey key, const QString& v)
{
    QMutexLocker lock(&mutex);
    storeLocked(int(key), QVariant(v), valueLocked(int(key)).toString() != v);
}

void IniMng::setStringList(IniKey key, const QStringList& v)
{
    QMutexLocker lock(&mutex);
    storeLocked(int(key), QVariant(v), valueLocked(int(key)).toStringList() != v);
}

void IniMng::setBoolList(IniKey key, const QList<bool>& v)
{
    QMutexLocker lock(&mutex);
    const bool changed = toTypedList<bool>(valueLocked(int(key)), QMetaType::Bool) != v;
    storeLocked(int(key), QVariant(toVariantList(v)), changed);
}

void IniMng::setIntList(IniKey key, const QList<int>& v)
{
    QMutexLocker lock(&mutex);
    const bool changed = toTypedList<int>(valueLocked(int(key)), QMetaType::Int) != v;
    storeLocked(int(key), QVariant(toVariantList(v)), changed);
}

void IniMng::setDoubleList(IniKey key, const QList<double>& v)
{
    QMutexLocker lock(&mutex);
    const bool changed = toTypedList<double>(valueLocked(int(key)), QMetaType::Double) != v;
    storeLocked(int(key), QVariant(toVariantList(v)), changed);
}

// ---- keys and defaults -----------------------------------------------------------------

QString IniMng::keyName(int id)
{
    if (id < 0 || id > int(IniKey::_END))
        return QString();
    return QString::fromLatin1(kKeyNames[id]);
}

QString IniMng::keyName(IniKey key)
{
    return keyName(int(key));
}

void IniMng::applyTableDefault(IniKey key)
{
    switch (key) {
#define RUVO_INI_KEY_DEFAULT(name, type, def)                                                                          \
    case IniKey::name:                                                                                                 \
        set##type(IniKey::name, def);                                                                                  \
        break;
        RUVO_INI_KEYS(RUVO_INI_KEY_DEFAULT)
#undef RUVO_INI_KEY_DEFAULT
    default:
        break;
    }
}

QPair<qint64, qint64> IniMng::memoryLimits(quint64 totalPhysicalBytes)
{
    const qint64 mib = 1048576;
    qint64 m = qint64(totalPhysicalBytes / quint64(mib));
    if (m > 100)
        m -= 100;
    const qint64 appMax = m * mib;
    if (m > 2)
        m /= 2;
    return qMakePair(appMax, m * mib);
}

void IniMng::setDefault()
{
    for (int id = kIniKeyFirst; id <= kIniKeyLast; ++id) {
        const IniKey key = IniKey(id);
        // the default font is taken once; later runs keep what the store holds
        if (key == IniKey::OPT_DEF_FONT_FAMILY || key == IniKey::OPT_DEF_FONT_POINTSIZE ||
            key == IniKey::OPT_DEF_FONT_WEIGHT || key == IniKey::OPT_DEF_FONT_ITALIC)
            continue;
        applyTableDefault(key);
    }

    const FontDefaults& font = capturedFont();
    const bool haveDefFont = value(IniKey::OPT_DEF_FONT_FAMILY).isValid();
    if (!haveDefFont) {
        setString(IniKey::OPT_DEF_FONT_FAMILY, font.family);
        setInt(IniKey::OPT_DEF_FONT_POINTSIZE, font.pointSize);
        setInt(IniKey::OPT_DEF_FONT_WEIGHT, font.weight);
        setBool(IniKey::OPT_DEF_FONT_ITALIC, font.italic);
    }
    setString(IniKey::OPT_FONT_FAMILY, stringValue(IniKey::OPT_DEF_FONT_FAMILY));
    setInt(IniKey::OPT_FONT_POINTSIZE, intValue(IniKey::OPT_DEF_FONT_POINTSIZE));
    setInt(IniKey::OPT_FONT_WEIGHT, intValue(IniKey::OPT_DEF_FONT_WEIGHT));
    setBool(IniKey::OPT_FONT_ITALIC, boolValue(IniKey::OPT_DEF_FONT_ITALIC));

    setInt(IniKey::VIEW_EDGE_FILTER_LEVEL_VAL, intValue(IniKey::EDGE_LEVEL_DEF));
    setInt(IniKey::VIEW_NODE_FILTER_LEVEL_VAL, intValue(IniKey::NODE_LEVEL_DEF));

    setString(IniKey::EXPLORER_PATH, Platform::defaultExplorer());

    // one element per element of the mode list, separators included; validation after a
    // load trims them to one per mode entry
    const QStringList modes = stringListValue(IniKey::FRM_MODE_LIST);
    QList<int> grpSimTypes;
    for (const QString& e : modes)
        grpSimTypes << grpSimTypeOf(e);
    const int count = modes.size();
    setIntList(IniKey::GRP_SIM_TYPE_LIST, grpSimTypes);
    setDoubleList(IniKey::VIEW_SIM_VAL_VALID_LIST, QVector<double>(count, 0.8).toList());
    setDoubleList(IniKey::VIEW_SIM_VAL_LIMIT_HIGH_LIST, QVector<double>(count, 1.0).toList());
    setDoubleList(IniKey::VIEW_SIM_VAL_LIMIT_LOW_LIST, QVector<double>(count, 0.8).toList());
    setDoubleList(IniKey::VIEW_SIM_VAL_LIMIT_EDGE_LIST, QVector<double>(count, 0.7).toList());

    const QPair<qint64, qint64> mem = memoryLimits(Platform::totalPhysicalMemory());
    setInt64(IniKey::APP_MAX_SIZE, mem.first);
    setInt64(IniKey::CACHE_APP_MAX_SIZE, mem.second);

    QMutexLocker lock(&mutex);
    isModified = false;
}

// ---- dust box --------------------------------------------------------------------------

QString IniMng::dustPath(const QString& fpath) const
{
    QString p = fpath;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    const QString name = p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
    const QString common = stringValue(IniKey::DUST_PATH) + QLatin1Char('/') + name;
    if (boolValue(IniKey::B_UNION_DUST))
        return common;

    // The per-drive dust folder lies at the same place relative to the mount point of the
    // file's own file system, so a move into it stays a rename.
    QString rel = QDir::cleanPath(stringValue(IniKey::DRIVE_DUST_PATH));
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    // An empty relative path would make the mount point itself the dust box, and a path that
    // climbs out of it is not that file system's folder: use the common dust folder then.
    if (rel.isEmpty() || rel == QLatin1String(".") || rel == QLatin1String("..") ||
        rel.startsWith(QLatin1String("../")))
        return common;
    const QString root = Platform::mountRoot(p);
    const QString folder = root.endsWith(QLatin1Char('/')) ? root + rel : root + QLatin1Char('/') + rel;
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return common;
    return folder + QLatin1Char('/') + name;
}

// ---- ini file --------------------------------------------------------------------------

QString IniMng::rememberedPath()
{
    QMutexLocker lock(&s_pathMutex);
    return rememberedPathRef();
}

void IniMng::load(const QString& path)
{
    const QString file = resolveIniPath(path, stringValue(IniKey::BIN_DIR) + QLatin1Char('/') + kIniFileName);
    if (!QFileInfo::exists(file))
        return;
    const QString format = iniFormat(file);
    if (format == QLatin1String("gen"))
        loadGen(file);
    else if (format == QLatin1String("org"))
        loadOrg(file);
    QMutexLocker lock(&mutex);
    isModified = false;
}

void IniMng::save(const QString& path)
{
    if (!modified())
        return;
    const QString programDir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : stringValue(IniKey::BIN_DIR);
    const QString file = resolveIniPath(path, programDir + QLatin1Char('/') + kIniFileName);
    saveGen(file);
}

QString IniMng::iniFormat(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    bool first = true;
    while (!f.atEnd()) {
        QByteArray raw = f.readLine(4096);
        if (first && raw.startsWith("\xEF\xBB\xBF"))
            raw.remove(0, 3);
        first = false;
        const QString line = QString::fromLatin1(raw).toLower().trimmed();
        // Blank and comment lines ahead of the first entry do not decide the format; a
        // hand-edited file that starts with one is still read.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line == QLatin1String("[general]"))
            return QStringLiteral("gen");
        if (line.startsWith(QLatin1String("lang\ts")))
            return QStringLiteral("org");
        return QString();
    }
    return QString();
}

void IniMng::loadGen(const QString& path)
{
    QSettings ini(path, QSettings::IniFormat);
    for (int id = kIniKeyFirst; id <= kIniKeyLast; ++id) {
        const QString key = keyName(id);
        if (!ini.contains(key))
            continue;
        const IniType type = iniKeyType(IniKey(id));
        const QVariant read = ini.value(key);
        if (!read.isValid()) {
            // Qt writes an empty list as its invalid value; read it back as the empty list
            // rather than letting the default return. Other settings keep their value.
            if (type == IniType::StringList) {
                QMutexLocker lock(&mutex);
                storeLocked(id, QVariant(QStringList()), false);
            } else if (isListType(type)) {
                QMutexLocker lock(&mutex);
                storeLocked(id, QVariant(QVariantList()), false);
            }
            continue;
        }
        const QVariant cur = value(IniKey(id));
        const int curType = cur.isValid() ? cur.userType() : settingMetaType(type);
        if (curType == QMetaType::QVariantList) {
            const QVariantList curList = cur.toList();
            const int readType = read.userType();
            const QVariantList readList = (readType == QMetaType::QVariantList || readType == QMetaType::QStringList)
                                              ? read.toList()
                                              : QVariantList{read};
            const int elemType = curList.isEmpty() ? elementMetaType(type) : curList.first().userType();
            QVariantList out;
            if (!curList.isEmpty() && !readList.isEmpty() && readList.first().userType() == elemType) {
                out = readList;
            } else {
                for (const QVariant& e : readList) {
                    QVariant c = e;
                    if (c.convert(elemType))
                        out << c;
                }
            }
            QMutexLocker lock(&mutex);
            storeLocked(id, QVariant(out), false);
            continue;
        }
        QVariant converted = read;
        if (read.userType() == curType || converted.convert(curType)) {
            QMutexLocker lock(&mutex);
            storeLocked(id, read.userType() == curType ? read : converted, false);
        }
    }
    validate();
}

void IniMng::loadOrg(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QHash<QString, int> ids;
    for (int id = kIniKeyFirst; id <= kIniKeyLast; ++id)
        ids.insert(keyName(id), id);

    static const QRegularExpression space(QStringLiteral("\\s"));
    QTextStream in(&f);
    in.setCodec(Platform::localCodec());
    QMap<int, QVariant> read;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const QStringList fields = line.split(space, Qt::KeepEmptyParts);
        if (fields.size() < 2)
            continue;
        const auto it = ids.constFind(fields.at(0));
        if (it == ids.constEnd())
            continue;
        const QString& type = fields.at(1);
        // a line without the value its type needs has nothing to read and is skipped
        const bool hasValue = fields.size() >= 3;
        QVariant v;
        if (type == QLatin1String("I")) {
            if (!hasValue)
                continue;
            v = QVariant(fields.at(2).toInt());
        } else if (type == QLatin1String("D")) {
            if (!hasValue)
                continue;
            v = QVariant(fields.at(2).toDouble());
        } else if (type == QLatin1String("S")) {
            v = QVariant(line.mid(fields.at(0).size() + 1 + type.size()).trimmed());
        } else if (type == QLatin1String("B")) {
            if (!hasValue)
                continue;
            v = QVariant(fields.at(2).toInt() != 0);
        } else if (type == QLatin1String("C")) {
            if (!hasValue)
                continue;
            v = QVariant::fromValue(QColor(fields.at(2)));
        } else if (type == QLatin1String("SL")) {
            v = QVariant(fields.mid(2));
        } else if (type == QLatin1String("CL")) {
            QVariantList colours;
            for (int i = 2; i < fields.size(); ++i)
                colours << QVariant::fromValue(QColor(fields.at(i)));
            v = QVariant(colours);
        } else {
            continue;
        }
        read.insert(it.value(), v);
    }
    f.close();
    {
        QMutexLocker lock(&mutex);
        for (auto it = read.constBegin(); it != read.constEnd(); ++it)
            storeLocked(it.key(), it.value(), false);
    }
    validate();
}

void IniMng::saveGen(const QString& path)
{
    QSettings ini(path, QSettings::IniFormat);
    for (int id = kIniKeyFirst; id <= kIniKeyLast; ++id) {
        const IniKey key = IniKey(id);
        const QString name = keyName(id);
        if (key == IniKey::VERSION || key == IniKey::BIN_DIR || key == IniKey::B_LOG) {
            ini.remove(name);
            continue;
        }
        if (key == IniKey::BUN)
            continue;
        ini.setValue(name, value(key));
    }
    ini.sync();
    // A write that failed leaves the store modified, so the next save tries again.
    if (ini.status() == QSettings::NoError) {
        QMutexLocker lock(&mutex);
        isModified = false;
    }
}

// ---- validation and migration ----------------------------------------------------------

void IniMng::fitListLength(IniKey listKey, IniKey defKey, int n)
{
    if (iniKeyType(listKey) == IniType::IntList) {
        QList<int> list = intListValue(listKey);
        if (list.size() == n)
            return;
        const int def = intValue(defKey);
        while (list.size() < n)
            list << def;
        while (list.size() > n)
            list.removeLast();
        setIntList(listKey, list);
        return;
    }
    QList<double> list = doubleListValue(listKey);
    if (list.size() == n)
        return;
    const double def = doubleValue(defKey);
    while (list.size() < n)
        list << def;
    while (list.size() > n)
        list.removeLast();
    setDoubleList(listKey, list);
}

void IniMng::fitStringListLength(IniKey listKey, const QString& filler, int n)
{
    QStringList list = stringListValue(listKey);
    if (list.isEmpty() || list.size() == n)
        return;
    while (list.size() < n)
        list << filler;
    while (list.size() > n)
        list.removeLast();
    setStringList(listKey, list);
}

void IniMng::validate()
{
    const int n = modeEntryCount(stringListValue(IniKey::FRM_MODE_LIST));

    // 1: the current mode entry (the folder categoriser adds one entry)
    const int iMode = intValue(IniKey::I_MODE);
    const int modeLimit = boolValue(IniKey::FRM_RE_DIRE) ? n + 1 : n;
    if (iMode < 0 || iMode >= modeLimit)
        setInt(IniKey::I_MODE, 0);

    // 2: levels are 8-bit values
    for (IniKey key : {IniKey::NODE_LEVEL_DEF, IniKey::EDGE_LEVEL_DEF}) {
        const int level = intValue(key);
        if (level < 0 || level > 255)
            setInt(key, 0);
    }

    // 3 to 7: one element per mode entry
    fitListLength(IniKey::GRP_SIM_TYPE_LIST, IniKey::GRP_SIM_TYPE_DEF, n);
    fitListLength(IniKey::VIEW_SIM_VAL_VALID_LIST, IniKey::VIEW_SIM_VAL_VALID_DEF, n);
    fitListLength(IniKey::VIEW_SIM_VAL_LIMIT_HIGH_LIST, IniKey::VIEW_SIM_VAL_LIMIT_HIGH_DEF, n);
    fitListLength(IniKey::VIEW_SIM_VAL_LIMIT_LOW_LIST, IniKey::VIEW_SIM_VAL_LIMIT_LOW_DEF, n);
    fitListLength(IniKey::VIEW_SIM_VAL_LIMIT_EDGE_LIST, IniKey::VIEW_SIM_VAL_LIMIT_EDGE_DEF, n);

    // 8 to 10: the user's mode names, explanations and suffixes, when there are any
    fitStringListLength(IniKey::USER_MODE_NAME_LIST, QString(), n);
    fitStringListLength(IniKey::USER_MODE_EXPLAIN_LIST, QString(), n);
    fitStringListLength(IniKey::USER_MODE_SUFFIX_LIST, QStringLiteral(".x.ruvo"), n);

    // 11 to 14: view enumerations
    for (IniKey key : {IniKey::VIEW_EDGE_FILTER_LEVEL_ENUM, IniKey::VIEW_NODE_FILTER_LEVEL_ENUM}) {
        const int v = intValue(key);
        if (v < 0 || v > 7)
            setInt(key, 1);
    }
    const int comp = intValue(IniKey::VIEW_NODE_COMP);
    if (comp < 0 || comp > 5)
        setInt(IniKey::VIEW_NODE_COMP, 1);
    const int nodeName = intValue(IniKey::VIEW_NODE_NAME);
    if (nodeName < 0 || nodeName > 3)
        setInt(IniKey::VIEW_NODE_NAME, 0);
    const int imgView = intValue(IniKey::IMG_VIEW_MODE_ENUM);
    if (imgView < 0 || imgView > 3)
        setInt(IniKey::IMG_VIEW_MODE_ENUM, 1);

    // 15: files of older layouts
    const int iniVer = intValue(IniKey::INI_VER);
    if (iniVer >= 5)
        return;
    if (iniVer == 1)
        migrateStageA();
    if (iniVer != 4)
        migrateStageB();
    setInt(IniKey::INI_VER, 5);
}

void IniMng::migrateStageA()
{
    // each added group entry brings one element to the per-mode lists that existed then
    auto appendEntry = [this](const QStringList& add) {
        QStringList modes = stringListValue(IniKey::FRM_MODE_LIST);
        modes << add;
        setStringList(IniKey::FRM_MODE_LIST, modes);
        setIntList(IniKey::GRP_SIM_TYPE_LIST, intListValue(IniKey::GRP_SIM_TYPE_LIST)
                                                  << intValue(IniKey::GRP_SIM_TYPE_DEF));
        setDoubleList(IniKey::VIEW_SIM_VAL_VALID_LIST, doubleListValue(IniKey::VIEW_SIM_VAL_VALID_LIST)
                                                           << doubleValue(IniKey::VIEW_SIM_VAL_VALID_DEF));
        setDoubleList(IniKey::VIEW_SIM_VAL_LIMIT_EDGE_LIST, doubleListValue(IniKey::VIEW_SIM_VAL_LIMIT_EDGE_LIST)
                                                                << doubleValue(IniKey::VIEW_SIM_VAL_LIMIT_EDGE_DEF));
    };
    if (!stringListValue(IniKey::FRM_MODE_LIST).contains(QStringLiteral("BIN_GROUP")))
        appendEntry({QStringLiteral("--"), QStringLiteral("BIN_GROUP")});
    if (!stringListValue(IniKey::FRM_MODE_LIST).contains(QStringLiteral("OPENCV_GROUP.10")))
        appendEntry({QStringLiteral("OPENCV_GROUP.10")});
}

void IniMng::migrateStageB()
{
    setStringList(IniKey::FRM_MODE_LIST,
                  {QStringLiteral("BIN_FILE"), QStringLiteral("OPENCV_FILE.2"), QStringLiteral("OPENCV_FILE.6"),
                   QStringLiteral("OPENCV_FILE.7"), QStringLiteral("OPENCV_FILE.11"), QStringLiteral("--"),
                   QStringLiteral("BIN_GROUP"), QStringLiteral("OPENCV_GROUP.12"), QStringLiteral("OPENCV_GROUP.13"),
                   QStringLiteral("OPENCV_GROUP.14"), QStringLiteral("OPENCV_GROUP.15")});
    setInt(IniKey::I_MODE, 0);
    setStringList(IniKey::USER_MODE_NAME_LIST, QStringList());
    setStringList(IniKey::USER_MODE_EXPLAIN_LIST, QStringList());
    setStringList(IniKey::USER_MODE_SUFFIX_LIST, QStringList());

    for (int n = 0; n < kIniKeySlotCount; ++n) {
        if (n <= 15) {
            applyTableDefault(iniKeyActModeDetector(n));
            applyTableDefault(iniKeyActModeEtc(n));
        } else {
            setInt(iniKeyActModeDetector(n), -1);
            setStringList(iniKeyActModeEtc(n), QStringList());
        }
    }

    for (int k = 0; k < kIniKeySlotCount; ++k) {
        if (k <= 5 || k == 8)
            applyTableDefault(iniKeyUserDetector(k));
        else if (k >= 9)
            setStringList(iniKeyUserDetector(k), QStringList());
        if (k == 0)
            applyTableDefault(iniKeyUserFs(k));
        else
            setStringList(iniKeyUserFs(k), QStringList());
    }
    setStringList(iniKeyUserDetector(6),
                  {QStringLiteral("MSER"), QStringLiteral("5"), QStringLiteral("60"), QStringLiteral("14400"),
                   QStringLiteral(".25"), QStringLiteral(".2"), QStringLiteral("200"), QStringLiteral("1.01"),
                   QStringLiteral(".003"), QStringLiteral("5")});
    setStringList(iniKeyUserDetector(7), {QStringLiteral("ORB"), QStringLiteral("500"), QStringLiteral("1.2"),
                                          QStringLiteral("8"), QStringLiteral("31"), QStringLiteral("0"),
                                          QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("31")});
}
