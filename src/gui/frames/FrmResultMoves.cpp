// Batches of file moves for the edits of a result frame: the moves run in their own thread
// while the window answers, with a progress box and Stop for a large batch.

#include "gui/frames/FrmResult.h"

#include "core/FileMoves.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

bool FrmResult::runFileMoves(FileMoves& moves, const QString& label)
{
    std::unique_ptr<QProgressDialog> box;
    if (moves.count() >= iMoveProgressFrom) {
        box = std::make_unique<QProgressDialog>(label, trc("Stop"), 0, moves.count(), this);
        box->setWindowModality(Qt::ApplicationModal);
        box->setMinimumDuration(0);
        box->setAutoClose(false);
        box->setAutoReset(false);
        connect(box.get(), &QProgressDialog::canceled, this, [&moves] { moves.requestStop(); });
        box->setValue(0);
        moveProgress = box.get();
    }
    QEventLoop loop;
    connect(&moves, &QThread::finished, &loop, &QEventLoop::quit);
    QTimer tick;
    if (box) {
        connect(&tick, &QTimer::timeout, box.get(), [&] {
            // the box cancelled without its button (Escape) sends no signal
            if (box->wasCanceled())
                moves.requestStop();
            box->setValue(moves.progress());
        });
        tick.start(50);
    }
    moves.start();
    // a box in front takes the user's input (it is modal to every window); without one the
    // wait is short and no input is taken that could start another edit meanwhile
    if (!moves.isFinished())
        loop.exec(box ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    moves.wait();
    moveProgress = nullptr;
    return moves.stopRequested();
}
