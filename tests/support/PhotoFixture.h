/*
 * Paints a synthetic scene from a seeded number generator, back to front, then works on the pixels
 * directly. All random values come from one running state, so adding, removing or moving a draw
 * changes everything drawn after it, the noise included.
 */
#pragma once

// A photograph-like picture made on the spot: a sky gradient, hills, soft objects with edges
// and corners, sensor noise and a light blur. The same seed always gives the same pixels.

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace PhotoFixture {

inline QImage photo(int width, int height, quint32 seed)
{
    // The added constant keeps seed 0 from starting at state 0; unsigned arithmetic wraps, so
    // overflow is well defined.
    quint32 state = seed * 2654435761u + 0x9e3779b9u;
    auto next = [&state](int n) {
        state = state * 1664525u + 1013904223u;
        // Gives 0 to n - 1, and n must not be 0. The low eight bits are dropped because they
        // repeat with short periods in such a generator.
        return int((state >> 8) % quint32(n));
    };

    QImage img(width, height, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);

    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0.0, QColor(40 + next(60), 90 + next(60), 160 + next(80)));
    sky.setColorAt(0.6, QColor(180 + next(60), 190 + next(50), 200 + next(50)));
    sky.setColorAt(1.0, QColor(90 + next(40), 110 + next(40), 60 + next(40)));
    p.fillRect(img.rect(), sky);

    for (int h = 0; h < 3; ++h) {
        QPainterPath hill;
        // For a height of 240 the base lines lie at 120, 150 and 180, so each nearer hill covers
        // part of the one before.
        const int base = height / 2 + h * height / 8;
        hill.moveTo(0, height);
        hill.lineTo(0, base);
        // The lower bound of 1 keeps the loop moving when the width is below 8.
        for (int x = 0; x <= width; x += qMax(1, width / 8))
            hill.lineTo(x, base - next(qMax(1, height / 4)));
        hill.lineTo(width, height);
        hill.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40 + next(60), 70 + next(80), 30 + next(40)));
        p.drawPath(hill);
    }

    for (int i = 0; i < 14; ++i) {
        // At a width of 320 this gives 6 to 69 pixels; the qMax calls keep tiny pictures from
        // asking for a number out of none.
        const int w = 6 + next(qMax(1, width / 5));
        const int h = 6 + next(qMax(1, height / 5));
        const int x = next(qMax(1, width - w));
        const int y = next(qMax(1, height - h));
        // The centre sits a third in from the top left, so shapes look lit from that side.
        QRadialGradient g(x + w / 3.0, y + h / 3.0, qMax(w, h));
        const QColor c(next(256), next(256), next(256));
        g.setColorAt(0.0, c.lighter(150));
        g.setColorAt(1.0, c.darker(200));
        p.setBrush(g);
        p.setPen(QPen(c.darker(300), 1 + next(3)));
        switch (i % 3) {
        case 0:
            p.drawEllipse(x, y, w, h);
            break;
        case 1:
            p.drawRect(x, y, w, h);
            break;
        default: {
            const QPoint tri[3] = {QPoint(x, y + h), QPoint(x + w / 2, y), QPoint(x + w, y + h)};
            p.drawPolygon(tri, 3);
        }
        }
    }
    // Painting has to be finished before the scan lines are changed directly.
    p.end();

    // Sensor noise, then a 3x3 box blur.
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // One offset from -12 to 12 serves all three channels, so the noise alters brightness
            // rather than colour; qBound stops a channel from running over.
            const int n = next(25) - 12;
            line[x] = qRgb(qBound(0, qRed(line[x]) + n, 255), qBound(0, qGreen(line[x]) + n, 255),
                           qBound(0, qBlue(line[x]) + n, 255));
        }
    }
    // The blur writes to a second image because its neighbours must still be read unblurred.
    QImage out(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            int r = 0, g = 0, b = 0, k = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                const int yy = y + dy;
                if (yy < 0 || yy >= height)
                    continue;
                const QRgb* src = reinterpret_cast<const QRgb*>(img.constScanLine(yy));
                for (int dx = -1; dx <= 1; ++dx) {
                    const int xx = x + dx;
                    if (xx < 0 || xx >= width)
                        continue;
                    r += qRed(src[xx]);
                    g += qGreen(src[xx]);
                    b += qBlue(src[xx]);
                    ++k;
                }
            }
            // k is 9 inside, but 6 at a side and 4 at a corner of a larger picture; dividing by it
            // keeps the borders from darkening.
            dst[x] = qRgb(r / k, g / k, b / k);
        }
    }
    return out;
}

} // namespace PhotoFixture
