/*
 * Pins the bytes of an Edge in a data stream, the reading of its legacy record, its memory
 * estimate, and the AuxData helpers that turn bytes into text and read the version from the start
 * of a data file. The layout tests compare with hex written out by hand, so a change of format
 * fails even when writer and reader still agree with each other. The edge streams are set to the
 * Qt_5_2 format for writing and reading, which keeps the expected bytes the same under newer Qt
 * versions.
 */
#include "data/AuxData.h"
#include "data/Edge.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <QtTest>

class TestEdge : public QObject
{
    Q_OBJECT
private slots:
    void recordBytes()
    {
        // The values make the layout visible: 258 is 00000102, which shows the byte order, and 200
        // is c8, which does not fit a signed byte as a positive number.
        Edge e(258, QByteArray("0.85"), 200);
        QByteArray bytes;
        {
            QDataStream s(&bytes, QIODevice::WriteOnly);
            s.setVersion(QDataStream::Qt_5_2);
            s << e;
        }
        // In order: the eid in four bytes, the byte count 4 of the key, the characters 0.85, and
        // the level in one byte.
        QCOMPARE(bytes, QByteArray::fromHex("00000102"
                                            "00000004"
                                            "302e3835"
                                            "c8"));

        Edge back;
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_5_2);
        in >> back;
        QCOMPARE(back.eid, 258);
        QCOMPARE(back.key, QByteArray("0.85"));
        QCOMPARE(int(back.level), 200); // an unsigned level survives the signed byte
    }

    void keyKeepsEveryByte()
    {
        // The length 6 must be given, because without it the constructor would stop at the zero
        // byte and keep only "1:1".
        const QByteArray key("1:1\0x\xff", 6);
        Edge e(1, key, 1);
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_2);
        out << e;
        Edge back;
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_5_2);
        in >> back;
        QCOMPARE(back.key, key);
    }

    void legacyRecord()
    {
        // qint32 eid, QString "1:1:0" (UTF-16), qint8 level
        const QByteArray rec = QByteArray::fromHex("00000007"
                                                   "0000000a"
                                                   "0031003a0031003a0030"
                                                   "02");
        QDataStream in(rec);
        in.setVersion(QDataStream::Qt_5_2);
        Edge e;
        // The byte count 0000000a covers five UTF-16 units. The text must arrive as the plain byte
        // key "1:1:0", the same form a current record gives.
        e.readLegacy(in);
        QCOMPARE(e.eid, 7);
        QCOMPARE(e.key, QByteArray("1:1:0"));
        QCOMPARE(int(e.level), 2);
    }

    void memSizeOfEmptyKey()
    {
        // An empty key still counts 67 bytes, and the rest of the edge 5, which makes 72.
        QCOMPARE(Edge().memSize(), qint64(72));
        Edge e(0, QByteArray("0.50"), 1);
        // The capacity is asked from the key itself, since Qt may reserve more than the four
        // characters need.
        QCOMPARE(e.memSize(), qint64(e.key.capacity()) + 67 + 5);
    }

    void bytesToText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QByteArray("0.91/0.80/0.70") << QStringLiteral("0.91/0.80/0.70");
        // The length 8 covers the zero byte and the word behind it, so the function itself has to
        // stop at the zero.
        QTest::newRow("stops at zero") << QByteArray("1:1\0junk", 8) << QStringLiteral("1:1");
        // Three UTF-8 bytes must become one character, not three Latin-1 ones.
        QTest::newRow("utf-8") << QByteArray("\xe3\x81\x82") << QString(QChar(0x3042));
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void bytesToText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(AuxData::bytesToText(bytes), text);
    }

    void dataFileVersion_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The number comes from the end of the magic text, with the underscore as the decimal
        // point: 7_0 gives 7.0. Text that yields no number gives 0, while the magic itself is
        // still returned whole.
        QTest::addColumn<float>("version");
        QTest::addColumn<QString>("magic");
        // "RUVO_BF_7_0" as a QString in the stream: byte count 22, then UTF-16
        QTest::newRow("7_0") << QByteArray::fromHex("00000016"
                                                    "005200550056004f005f00420046005f0037005f0030")
                             << 7.0f << QStringLiteral("RUVO_BF_7_0");
        QTest::newRow("4_0") << QByteArray::fromHex("00000016"
                                                    "005200550056004f005f00420046005f0034005f0030")
                             << 4.0f << QStringLiteral("RUVO_BF_4_0");
        // "RUVO" alone: no "_"
        QTest::newRow("no underscore") << QByteArray::fromHex("00000008"
                                                              "005200550056004f")
                                       << 0.0f << QStringLiteral("RUVO");
        // "RUVO_BF_x": not a number
        QTest::newRow("not a number") << QByteArray::fromHex("00000012"
                                                             "005200550056004f005f00420046005f0078")
                                      << 0.0f << QStringLiteral("RUVO_BF_x");
        QTest::newRow("empty magic") << QByteArray::fromHex("00000000") << 0.0f << QString();
        // Three bytes are too few even for the four-byte count before a string, so the magic stays
        // empty.
        QTest::newRow("not a stream") << QByteArray("abc") << 0.0f << QString();
    }
    void dataFileVersion()
    {
        QFETCH(QByteArray, content);
        QFETCH(float, version);
        QFETCH(QString, magic);
        QTemporaryDir tmp;
        const QString f = tmp.filePath(QStringLiteral("x.ruvo"));
        QVERIFY(TestSupport::writeFile(f, content));
        QCOMPARE(AuxData::dataFileVersion(f), version);
        QCOMPARE(AuxData::readDataFileMagic(f), magic);
    }

    void missingFileHasNoVersion()
    {
        QTemporaryDir tmp;
        const QString f = tmp.filePath(QStringLiteral("none.ruvo"));
        QCOMPARE(AuxData::dataFileVersion(f), 0.0f);
        // For a missing file the magic is a null string, which is stricter than an empty one.
        QVERIFY(AuxData::readDataFileMagic(f).isNull());
    }
};

QTEST_GUILESS_MAIN(TestEdge)
#include "TestEdge.moc"
