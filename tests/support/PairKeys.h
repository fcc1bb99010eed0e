#pragma once

// The table that pins how a pair of paths becomes one key: the lesser path (by code units:
// upper case before lower case, a prefix before what begins with it) first, then ",", then
// the other, in either order alike and with nothing cleaned.

#include <QString>
#include <QtTest>

namespace TestSupport {

// Rows with the columns a, b (QString) and key (QString).
inline void addPairKeyRows()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("key");
    QTest::newRow("in order") << "/p/a.jpg"
                              << "/p/b.jpg"
                              << "/p/a.jpg,/p/b.jpg";
    QTest::newRow("swapped") << "/p/b.jpg"
                             << "/p/a.jpg"
                             << "/p/a.jpg,/p/b.jpg";
    QTest::newRow("upper case sorts first") << "/p/a.jpg"
                                            << "/p/B.jpg"
                                            << "/p/B.jpg,/p/a.jpg";
    QTest::newRow("same letter, upper case first") << "/x/a.jpg"
                                                   << "/x/A.jpg"
                                                   << "/x/A.jpg,/x/a.jpg";
    QTest::newRow("prefix is smaller") << "/p/ab"
                                       << "/p/a"
                                       << "/p/a,/p/ab";
    QTest::newRow("equal") << "/p/a"
                           << "/p/a"
                           << "/p/a,/p/a";
    QTest::newRow("no path cleaning") << "/x/./b"
                                      << "/x/b"
                                      << "/x/./b,/x/b";
    QTest::newRow("a path with a comma is quoted") << "/p/b,1.jpg"
                                                   << "/p/a.jpg"
                                                   << "/p/a.jpg,\"/p/b,1.jpg\"";
    QTest::newRow("a quote is doubled") << "/p/a.jpg"
                                        << "/p/\"b\".jpg"
                                        << "\"/p/\"\"b\"\".jpg\",/p/a.jpg";
}

} // namespace TestSupport
