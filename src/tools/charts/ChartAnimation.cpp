/*
 * Runs property animations for chart items from one shared object, which keeps a list of the
 * running animations. animate starts a QPropertyAnimation and drops it from the list when it
 * finishes or when its target is destroyed. removeAllAnimationOperations stops every animation
 * still alive without running its completion.
 */
#include "tools/charts/ChartAnimation.h"

#include "platform/Timing.h"
#include "utilities/ExceptionGuard.h"

#include <QCoreApplication>
#include <QPropertyAnimation>

ChartAnimation::ChartAnimation(QObject *parent)
    : QObject(parent)
{
}

ChartAnimation *ChartAnimation::sharedInstance()
{
    // The QPointer lets the instance be made again if it was deleted; each new instance is
    // parented to the application object.
    static QPointer<ChartAnimation> instance;
    if (!instance)
        instance = new ChartAnimation(QCoreApplication::instance());
    return instance;
}

QPropertyAnimation *ChartAnimation::animate(QObject *target, const QByteArray &property,
    const QVariant &from, const QVariant &to, double seconds, const QEasingCurve &curve,
    std::function<void()> finished)
{
    if (!target)
        return nullptr;
    auto *animation = new QPropertyAnimation(target, property, this);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(Timing::msecs(seconds));
    animation->setEasingCurve(curve);
    m_operations.append(animation);
    QPointer<QPropertyAnimation> running(animation);
    // When an animation finishes, its entry leaves the list, the animation is deleted later, and
    // the completion runs inside guarded.
    connect(animation, &QAbstractAnimation::finished, this, [this, running, finished] {
        m_operations.removeAll(running);
        if (running)
            running->deleteLater();
        if (finished)
            guarded(finished);
    });
    // Its object going away ends it without the completion.
    connect(target, &QObject::destroyed, animation, [this, running] {
        m_operations.removeAll(running);
        if (running) {
            // Disconnecting from this object drops the finished handler, so no completion runs for
            // a destroyed target.
            running->disconnect(this);
            running->deleteLater();
        }
    });
    animation->start();
    return running;
}

void ChartAnimation::removeAllAnimationOperations()
{
    // Works on a copy of the list, which is cleared before any animation is touched.
    const QList<QPointer<QPropertyAnimation>> operations = m_operations;
    m_operations.clear();
    for (const QPointer<QPropertyAnimation> &operation : operations) {
        if (!operation)
            continue;
        // Disconnected before being stopped, so the finished handler and its completion do not
        // run.
        operation->disconnect(this);
        operation->stop();
        operation->deleteLater();
    }
}

QList<QPropertyAnimation *> ChartAnimation::animationOperations() const
{
    QList<QPropertyAnimation *> running;
    // Skips entries whose animation has already been deleted.
    for (const QPointer<QPropertyAnimation> &operation : m_operations) {
        if (operation)
            running.append(operation);
    }
    return running;
}
