/*
 * Works through the moves in list order on its own thread. For each index it asks the optional
 * hook, makes the move, then writes the outcome back into that entry. Other threads meet the loop
 * through its atomic counter and stop flag.
 */
#include "core/FileMoves.h"

#include "core/AuxLog.h"

#include <cerrno>
#include <cstring>
#include <utility>

FileMoves::FileMoves(QVector<Move> moves, AfterEach afterEach, QObject* parent)
    : QThread(parent), moves(std::move(moves)), afterEach(std::move(afterEach))
{
}

int FileMoves::doneCount() const
{
    int n = 0;
    for (const Move& m : moves)
        n += m.done ? 1 : 0;
    return n;
}

void FileMoves::run()
{
    AuxFile::FreeNames names;
    for (int i = 0; i < moves.size(); ++i) {
        if (stop.load())
            break;
        Move& m = moves[i];
        if (beforeEach && !beforeEach(i)) {
            tried.store(i + 1);
            continue;
        }
        QString target = m.target;
        // Cleared so that a failure that sets no errno does not report an older one.
        errno = 0;
        const bool moved = moveOne ? moveOne(m.src, target) : AuxFile::moveFileFreeNamed(m.src, target, names);
        if (moved) {
            m.target = target;
            m.done = true;
            if (afterEach)
                afterEach(i, target);
        } else {
            // Saved first, because building and writing the log line could overwrite errno.
            const int err = errno;
            AuxLog::warning(QStringLiteral("FileMoves: %1 could not be moved to %2: %3")
                                .arg(m.src, target, QString::fromLocal8Bit(std::strerror(err))));
        }
        tried.store(i + 1);
    }
}
