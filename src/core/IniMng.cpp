#include "core/IniMng.h"

#include "core/AuxLog.h"
#include "core/DustBox.h"
#include "core/IniText.h"
#include "core/Platform.h"
#include "core/PlatformFile.h"
#include "core/TargetFile.h"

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
#include <QSet>
#include <QSettings>
#include <QTemporaryFile>
#include <QTextStream>

#include <atomic>
#include <climits>
#include <cmath>
#include <limits>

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
std::atomic<quint64> s_generation{1};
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
// Why saves are refused for the whole run (empty: they are not); guarded by s_pathMutex.
QString& saveRefusalRef()
{
    static QString refusal;
    return refusal;
}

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

// The largest ini file read. The program's own file is a few dozen kilobytes; anything this
// big is no settings file, and reading it whole would cost its size in memory.
constexpr qint64 kMaxIniBytes = 4 * 1024 * 1024;

// At most this many notes are kept until start-up writes them to the log.
constexpr int kMaxNotes = 100;

// The whole file, or false with the reason.
bool readIniBytes(const QString& path, QByteArray& bytes, QString& why)
{
    // a fifo or a device named as the ini file is never read: it could block or never end
    QFile f;
    if (!Platform::openRegularFile(f, path, &why))
        return false;
    // in pieces, so that a small file costs no more than its size
    bytes.clear();
    char piece[65536];
    while (bytes.size() <= kMaxIniBytes) {
        const qint64 n = f.read(piece, sizeof(piece));
        if (n < 0) {
            why = f.errorString();
            return false;
        }
        if (n == 0)
            return true;
        bytes.append(piece, int(n));
    }
    bytes.clear();
    why = QStringLiteral("larger than %1 bytes").arg(kMaxIniBytes);
    return false;
}

// Every setting id by its key text.
const QHash<QString, int>& idsByName()
{
    static const QHash<QString, int> ids = [] {
        QHash<QString, int> h;
        for (int id = kIniKeyFirst; id <= kIniKeyLast; ++id)
            h.insert(IniMng::keyName(id), id);
        return h;
    }();
    return ids;
}

// ---- converting what a file holds to a setting's type ----------------------------------
//
// A file says what it likes: a text where a number belongs, a number far out of range, a
// list for a single value. Each value read becomes the setting's own type or is refused (the
// setting keeps its value); nothing is cast out of range.

bool isTextType(int t)
{
    return t == QMetaType::QString || t == QMetaType::QByteArray || t == QMetaType::QChar;
}

bool fromInteger(qint64 i, int metaType, QVariant& out)
{
    switch (metaType) {
    case QMetaType::Bool:
        out = QVariant(i != 0);
        return true;
    case QMetaType::Int:
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            return false;
        out = QVariant(int(i));
        return true;
    case QMetaType::LongLong:
        out = QVariant(qint64(i));
        return true;
    case QMetaType::Double:
        out = QVariant(double(i));
        return true;
    default:
        return false;
    }
}

bool fromReal(double d, int metaType, QVariant& out)
{
    if (metaType == QMetaType::Double) {
        out = QVariant(d);
        return true;
    }
    // integers only from finite values inside the 64-bit range (rounded as Qt rounds)
    if (!std::isfinite(d) || d <= -9.2e18 || d >= 9.2e18)
        return false;
    return fromInteger(qint64(std::llround(d)), metaType, out);
}

bool fromText(const QString& text, int metaType, QVariant& out)
{
    const QString t = text.trimmed();
    bool ok = false;
    if (metaType == QMetaType::Bool) {
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
            t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
            out = QVariant(t.size() == 4);
            return true;
        }
        const qint64 i = t.toLongLong(&ok);
        return ok && fromInteger(i, metaType, out);
    }
    if (metaType == QMetaType::Double) {
        const double d = t.toDouble(&ok);
        return ok && fromReal(d, metaType, out);
    }
    const qint64 i = t.toLongLong(&ok);
    return ok && fromInteger(i, metaType, out);
}

// A plain value (bool, number, character, text) as a bool, int, int64, double or text.
bool toScalar(const QVariant& v, int metaType, QVariant& out)
{
    const int from = v.userType();
    if (from == metaType) {
        out = v;
        return true;
    }
    if (!IniText::isPlainType(from))
        return false;
    if (metaType == QMetaType::QString) {
        out = QVariant(v.toString());
        return true;
    }
    if (isTextType(from))
        return fromText(v.toString(), metaType, out);
    if (from == QMetaType::Double || from == QMetaType::Float)
        return fromReal(v.toDouble(), metaType, out);
    if (from == QMetaType::ULongLong || from == QMetaType::ULong) {
        const quint64 u = v.toULongLong();
        if (u > quint64(std::numeric_limits<qint64>::max()))
            return metaType == QMetaType::Double ? fromReal(double(u), metaType, out) : false;
        return fromInteger(qint64(u), metaType, out);
    }
    return fromInteger(from == QMetaType::Bool ? qint64(v.toBool()) : v.toLongLong(), metaType, out);
}

// The elements of a value read as a list: a list's elements, or the value itself.
bool elementsOf(const QVariant& v, QVariantList& elements)
{
    const int t = v.userType();
    if (t == QMetaType::QVariantList || t == QMetaType::QStringList) {
        elements = v.toList();
        return true;
    }
    if (IniText::isPlainType(t)) {
        elements = QVariantList{v};
        return true;
    }
    return false;
}

bool toStringList(const QVariant& v, QVariant& out)
{
    if (v.userType() == QMetaType::QStringList) {
        out = v;
        return true;
    }
    QVariantList elements;
    if (!elementsOf(v, elements))
        return false;
    QStringList list;
    for (const QVariant& e : elements) {
        QVariant text;
        if (e.isValid() && !toScalar(e, QMetaType::QString, text))
            return false;
        list << text.toString();
    }
    out = QVariant(list);
    return true;
}

// A list of bools, ints or doubles: the elements that convert, in order; the others go.
bool toElementList(const QVariant& v, int elementType, QVariant& out)
{
    QVariantList elements;
    if (!elementsOf(v, elements))
        return false;
    QVariantList list;
    for (const QVariant& e : elements) {
        QVariant c;
        if (toScalar(e, elementType, c))
            list << c;
    }
    out = QVariant(list);
    return true;
}

// A value read from a file in the setting's own type; false when it does not convert.
bool toSettingType(const QVariant& v, IniType type, QVariant& out)
{
    if (type == IniType::StringList)
        return toStringList(v, out);
    if (isListType(type))
        return toElementList(v, elementMetaType(type), out);
    return toScalar(v, settingMetaType(type), out);
}

// Why a value in variant notation is refused, or empty when none of its texts is. Anything
// malformed, oversized or nested too deep is refused for every key. A setting (type given)
// takes plain values, and a list setting also lists of plain values; a key the program does
// not know (no type) is kept in the file and never read, so its values only need to be safe.
QString payloadProblem(const IniText::Entry& e, const IniType* type)
{
    for (const QString& element : e.elements) {
        const IniText::Payload p = IniText::inspect(element);
        if (!p.isPayload)
            continue;
        if (!p.valid)
            return p.problem;
        if (!type || p.type == QMetaType::UnknownType || IniText::isPlainType(p.type))
            continue;
        const QString typeName = QString::fromLatin1(QMetaType::typeName(p.type));
        if (e.isList)
            return QStringLiteral("%1 inside a list").arg(typeName);
        if (!isListType(*type))
            return QStringLiteral("%1 for a single value").arg(typeName);
        if (p.type == QMetaType::QStringList || (p.type == QMetaType::QVariantList && p.flat))
            continue;
        return QStringLiteral("%1 for a list").arg(typeName);
    }
    return QString();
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
    s_generation.fetch_add(1);
}

quint64 IniMng::generation()
{
    return s_generation.load();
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
    s_generation.fetch_add(1); // after the value: a reader that sees the new number reads it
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

QString IniMng::commonDustPath(const QString& name) const
{
    // another program may have removed the folder since start-up: every move into it asks here
    // first, so it is made again instead of failing every delete until a restart
    const QString folder = stringValue(IniKey::DUST_PATH);
    if (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
        if (QDir().mkpath(folder))
            AuxLog::info(QStringLiteral("dust box %1 was gone, made again").arg(folder));
        else
            AuxLog::warning(QStringLiteral("dust box %1 is gone and cannot be made again: %2")
                                .arg(folder, Platform::lastErrorText()));
    }
    if (folder.isEmpty())
        return folder + QLatin1Char('/') + name;
    // this copy's own part of the box, so that emptying it keeps what other copies deleted
    return DustBox::runFolder(folder) + QLatin1Char('/') + name;
}

QString IniMng::driveDustRel() const
{
    QString rel = QDir::cleanPath(stringValue(IniKey::DRIVE_DUST_PATH));
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    // An empty relative path would make the mount point itself the dust box, and a path that
    // climbs out of it is not that file system's folder.
    if (rel.isEmpty() || rel == QLatin1String(".") || rel == QLatin1String("..") ||
        rel.startsWith(QLatin1String("../")))
        return QString();
    return rel;
}

QString IniMng::dustPath(const QString& fpath) const
{
    QString p = fpath;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    const QString name = p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
    // asked only where it is used: the box gets this copy's run folder when asked
    if (boolValue(IniKey::B_UNION_DUST))
        return commonDustPath(name);

    // The per-drive dust folder lies at the same place relative to the mount point of the
    // file's own file system, so a move into it stays a rename.
    const QString rel = driveDustRel();
    if (rel.isEmpty())
        return commonDustPath(name);
    const QString root = Platform::mountRoot(p);
    const QString folder = root.endsWith(QLatin1Char('/')) ? root + rel : root + QLatin1Char('/') + rel;
    // a folder that cannot take files (another user's, on a read-only mount) is no dust box
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return commonDustPath(name);
    if (!QFileInfo(folder).isWritable())
        return commonDustPath(name);
    return DustBox::runFolder(folder) + QLatin1Char('/') + name;
}

// ---- cache folder ----------------------------------------------------------------------

QString IniMng::cachePath() const
{
    // Like the dust folder, the cache lies with the program (or in the user's cache folder for an
    // installed copy), wherever the program was started from; an empty
    // setting would otherwise put it at the file-system root.
    const QString setting = stringValue(IniKey::CACHE_MEM_PATH).trimmed();
    const QDir programDir(
        QDir(Platform::ownFolder(Platform::OwnFolder::Cache, stringValue(IniKey::BIN_DIR))).absolutePath());
    return QDir::cleanPath(programDir.absoluteFilePath(setting.isEmpty() ? QStringLiteral("cache") : setting));
}

// ---- notes -----------------------------------------------------------------------------

void IniMng::note(const QString& text)
{
    AuxLog::warning(text);
    QMutexLocker lock(&mutex);
    if (notes.size() < kMaxNotes)
        notes << text;
}

QStringList IniMng::takeLoadNotes()
{
    QMutexLocker lock(&mutex);
    QStringList out;
    out.swap(notes);
    return out;
}

// ---- ini file --------------------------------------------------------------------------

QString IniMng::rememberedPath()
{
    QMutexLocker lock(&s_pathMutex);
    return rememberedPathRef();
}

void IniMng::load(const QString& path)
{
    const QString dir = Platform::ownFolder(Platform::OwnFolder::Settings, stringValue(IniKey::BIN_DIR));
    const QString file = resolveIniPath(path, dir + QLatin1Char('/') + kIniFileName);
    if (!QFileInfo::exists(file))
        return;
    // a fifo would hold the start for ever, a device hold anything but settings
    if (Platform::statEntry(file).kind != Platform::EntryKind::Regular) {
        note(QStringLiteral("Ini %1 not read: not a regular file").arg(file));
        return;
    }
    const QString format = iniFormat(file);
    if (format == QLatin1String("gen"))
        loadGen(file);
    else if (format == QLatin1String("org"))
        loadOrg(file);
    QMutexLocker lock(&mutex);
    isModified = false;
}

void IniMng::refuseSaves(const QString& why)
{
    QMutexLocker lock(&s_pathMutex);
    saveRefusalRef() = why;
}

bool IniMng::save(const QString& path)
{
    if (!modified())
        return true;
    QString refusal;
    {
        QMutexLocker lock(&s_pathMutex);
        refusal = saveRefusalRef();
    }
    if (!refusal.isEmpty()) {
        note(QStringLiteral("Ini not written: %1").arg(refusal));
        return false;
    }
    const QString programDir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : stringValue(IniKey::BIN_DIR);
    const QString dir = Platform::ownFolder(Platform::OwnFolder::Settings, programDir);
    const QString file = resolveIniPath(path, dir + QLatin1Char('/') + kIniFileName);
    return saveGen(file);
}

QString IniMng::iniFormat(const QString& path)
{
    QFile f;
    if (!Platform::openRegularFile(f, path))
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

// The settings class never sees a file as it is (see IniText.h): the known keys whose values
// pass the checks are composed into a copy, and the settings class reads the copy.
QByteArray IniMng::checkedSettings(const QByteArray& text, const QString& path)
{
    QVector<IniText::Entry> kept;
    for (const IniText::Entry& e : IniText::parse(text)) {
        const auto it = idsByName().constFind(e.key);
        if (it == idsByName().constEnd())
            continue;
        const IniType type = iniKeyType(IniKey(it.value()));
        const QString problem = payloadProblem(e, &type);
        if (!problem.isEmpty()) {
            note(QStringLiteral("Ini %1: %2 refused (%3), kept its value").arg(path, e.key, problem));
            continue;
        }
        kept << e;
    }
    return IniText::compose(kept);
}

void IniMng::storeRead(int id, const QVariant& v)
{
    QMutexLocker lock(&mutex);
    storeLocked(id, v, false);
}

void IniMng::readGenValue(const QSettings& ini, int id)
{
    const QString key = keyName(id);
    if (!ini.contains(key))
        return;
    const IniType type = iniKeyType(IniKey(id));
    const QVariant read = ini.value(key);
    if (!read.isValid()) {
        // Qt writes an empty list as its invalid value; read it back as the empty list
        // rather than letting the default return. Other settings keep their value.
        if (type == IniType::StringList)
            storeRead(id, QVariant(QStringList()));
        else if (isListType(type))
            storeRead(id, QVariant(QVariantList()));
        return;
    }
    QVariant converted;
    if (!toSettingType(read, type, converted)) {
        note(QStringLiteral("Ini %1: %2 does not convert, kept its value").arg(key, read.toString().left(80)));
        return;
    }
    storeRead(id, converted);
}

void IniMng::loadGen(const QString& path)
{
    QByteArray text;
    QString why;
    if (!readIniBytes(path, text, why))
        note(QStringLiteral("Ini %1 not read: %2").arg(path, why));
    QTemporaryFile copy(QDir::tempPath() + QStringLiteral("/ruvo-ini-XXXXXX.ini"));
    const QByteArray checked = checkedSettings(text, path);
    if (!copy.open() || copy.write(checked) != checked.size() || !copy.flush()) {
        note(QStringLiteral("Ini %1 not read: copy %2: %3").arg(path, copy.fileName(), copy.errorString()));
        validate();
        return;
    }
    copy.close();
    {
        const QSettings ini(copy.fileName(), QSettings::IniFormat);
        for (int id = kIniKeyFirst; id <= kIniKeyLast; ++id)
            readGenValue(ini, id);
    }
    validate();
}

// The value of one older-format line in the type of its letter, or invalid when the line is
// skipped.
QVariant IniMng::orgValue(const QString& line, const QStringList& fields)
{
    const QString& type = fields.at(1);
    // a line without the value its type needs has nothing to read and is skipped
    const bool hasValue = fields.size() >= 3;
    if (type == QLatin1String("S"))
        return QVariant(line.mid(fields.at(0).size() + 1 + type.size()).trimmed());
    if (type == QLatin1String("SL"))
        return QVariant(fields.mid(2));
    if (type == QLatin1String("CL")) {
        // colours by their names; a list with one that is no colour is skipped
        QStringList names;
        for (int i = 2; i < fields.size(); ++i) {
            const QColor c(fields.at(i));
            if (!c.isValid())
                return QVariant();
            names << c.name();
        }
        return QVariant(names);
    }
    if (!hasValue)
        return QVariant();
    const QString& v = fields.at(2);
    if (type == QLatin1String("I"))
        return QVariant(v.toInt());
    if (type == QLatin1String("D"))
        return QVariant(v.toDouble());
    if (type == QLatin1String("B"))
        return QVariant(v.toInt() != 0);
    if (type == QLatin1String("C")) {
        const QColor c(v);
        return c.isValid() ? QVariant(c.name()) : QVariant();
    }
    return QVariant();
}

void IniMng::loadOrg(const QString& path)
{
    QByteArray bytes;
    QString why;
    if (!readIniBytes(path, bytes, why)) {
        note(QStringLiteral("Ini %1 not read: %2").arg(path, why));
        return;
    }
    static const QRegularExpression space(QStringLiteral("\\s"));
    QTextStream in(&bytes, QIODevice::ReadOnly);
    in.setCodec(Platform::localCodec());
    QMap<int, QVariant> read;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const QStringList fields = line.split(space, Qt::KeepEmptyParts);
        if (fields.size() < 2)
            continue;
        const auto it = idsByName().constFind(fields.at(0));
        if (it == idsByName().constEnd())
            continue;
        const QVariant v = orgValue(line, fields);
        if (!v.isValid())
            continue;
        // the letter says how the text reads; the setting keeps its own type
        QVariant converted;
        if (!toSettingType(v, iniKeyType(IniKey(it.value())), converted)) {
            note(QStringLiteral("Ini %1: %2 does not convert, kept its value").arg(path, line.left(80)));
            continue;
        }
        read.insert(it.value(), converted);
    }
    {
        QMutexLocker lock(&mutex);
        for (auto it = read.constBegin(); it != read.constEnd(); ++it)
            storeLocked(it.key(), it.value(), false);
    }
    validate();
}

// The settings class reads the file it writes to, every section of it, foreign keys
// included. So it never sees the file as it is: text receives the file's checked entries
// (empty for no file), and the values that cannot be read safely go (with a note each).
bool IniMng::prepareRewrite(const QString& path, QByteArray& checked)
{
    checked.clear();
    if (!QFileInfo::exists(path))
        return true;
    QByteArray text;
    QString why;
    if (!readIniBytes(path, text, why)) {
        note(QStringLiteral("Ini %1 not written: read: %2").arg(path, why));
        return false;
    }
    QVector<IniText::Entry> kept;
    for (const IniText::Entry& e : IniText::parse(text)) {
        const QString problem = payloadProblem(e, nullptr);
        if (problem.isEmpty())
            kept << e;
        else
            note(QStringLiteral("Ini %1: %2 removed (%3)").arg(path, e.key, problem));
    }
    checked = kept.isEmpty() ? QByteArray() : IniText::compose(kept);
    return true;
}

namespace {

QSet<QString> keysOf(const QByteArray& text)
{
    QSet<QString> out;
    for (const IniText::Entry& e : IniText::parse(text))
        out.insert(e.key);
    return out;
}

} // namespace

bool IniMng::composeSettings(const QString& path, const QByteArray& checked, QByteArray& out)
{
    // The settings class updates a scratch copy, never the file itself: its own save can
    // commit a file whose last buffered write failed (a full disk), and the file would be cut.
    QTemporaryFile scratch(QDir::tempPath() + QStringLiteral("/ruvo-ini-XXXXXX.ini"));
    if (!scratch.open() || scratch.write(checked) != checked.size() || !scratch.flush()) {
        note(QStringLiteral("Ini %1 not written: scratch copy %2: %3")
                 .arg(path, scratch.fileName(), scratch.errorString()));
        return false;
    }
    scratch.close();
    QSet<QString> expected = keysOf(checked);
    {
        QSettings ini(scratch.fileName(), QSettings::IniFormat);
        for (int id = kIniKeyFirst; id <= kIniKeyLast; ++id) {
            const IniKey key = IniKey(id);
            const QString name = keyName(id);
            if (key == IniKey::VERSION || key == IniKey::BIN_DIR || key == IniKey::B_LOG) {
                ini.remove(name);
                expected.remove(name);
                continue;
            }
            if (key == IniKey::BUN)
                continue;
            ini.setValue(name, value(key));
            expected.insert(name);
        }
        ini.sync();
        if (ini.status() != QSettings::NoError) {
            note(QStringLiteral("Ini %1 not written: settings status %2").arg(path).arg(int(ini.status())));
            return false;
        }
    }
    QString why;
    if (!readIniBytes(scratch.fileName(), out, why)) {
        note(QStringLiteral("Ini %1 not written: read the scratch copy back: %2").arg(path, why));
        return false;
    }
    // a copy cut short lacks its last keys, or ends inside a line
    if (keysOf(out) != expected || !out.endsWith('\n')) {
        note(QStringLiteral("Ini %1 not written: the scratch copy %2 is incomplete (%3 bytes)")
                 .arg(path, scratch.fileName(), QString::number(out.size())));
        return false;
    }
    return true;
}

bool IniMng::saveGen(const QString& path)
{
    // A write that failed leaves the store modified, so the next save tries again, and the
    // file as it was, byte for byte.
    QByteArray checked;
    QByteArray text;
    if (!prepareRewrite(path, checked) || !composeSettings(path, checked, text))
        return false;
    TargetFile target(path);
    bool ok = target.open(false);
    if (ok) {
        target.file().write(text);
        ok = target.finish() && target.replace();
    }
    if (!ok) {
        note(QStringLiteral("Ini %1 not written: %2: %3").arg(path, target.failStep(), target.failCause()));
        return false;
    }
    QMutexLocker lock(&mutex);
    isModified = false;
    return true;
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

// Steps 3 to 10: one element per mode entry.
void IniMng::fitModeLists(int n)
{
    fitListLength(IniKey::GRP_SIM_TYPE_LIST, IniKey::GRP_SIM_TYPE_DEF, n);
    fitListLength(IniKey::VIEW_SIM_VAL_VALID_LIST, IniKey::VIEW_SIM_VAL_VALID_DEF, n);
    fitListLength(IniKey::VIEW_SIM_VAL_LIMIT_HIGH_LIST, IniKey::VIEW_SIM_VAL_LIMIT_HIGH_DEF, n);
    fitListLength(IniKey::VIEW_SIM_VAL_LIMIT_LOW_LIST, IniKey::VIEW_SIM_VAL_LIMIT_LOW_DEF, n);
    fitListLength(IniKey::VIEW_SIM_VAL_LIMIT_EDGE_LIST, IniKey::VIEW_SIM_VAL_LIMIT_EDGE_DEF, n);
    // the user's mode names, explanations and suffixes, when there are any
    fitStringListLength(IniKey::USER_MODE_NAME_LIST, QString(), n);
    fitStringListLength(IniKey::USER_MODE_EXPLAIN_LIST, QString(), n);
    fitStringListLength(IniKey::USER_MODE_SUFFIX_LIST, QStringLiteral(".x.ruvo"), n);
    // a similarity limit that is no number would make every comparison false
    keepFiniteElements(IniKey::VIEW_SIM_VAL_VALID_LIST, IniKey::VIEW_SIM_VAL_VALID_DEF);
    keepFiniteElements(IniKey::VIEW_SIM_VAL_LIMIT_HIGH_LIST, IniKey::VIEW_SIM_VAL_LIMIT_HIGH_DEF);
    keepFiniteElements(IniKey::VIEW_SIM_VAL_LIMIT_LOW_LIST, IniKey::VIEW_SIM_VAL_LIMIT_LOW_DEF);
    keepFiniteElements(IniKey::VIEW_SIM_VAL_LIMIT_EDGE_LIST, IniKey::VIEW_SIM_VAL_LIMIT_EDGE_DEF);
}

void IniMng::keepFinite(IniKey key)
{
    if (!std::isfinite(doubleValue(key)))
        applyTableDefault(key);
}

void IniMng::keepFiniteElements(IniKey listKey, IniKey defKey)
{
    QList<double> list = doubleListValue(listKey);
    bool changed = false;
    for (double& d : list) {
        if (!std::isfinite(d)) {
            d = doubleValue(defKey);
            changed = true;
        }
    }
    if (changed)
        setDoubleList(listKey, list);
}

// Limits that the engine divides by, counts with or compares against: a value that would
// empty every feature, cut every search or stop every search gets its default.
void IniMng::validateLimits()
{
    const auto toDefault = [this](IniKey key) {
        const int v = intValue(key);
        applyTableDefault(key);
        note(QStringLiteral("Ini %1=%2 out of range, %3 used").arg(keyName(key)).arg(v).arg(intValue(key)));
    };
    if (intValue(IniKey::IMGF_N_LIMIT) <= 0)
        toDefault(IniKey::IMGF_N_LIMIT);
    const double rate = doubleValue(IniKey::IMGF_SIZE_LIMIT_RATE);
    if (!std::isfinite(rate) || rate <= 0.0)
        applyTableDefault(IniKey::IMGF_SIZE_LIMIT_RATE);
    if (intValue(IniKey::NE_MAX) < 0)
        toDefault(IniKey::NE_MAX);
    if (int64Value(IniKey::APP_MAX_SIZE) <= 0)
        setInt64(IniKey::APP_MAX_SIZE, memoryLimits(Platform::totalPhysicalMemory()).first);
    for (IniKey key :
         {IniKey::VIEW_SIM_VAL_VALID, IniKey::VIEW_SIM_VAL_LIMIT_HIGH, IniKey::VIEW_SIM_VAL_LIMIT_LOW,
          IniKey::VIEW_SIM_VAL_LIMIT_EDGE, IniKey::VIEW_SIM_VAL_VALID_DEF, IniKey::VIEW_SIM_VAL_LIMIT_HIGH_DEF,
          IniKey::VIEW_SIM_VAL_LIMIT_LOW_DEF, IniKey::VIEW_SIM_VAL_LIMIT_EDGE_DEF})
        keepFinite(key);
}

namespace {

// The counts, sizes and limits that an ini file may set, each with the range the program can
// serve. A value outside it is brought to its nearer end; 0 keeps its meaning where it has one.
struct IntRange
{
    IniKey key;
    int lo;
    int hi;
};

constexpr int kMaxQueue = 1000000;    // items waiting between two pipeline stages
constexpr int kMaxWindowSide = 32767; // the window system's coordinates are 16-bit
constexpr int kMaxThumb = 1024;       // the thumbnail sizes that the size dialog offers
constexpr int kMinThumb = 8;

const IntRange kIntRanges[] = {
    // one menu action per entry: a huge count would hold the start for ever (0: no list)
    {IniKey::RECENT_FILE_MAX, 0, 100},
    {IniKey::THREAD_BUFSIZE_TARGET, 1, kMaxQueue},
    {IniKey::THREAD_BUFSIZE_NODE, 1, kMaxQueue},
    {IniKey::THREAD_BUFSIZE_EDGE, 1, kMaxQueue},
    {IniKey::THREAD_BUFSIZE_RENODE, 1, kMaxQueue},
    {IniKey::THREAD_BUFSIZE_REEDGE, 1, kMaxQueue},
    {IniKey::THREAD_BUFSIZE_DATATR, 1, kMaxQueue},
    // the pipelines run at most 64 workers
    {IniKey::N_THREAD, 1, 64},
    // undo depth: each step holds its paths
    {IniKey::CMD_STACK_SIZE, 1, 10000},
    // nodes per cache block: a block is written and read whole
    {IniKey::N_CACHE_BLOCK, 1, 1000000},
    // candidates per node (0: no cut); the tree's search budget grows by this step
    {IniKey::NE_MAX, 0, 1000000},
    // leaves per tree bucket (0: the tree's own size)
    {IniKey::KDTREE_NLEAF, 0, 100000},
    // search rounds per node: every round walks the tree again
    {IniKey::KDTREE_NLOOP_SEARCH, 1, 1000},
    // shown rows (-1 and 0: no limit; a preset of -1 is no preset)
    {IniKey::VIEW_LIMIT_EDGE, -1, INT_MAX},
    {IniKey::VIEW_LIMIT_EDGE1, -1, INT_MAX},
    {IniKey::VIEW_LIMIT_EDGE2, -1, INT_MAX},
    {IniKey::VIEW_LIMIT_EDGE3, -1, INT_MAX},
    {IniKey::VIEW_LIMIT_EDGE4, -1, INT_MAX},
    {IniKey::VIEW_LIMIT_EDGE5, -1, INT_MAX},
    // thumbnail pixels per side: every row holds an image of this size
    {IniKey::VIEW_THUMBNAIL_SIZE_W, kMinThumb, kMaxThumb},
    {IniKey::VIEW_THUMBNAIL_SIZE_H, kMinThumb, kMaxThumb},
    {IniKey::VIEW_THUMBNAIL_SIZE1, kMinThumb, kMaxThumb},
    {IniKey::VIEW_THUMBNAIL_SIZE2, kMinThumb, kMaxThumb},
    {IniKey::VIEW_THUMBNAIL_SIZE3, kMinThumb, kMaxThumb},
    // font points (0 and -1, a font set in pixels: the application's own font) and Qt's weights
    {IniKey::OPT_FONT_POINTSIZE, -1, 200},
    {IniKey::OPT_DEF_FONT_POINTSIZE, -1, 200},
    {IniKey::OPT_FONT_WEIGHT, 0, 99},
    {IniKey::OPT_DEF_FONT_WEIGHT, 0, 99},
    // the range the sensitivity dialog offers
    {IniKey::DLG_IL_MOUSE_WHEEL_SENSITIVE, 0, 1000},
    // window places and sizes (-1: not yet known)
    {IniKey::MAINWINDOW_X, -kMaxWindowSide, kMaxWindowSide},
    {IniKey::MAINWINDOW_Y, -kMaxWindowSide, kMaxWindowSide},
    {IniKey::MAINWINDOW_WIDTH, -1, kMaxWindowSide},
    {IniKey::MAINWINDOW_HEIGHT, -1, kMaxWindowSide},
    {IniKey::DLG_FILE_VIEW_X, -kMaxWindowSide, kMaxWindowSide},
    {IniKey::DLG_FILE_VIEW_Y, -kMaxWindowSide, kMaxWindowSide},
    {IniKey::DLG_FILE_VIEW_WIDTH, -1, kMaxWindowSide},
    {IniKey::DLG_FILE_VIEW_HEIGHT, -1, kMaxWindowSide},
    {IniKey::DLG_IMAGE_VIEWER_X, -kMaxWindowSide, kMaxWindowSide},
    {IniKey::DLG_IMAGE_VIEWER_Y, -kMaxWindowSide, kMaxWindowSide},
    {IniKey::DLG_IMAGE_VIEWER_WIDTH, -1, kMaxWindowSide},
    {IniKey::DLG_IMAGE_VIEWER_HEIGHT, -1, kMaxWindowSide},
    {IniKey::DLG_DIR_EDIT_X, -kMaxWindowSide, kMaxWindowSide},
    {IniKey::DLG_DIR_EDIT_Y, -kMaxWindowSide, kMaxWindowSide},
    {IniKey::DLG_DIR_EDIT_W, -1, kMaxWindowSide},
    {IniKey::DLG_DIR_EDIT_H, -1, kMaxWindowSide},
    {IniKey::DLG_QUERY_X, -kMaxWindowSide, kMaxWindowSide},
    {IniKey::DLG_QUERY_Y, -kMaxWindowSide, kMaxWindowSide},
    {IniKey::DLG_QUERY_W, -1, kMaxWindowSide},
    {IniKey::DLG_QUERY_H, -1, kMaxWindowSide},
    {IniKey::DLG_IMAGE_LIST_X, -kMaxWindowSide, kMaxWindowSide},
    {IniKey::DLG_IMAGE_LIST_Y, -kMaxWindowSide, kMaxWindowSide},
    {IniKey::DLG_IMAGE_LIST_W, -1, kMaxWindowSide},
    {IniKey::DLG_IMAGE_LIST_H, -1, kMaxWindowSide},
    {IniKey::DLG_IL_SPLIT_SIZE0, 0, kMaxWindowSide},
    {IniKey::DLG_IL_SPLIT_SIZE1, 0, kMaxWindowSide},
};

} // namespace

void IniMng::clampCounts()
{
    for (const IntRange& r : kIntRanges) {
        const int v = intValue(r.key);
        const int used = qBound(r.lo, v, r.hi);
        if (used == v)
            continue;
        setInt(r.key, used);
        note(QStringLiteral("Ini %1=%2 out of range (%3 to %4), %5 used")
                 .arg(keyName(r.key))
                 .arg(v)
                 .arg(r.lo)
                 .arg(r.hi)
                 .arg(used));
    }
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

    // the per-mode lists are filled up with the defaults, so those are checked first
    validateLimits();
    clampCounts();
    fitModeLists(n);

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
    // the value picks one of three double-click actions by number (1 to 3); 0 picks none
    const int imgView = intValue(IniKey::IMG_VIEW_MODE_ENUM);
    if (imgView < 1 || imgView > 3)
        setInt(IniKey::IMG_VIEW_MODE_ENUM, 1);

    // 15: files of older layouts; the new layout's mode entries get their per-mode lists at
    // once, not only at the next load
    const int iniVer = intValue(IniKey::INI_VER);
    if (iniVer >= 5)
        return;
    if (iniVer == 1)
        migrateStageA();
    if (iniVer != 4) {
        migrateStageB();
        fitModeLists(modeEntryCount(stringListValue(IniKey::FRM_MODE_LIST)));
    }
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
