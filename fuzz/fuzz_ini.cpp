// Fuzz target of the settings store's ini file handling: the input is an ini file, read in the
// current format and in the older line format, then rewritten by a save (which reads the file
// it rewrites) and read once more.

#include "FuzzTarget.h"

#include "core/IniKey.h"
#include "core/IniMng.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>

namespace {

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_ini";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    Q_UNUSED(app);
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A value in the ini format's variant notation, every byte of its data stream escaped.
QByteArray variantText(const QVariant& v)
{
    QByteArray stream;
    QDataStream s(&stream, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_4_0);
    s << v;
    QByteArray out("@Variant(");
    for (char c : stream)
        out += "\\x" + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
    return out + ')';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureApplication();
    static QTemporaryDir dir;
    static int serial = 0;
    // a fresh name for every input: the settings class caches files by name
    const QString path = dir.path() + QStringLiteral("/in%1.ini").arg(++serial);
    if (!writeBytes(path, QByteArray(reinterpret_cast<const char*>(data), int(size))))
        return 0;
    IniMng::release();
    IniMng* ini = IniMng::instance();
    ini->loadGen(path);
    ini->loadOrg(path);
    ini->load(path);
    ini->setInt(IniKey::N_THREAD, ini->intValue(IniKey::N_THREAD) + 1);
    ini->saveGen(path);
    IniMng::release();
    IniMng::instance()->loadGen(path);
    IniMng::instance()->takeLoadNotes();
    IniMng::release();
    QFile::remove(path);
    return 0;
}

int ruvoFuzzMakeSeeds(const QString& dir)
{
    const QByteArray oneInt = variantText(QVariantList{3});
    const QByteArray oneDouble = variantText(QVariantList{0.25});
    const QByteArray texts = variantText(QStringList{"a", "b"});
    const QByteArray nested = variantText(QVariantList{QVariantList{1, 2}, QString("x")});
    const QByteArray text = variantText(QString("en"));
    const QList<QPair<QString, QByteArray>> seeds{
        {"gen_plain.ini", "[General]\nLANG=en\nN_THREAD=4\nFRM_MODE_LIST=BIN_FILE, --, BIN_GROUP\n"
                          "VIEW_SIM_VAL_VALID_LIST=0.5, 0.6\nRECENT_FILE_LIST=\"/a, b.ruvo\", /c.ruvo\n"
                          "TOOLBAR_BIN_ID=@Invalid()\nAPP_MAX_SIZE=123456789012\nINI_VER=3\n"},
        {"gen_variants.ini", "[General]\nFRM_MODE_LIST=BIN_FILE\nGRP_SIM_TYPE_LIST=" + oneInt +
                                 "\nVIEW_SIM_VAL_LIMIT_LOW_LIST=" + oneDouble + "\nQUERY_PATH_LIST=" + texts +
                                 "\nLANG=" + text + "\nFOREIGN=" + nested + "\n"},
        // Qt's own escaping, a count past the end and a truncated stream
        {"gen_nearly.ini",
         "[General]\nGRP_SIM_TYPE_LIST=@Variant(\\0\\0\\0\\t\\0\\0\\0\\x1\\0\\0\\0\\x2\\0\\0\\0\\x3)\n"
         "A=@Variant(\\0\\0\\0\\t\\0\\0\\0\\x2\\0\\0\\0\\x2\\0\\0\\0\\x3)\n"
         "B=@Variant(\\0\\0\\0\\n\\0\\0\\0\\x10\\0a)\nC=@DateTime(\\0\\0\\0\\x2\\0\\0\\0\\0\\x5)\n"},
        {"gen_syntax.ini", "\xEF\xBB\xBF; comment\n[General]\nKB_DELETE = \" x \" ; tail\nLANG=\\x65\\156\n"
                           "MAINWINDOW_STATE=\"two\nlines\"\nTABLE_STATE=a\\\n b\n[Other]\nLANG=ja\n[%General]\nx=1\n"},
        {"org.ini", "LANG\tS\tja\nN_THREAD\tI\t2\nVIEW_SIM_VAL_VALID\tD\t0.7\nLOAD_SAFE\tB\t1\n"
                    "MAINWINDOW_STATE\tC\t#ff0000\nRECENT_FILE_LIST\tSL\t/a\t/b\nQUERY_PATH_LIST\tCL\tred\tblue\n"},
        {"org_nearly.ini", "LANG\tS\tja\nAPP_MAX_SIZE\tS\tbig\nNE_MAX\tI\nN_CACHE_BLOCK  I 7\nLANG\tC\t#123\n"
                           "IMGF_SIZE_LIMIT_RATE\tD\tnan\nGRP_SIM_TYPE_LIST\tSL\t3\tx\nKB_DELETE\tX\tq\n"},
    };
    int n = 0;
    for (const auto& seed : seeds)
        n += writeBytes(dir + QLatin1Char('/') + seed.first, seed.second) ? 1 : 0;
    return n;
}
