// What the walks that make nodes leave out: which targets lie in the program's own folders,
// and the set of file identities that keeps one name per file.
#include "core/IniMng.h"
#include "core/WalkRules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestWalkRules : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;

    bool touch(const QString& path)
    {
        QFile f(path);
        return QDir().mkpath(QFileInfo(path).path()) && f.open(QIODevice::WriteOnly);
    }

private slots:
    void init()
    {
        dir.reset(new QTemporaryDir);
        QVERIFY(dir->isValid());
        IniMng::release();
        IniMng* ini = IniMng::instance();
        ini->setString(IniKey::DUST_PATH, dir->filePath("dust"));
        ini->setString(IniKey::CACHE_MEM_PATH, dir->filePath("cache"));
        // an old dust box the settings no longer name, known by its marker
        QVERIFY(touch(dir->filePath("old/.ruvo_dust")));
        for (const char* f : {"dust/run-1/a.png", "cache/c.png", "old/in/o.png", "photos/p.png", "dusty/d.png"})
            QVERIFY(touch(dir->filePath(f)));
        QVERIFY(QFile::link(dir->filePath("dust"), dir->filePath("photos/to-dust")));
    }
    void cleanup() { IniMng::release(); }

    void targets_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("why");
        QTest::newRow("the dust box") << "dust" << WalkRules::dustBoxReason();
        QTest::newRow("a run folder in it") << "dust/run-1" << WalkRules::dustBoxReason();
        QTest::newRow("a file in it") << "dust/run-1/a.png" << WalkRules::dustBoxReason();
        QTest::newRow("a link to it") << "photos/to-dust" << WalkRules::dustBoxReason();
        QTest::newRow("a marked box") << "old" << WalkRules::dustBoxReason();
        QTest::newRow("below a marked box") << "old/in/o.png" << WalkRules::dustBoxReason();
        QTest::newRow("the cache folder") << "cache" << WalkRules::cacheReason();
        QTest::newRow("a file in the cache folder") << "cache/c.png" << WalkRules::cacheReason();
        QTest::newRow("a folder of the user's") << "photos" << QString();
        QTest::newRow("a name that begins like the box") << "dusty" << QString();
        QTest::newRow("the folder holding them all") << "." << QString();
        QTest::newRow("nothing there") << "none" << QString();
    }
    void targets()
    {
        QFETCH(QString, target);
        QFETCH(QString, why);
        WalkRules rules(true);
        QCOMPARE(rules.leavesOutTarget(QDir::cleanPath(dir->filePath(target))), why);
    }

    // One entry per identity however many are added, across many growths of the table; the
    // same identity again tells whether it came under the same name.
    void fileIdSet()
    {
        FileIdSet set;
        const int n = 100000;
        auto id = [](int i, int dev = 0) { return Platform::FileId{quint64(i % 3 + 1 + dev), quint64(i)}; };
        for (int i = 1; i <= n; ++i)
            QCOMPARE(set.insert(id(i), quint64(i)), FileIdSet::Added);
        QCOMPARE(set.size(), n);
        for (int i = 1; i <= n; i += 997) {
            QCOMPARE(set.insert(id(i), quint64(i)), FileIdSet::SameName);
            QCOMPARE(set.insert(id(i), quint64(i) + 1), FileIdSet::OtherName);
            QVERIFY(set.contains(id(i)));
            QVERIFY(!set.contains(id(i, 1)));
        }
        QCOMPARE(set.insert(Platform::FileId{1, 0}, 1), FileIdSet::Added); // no inode: not kept
        QVERIFY(!set.contains(Platform::FileId{1, 0}));
        QCOMPARE(set.size(), n);
    }
};

QTEST_GUILESS_MAIN(TestWalkRules)
#include "TestWalkRules.moc"
