#pragma once

#include <QByteArray>
#include <QEasingCurve>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>

class QPropertyAnimation;

// The one manager of the charts' animations: each operation runs a property
// of a chart object (a pie's start angle, the growth of bars) from one value
// to another over a time that goes through the app's timing scale, keeps the
// end value, and tells its caller when it is done. Operations can be removed
// all at once (a chart that is torn down stops what it started); an
// operation whose object goes away ends with it.
//
// One instance for the run; main thread only.
class ChartAnimation : public QObject
{
    Q_OBJECT
public:
    static ChartAnimation *sharedInstance();

    // Runs the animation; `finished` (optional) is called once it completed,
    // not when it was removed. Answers the running operation.
    QPropertyAnimation *animate(QObject *target, const QByteArray &property, const QVariant &from,
        const QVariant &to, double seconds, const QEasingCurve &curve,
        std::function<void()> finished = {});
    void removeAllAnimationOperations();
    QList<QPropertyAnimation *> animationOperations() const;

private:
    explicit ChartAnimation(QObject *parent = nullptr);

    QList<QPointer<QPropertyAnimation>> m_operations;
};
