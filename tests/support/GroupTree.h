#pragma once

// A tree of folders and zip archives for the group searches whose ratings can be worked out
// by hand. Its pictures are 8 x 8 Walsh patterns of black and white cells (each white cell
// with a black rim, so that it has corners): two different patterns agree in exactly half of
// the cells, so their average hashes are exactly 0.5 similar, and a picture of one flat colour hashes to all zero bits,
// 0.5 similar to every pattern; a flat picture has no corner, so it gives a keypoint histogram without keypoints.
//
//   album/           a b c d                (patterns 1 to 4)
//   copy/album/      a b c d                (the same bytes)
//   resized/         a b c d                (the same patterns at twice the size)
//   nested/inner/    a b c, sub/d           (the same bytes; d one level deeper)
//   half/            a b, x y               (album's a and b, two flat pictures)
//   unrelated/       u1 u2                  (patterns 5 and 6)
//   broken1/, broken2/  bad.png             (the same bytes that no reader decodes)
//   zips/album.zip   0read.txt a b c d      (album's bytes after a text entry)
//   zips/hostile.zip ../evil.png u.png      (album's a under a name outside the archive, u1)
//   empty/           nothing
//   zips/ holds no picture of its own, so each archive in it is a group; copy/ and nested/
//   hold none either, so the walk goes down to copy/album and nested/inner.

#include <QImage>
#include <QString>
#include <QStringList>

namespace TestSupport {

// Walsh pattern number k (1 to 6) as an image of 8 x 8 cells of cell pixels each.
QImage walshImage(int k, int cell);

// Makes the tree above below root; false when a file could not be written.
bool makeWalshGroupTree(const QString& root);

// The groups of the tree, relative to root, sorted.
QStringList walshGroupPaths();

} // namespace TestSupport
