#pragma once

#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtGlobal>

#include <functional>

// What the list data controllers read of the list picker that owns them:
// the captions, the image of every row or one image per row, the list the
// owner attached for its own data controller, and the handler that receives
// the chosen row (its cell payload, or the owner's own row object) and its
// index. The picker view controller implements it; a data controller finds
// it by casting its `viewController`. Main thread only.
class ListSelectScreen
{
public:
    using ListSelectHandler = std::function<void(const QVariant &row, qint64 index)>;

    virtual ~ListSelectScreen() = default;

    virtual QStringList rows() const = 0;
    virtual QString image() const = 0;
    virtual QStringList images() const = 0;
    virtual QVariantList bridgeParameters() const = 0;
    virtual ListSelectHandler listSelectHandler() const = 0;
};
