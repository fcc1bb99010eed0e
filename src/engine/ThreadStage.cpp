#include "engine/ThreadStage.h"

void ThreadStage::run()
{
    // Every step that can fail is guarded where it stands; this catches what a stage let
    // escape, so that the thread never dies with the exception and the run ends as abnormal.
    guardStep(co, 0, QStringLiteral("Failed new, in a pipeline stage"),
              QStringLiteral("Failed etc, in a pipeline stage"), [this] { work(); });
}
