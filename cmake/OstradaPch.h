// Headers that nearly every source file includes, precompiled once per
// target to keep the build short on small machines.
#pragma once
#ifdef __cplusplus
#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QMetaType>
#include <QObject>
#include <QPainter>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#endif
