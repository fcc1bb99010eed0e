#pragma once

// The frame registries: one per result-frame class, a growable vector of frames indexed by
// frame id (the frame's mode entry index imode), through which an undo command finds the frame
// that made it. The registry does not own the frames. A frame that is destroyed leaves its slot
// by itself (the slots are guarded pointers), so a command that outlives its frame finds no
// frame instead of a dangling one.
//
// The registry needs the frame class's definition only where a frame is stored or looked up
// (the command families); nothing here depends on the frame classes.
//
// GUI thread only; no lock.

#include <QPointer>
#include <QString>
#include <QVector>

namespace FrmRegistries {

// Remembers the release operation of a registry that has just been created.
void add(void (*release)());
// Releases every registry that exists (CmdMng::shutdown); a later use creates a new, empty one.
void releaseAll();
// The log lines of the registries.
void logBadId(int frameId);
void logNoFrame(const QString& what, int frameId);

} // namespace FrmRegistries

template <class T> class FrmRegistry
{
public:
    // The frame at frameId; null for a slot never set, a frame since destroyed, or an id
    // outside the vector.
    static T* get(int frameId)
    {
        const QVector<QPointer<T>>& v = frames();
        if (frameId < 0 || frameId >= v.size())
            return nullptr;
        return v.at(frameId).data();
    }

    // Stores frm (null clears the slot) at frameId. An id not below the vector's length grows
    // it to frameId + 10 slots, the new ones empty. A negative id stores nothing.
    static void set(T* frm, int frameId)
    {
        if (frameId < 0) {
            FrmRegistries::logBadId(frameId);
            return;
        }
        QVector<QPointer<T>>& v = frames();
        if (frameId >= v.size())
            v.resize(frameId + 10);
        v[frameId] = frm;
    }

    // Destroys the registry; a later use creates a new, empty one.
    static void release()
    {
        delete list;
        list = nullptr;
    }

    // The number of slots (0 before the first use).
    static int size() { return list ? list->size() : 0; }

    // Runs op (a callable taking T&, answering bool) on the frame at frameId and answers its
    // result. Without a frame there nothing runs, the log names the command (what), and the
    // answer is false.
    template <class Op> static bool call(int frameId, const QString& what, Op&& op)
    {
        T* frm = get(frameId);
        if (!frm) {
            FrmRegistries::logNoFrame(what, frameId);
            return false;
        }
        return op(*frm);
    }

private:
    static QVector<QPointer<T>>& frames()
    {
        if (!list) {
            list = new QVector<QPointer<T>>();
            FrmRegistries::add(&FrmRegistry<T>::release);
        }
        return *list;
    }

    static inline QVector<QPointer<T>>* list = nullptr;
};
