#pragma once

#include <QByteArray>
#include <QGenericArgument>
#include <QMetaMethod>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>
#include <type_traits>

// The optional operations a data controller may implement (loading, row
// access, editing, navigation, presentation and the toolbar hooks). They are
// Q_INVOKABLE members of the data controller classes; the framework calls one
// only after finding it in the controller's meta-object, so a member that a
// controller does not declare is skipped exactly as an unimplemented one.
//
//   if (auto data = DataControllerPtotocol::invoke<std::optional<GMGridData>>(
//           controller, "getGMGridData", qint64(index)))
//       ...;
//   DataControllerPtotocol::invoke(controller, "addTouched", sender); // true when it ran
//
// The argument types must be those of the declaration (Parent*, QObject*,
// qint64, QString, QVariantMap, ...). Class operations only; call on the
// thread of the controller (the main thread).
class DataControllerPtotocol
{
public:
    DataControllerPtotocol() = delete;

    // True when the object declares an invokable with that signature
    // ("loadData(Parent*)"); the signature is normalized first.
    static bool respondsTo(const QObject *object, const char *signature);
    // True when the object declares an invokable of that name taking the
    // argument types given.
    template <typename... Args> static bool respondsToName(const QObject *object, const char *name)
    {
        return indexOf(object, signatureOf<Args...>(name)) >= 0;
    }

    // Calls the member when it is declared. For a member without a result the
    // answer is true when it ran; otherwise the result, or nothing when the
    // member is not declared or its result is of another type.
    template <typename R = void, typename... Args>
    static auto invoke(QObject *object, const char *name, const Args &...args)
    {
        const int index = indexOf(object, signatureOf<Args...>(name));
        if constexpr (std::is_void_v<R>) {
            if (index < 0)
                return false;
            return object->metaObject()->method(index).invoke(object, Qt::DirectConnection,
                QGenericArgument(
                    QMetaType::fromType<Args>().name(), static_cast<const void *>(&args))...);
        } else {
            std::optional<R> result;
            if (index < 0)
                return result;
            R value {};
            const bool ran
                = object->metaObject()->method(index).invoke(object, Qt::DirectConnection,
                    QGenericReturnArgument(QMetaType::fromType<R>().name(), &value),
                    QGenericArgument(
                        QMetaType::fromType<Args>().name(), static_cast<const void *>(&args))...);
            if (ran)
                result = std::move(value);
            return result;
        }
    }

    // Performs an operation named in a screen definition ("selector" or
    // "selector:"), with no argument or with the one object argument given.
    // Answers nothing when the controller does not declare it; otherwise its
    // result as a QVariant (invalid for a member without a result).
    static std::optional<QVariant> performOperation(QObject *object, const QString &name);
    static std::optional<QVariant> performOperation(
        QObject *object, const QString &name, QObject *argument);

private:
    template <typename... Args> static QByteArray signatureOf(const char *name)
    {
        const char *types[] = { QMetaType::fromType<Args>().name()..., nullptr };
        QByteArray signature(name);
        signature += '(';
        for (std::size_t i = 0; i < sizeof...(Args); ++i) {
            if (i > 0)
                signature += ',';
            signature += types[i];
        }
        signature += ')';
        return signature;
    }
    static int indexOf(const QObject *object, const QByteArray &signature);
};
