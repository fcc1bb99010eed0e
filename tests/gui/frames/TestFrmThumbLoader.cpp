// How the frame base owns its thumbnail loader: made on the first request, released when it
// has ended, stopped and waited for by stopThumbnailLoader and by the destructor. A running
// thread that is destroyed aborts the test, so every case here also shows that none is.
#include "engine/ThreadFrmImage.h"
#include "gui/frames/Frm.h"

#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

class LoaderFrm : public Frm
{
public:
    explicit LoaderFrm(QSize size) { sizeThumb = size; }
    void slotDeleteQueryInfo() override {}
    void slotTrFrmImageSetImage(QString fpath, QImage image) override
    {
        keys << fpath;
        sizes << image.size();
    }

    ThreadFrmImage* loader() { return threadFrmImage(); }
    ThreadFrmImage* held() const { return thFrmImage; }

    QStringList keys;
    QList<QSize> sizes;
};

} // namespace

class TestFrmThumbLoader : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;
    QString image;

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        image = tmp.path() + "/a.png";
        QVERIFY(TestSupport::makeImage(image, 120, 60, 2));
    }

    // The first request makes and starts the loader with the frame's size; its images reach
    // the frame's slot; later requests use the same loader.
    void madeOnFirstRequest()
    {
        LoaderFrm frm(QSize(40, 40));
        QVERIFY(!frm.held());
        ThreadFrmImage* loader = frm.loader();
        QVERIFY(loader && frm.held() == loader);
        QTRY_VERIFY(loader->isRunning());
        QCOMPARE(loader->getThumbSize(), QSize(40, 40));
        QCOMPARE(frm.loader(), loader);
        loader->addImage(image);
        QTRY_COMPARE(frm.keys, QStringList{image});
        QCOMPARE(frm.sizes, QList<QSize>{QSize(40, 20)});
    }

    // A loader that ends is released by the frame at its finished(); the next request makes
    // a new one.
    void releasedAtItsEnd()
    {
        LoaderFrm frm(QSize(40, 40));
        QPointer<ThreadFrmImage> loader = frm.loader();
        QTRY_VERIFY(loader->isRunning());
        loader->slotStop();
        QTRY_VERIFY(loader.isNull());
        QVERIFY(!frm.held());
        ThreadFrmImage* next = frm.loader();
        QVERIFY(next);
        QTRY_VERIFY(next->isRunning());
        next->addImage(image);
        QTRY_COMPARE(frm.keys, QStringList{image});
    }

    // The window's close: stop and wait, busy or not.
    void stopThumbnailLoader()
    {
        LoaderFrm frm(QSize(40, 40));
        QPointer<ThreadFrmImage> loader = frm.loader();
        for (int i = 0; i < 20; ++i)
            loader->addImage(tmp.path() + QString(QStringLiteral("/.")).repeated(i + 1) + "/a.png");
        QElapsedTimer t;
        t.start();
        frm.stopThumbnailLoader();
        QVERIFY(t.elapsed() < 1000);
        QVERIFY(loader.isNull());
        QVERIFY(!frm.held());
        frm.stopThumbnailLoader(); // without a loader: nothing
        QVERIFY(frm.loader());
    }

    // Destroying a frame whose loader runs, busy or idle, stops it and waits for it.
    void destructorStops_data()
    {
        QTest::addColumn<int>("pending");
        QTest::newRow("idle") << 0;
        QTest::newRow("busy") << 50;
    }
    void destructorStops()
    {
        QFETCH(int, pending);
        QPointer<ThreadFrmImage> loader;
        {
            LoaderFrm frm(QSize(40, 40));
            loader = frm.loader();
            for (int i = 0; i < pending; ++i)
                loader->addImage(tmp.path() + QString(QStringLiteral("/.")).repeated(i + 1) + "/a.png");
            QTRY_VERIFY(loader->isRunning());
        }
        QVERIFY(loader.isNull());
        // a frame that never asked has nothing to stop
        LoaderFrm quiet(QSize(40, 40));
    }
};

QTEST_MAIN(TestFrmThumbLoader)
#include "TestFrmThumbLoader.moc"
