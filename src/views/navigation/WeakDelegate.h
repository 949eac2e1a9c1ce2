#pragma once

#include <QObject>
#include <QPointer>

// A delegate held weakly. Delegates are interfaces, not QObjects; when the
// object behind one is also a QObject, the link reads null once that object
// is gone, so a late call never reaches a destroyed delegate. A delegate
// that is no QObject is held as a plain pointer: its owner clears it.
// Main thread only, like the delegates it holds.
template <typename T> class WeakDelegate
{
public:
    void set(T *delegate)
    {
        m_delegate = delegate;
        m_object = dynamic_cast<QObject *>(delegate);
        m_guarded = m_object != nullptr;
    }
    T *get() const { return m_guarded && !m_object ? nullptr : m_delegate; }

private:
    T *m_delegate = nullptr;
    QPointer<QObject> m_object;
    bool m_guarded = false;
};
