#pragma once

// A tree of folders and zip archives for the group searches whose ratings can be worked out
// by hand. Pictures 1 to 4 are album's a to d, 5 and 6 unrelated's u1 and u2; half holds a and
// b and two pictures of its own, x and y:
//
//   album/           a b c d                (pictures 1 to 4)
//   copy/album/      a b c d                (the same bytes)
//   resized/         a b c d                (the same pictures at twice the size, each pixel
//                                            doubled)
//   nested/inner/    a b c, sub/d           (the same bytes; d one level deeper)
//   half/            a b, x y               (album's a and b, and half's own two)
//   unrelated/       u1 u2                  (pictures 5 and 6)
//   broken1/, broken2/  bad.png             (the same bytes that no reader decodes)
//   zips/album.zip   0read.txt a b c d      (album's bytes after a text entry)
//   zips/hostile.zip ../evil.png u.png      (album's a under a name outside the archive, u1)
//   empty/           nothing
//   zips/ holds no picture of its own, so each archive in it is a group; copy/ and nested/
//   hold none either, so the walk goes down to copy/album and nested/inner.
//
// Two sets of pictures fill it:
// - Walsh: 8 x 8 Walsh patterns of black and white cells (each white cell with a black rim).
//   Two different patterns agree in exactly half of the cells, so their average hashes are
//   exactly 0.5 similar; half's x and y are flat, and a picture of one flat colour hashes to
//   all zero bits, 0.5 similar to every pattern. The default keypoint extractor finds no
//   keypoint in any of them.
// - Photo: photograph-like pictures (support/PhotoFixture.h), one seed each, x and y too,
//   that give keypoints. Doubling every pixel leaves the keypoint extractor's working image
//   as it was, so a resized picture has the same keypoint histogram as its original.

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

namespace TestSupport {

// Walsh pattern number k (1 to 6) as an image of 8 x 8 cells of cell pixels each.
QImage walshImage(int k, int cell);

// The pictures of a tree: picture(k, twice) is picture k at its size, or with each pixel
// doubled when twice is set.
struct GroupPictures
{
    std::function<QImage(int k, bool twice)> picture;
    QImage x, y;
};

// The Walsh and the photo pictures.
GroupPictures walshPictures();
GroupPictures photoPictures();

// Makes the tree above below root; false when a file could not be written.
bool makeGroupTree(const QString& root, const GroupPictures& pictures);
inline bool makeWalshGroupTree(const QString& root)
{
    return makeGroupTree(root, walshPictures());
}

// The groups of the tree, relative to root, sorted.
QStringList groupTreePaths();

} // namespace TestSupport
