#pragma once

// A batch of file moves run in a thread of its own, so that the window answers while
// thousands of files go into the dust box or come back from it. Each move goes to the free
// name of its target that one FreeNames gives for the whole batch (every target folder is
// listed once), never over anything. The batch stops early when asked: the moves done so far
// stay done, and each move says whether it was made and where it went.
//
// Read `moves` only after the thread has ended (wait()); progress() and requestStop() may be
// called from any thread meanwhile.

#include "core/AuxFile.h"

#include <QString>
#include <QThread>
#include <QVector>

#include <atomic>
#include <functional>
#include <utility>

class FileMoves : public QThread
{
    Q_OBJECT
public:
    struct Move
    {
        QString src;
        QString target;    // the wanted place; once done, the place the file got
        bool done = false; // the file is at target
    };
    // afterEach, when given, runs in the thread after each move that was made, with its index
    // and the place the file got.
    using AfterEach = std::function<void(int index, const QString& target)>;
    explicit FileMoves(QVector<Move> moves, AfterEach afterEach = {}, QObject* parent = nullptr);
    // moveOne, when given, makes each move in place of the free-named file move and writes
    // back the place the entry got (a folder or an archive moves whole, under names of its
    // own form). It runs in the thread; set it before start().
    using MoveOne = std::function<bool(const QString& src, QString& target)>;
    void setMoveOne(MoveOne mover) { moveOne = std::move(mover); }
    // beforeEach, when given, runs in the thread before each move, with its index; when it
    // answers false the move is not made (and not logged: the hook keeps its own reason). Set
    // it before start().
    using BeforeEach = std::function<bool(int index)>;
    void setBeforeEach(BeforeEach hook) { beforeEach = std::move(hook); }

    // Asks the thread to stop before its next move.
    void requestStop() { stop.store(true); }
    bool stopRequested() const { return stop.load(); }
    // The number of moves tried so far.
    int progress() const { return tried.load(); }
    int count() const { return moves.size(); }
    // After the end: the number of moves made.
    int doneCount() const;

    QVector<Move> moves;

protected:
    void run() override;

private:
    AfterEach afterEach;
    MoveOne moveOne;
    BeforeEach beforeEach;
    std::atomic<bool> stop{false};
    std::atomic<int> tried{0};
};
