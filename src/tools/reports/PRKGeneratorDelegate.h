#pragma once

#include <QByteArray>
#include <QString>

class PRKGenerator;

// Hears how a report ended: its PDF bytes, or why there is no document.
// Exactly one of the two is called for every report that started. Main
// thread only.
class PRKGeneratorDelegate
{
public:
    virtual ~PRKGeneratorDelegate() = default;

    virtual void reportsGeneratorDidFinishRenderingWithData(
        PRKGenerator *generator, const QByteArray &data)
        = 0;
    virtual void reportsGeneratorDidFail(PRKGenerator *generator, const QString &message) = 0;
};
