/*
 * Finds and calls invokable members of a QObject through its meta-object. indexOf normalizes a
 * signature and looks it up. perform turns an operation name into a signature, invokes the member
 * directly and wraps any result in a QVariant. A null object, an empty name or an undeclared
 * member answers -1 or nothing instead of failing.
 */
#include "screens/DataControllerPtotocol.h"

#include <QMetaObject>

bool DataControllerPtotocol::respondsTo(const QObject *object, const char *signature)
{
    return indexOf(object, QByteArray(signature)) >= 0;
}

int DataControllerPtotocol::indexOf(const QObject *object, const QByteArray &signature)
{
    if (!object)
        return -1;
    return object->metaObject()->indexOfMethod(
        QMetaObject::normalizedSignature(signature.constData()).constData());
}

namespace {

std::optional<QVariant> perform(
    QObject *object, const QString &name, QObject *argument, bool withArgument)
{
    if (!object || name.isEmpty())
        return std::nullopt;
    QByteArray selector = name.toLatin1();
    // "refresh:" becomes "refresh": everything from the first colon on is dropped, and the
    // argument list comes from withArgument alone.
    if (const qsizetype colon = selector.indexOf(':'); colon >= 0)
        selector.truncate(colon);
    const QByteArray signature = selector + (withArgument ? "(QObject*)" : "()");
    const QMetaObject *meta = object->metaObject();
    const int index = meta->indexOfMethod(QMetaObject::normalizedSignature(signature).constData());
    if (index < 0)
        return std::nullopt;
    const QMetaMethod method = meta->method(index);
    const QMetaType returnType = method.returnMetaType();
    QVariant result;
    bool ran = false;
    // A member with a result needs storage of its exact type, so result is created as that type
    // and its buffer is passed as the return argument.
    if (returnType.isValid() && returnType.id() != QMetaType::Void) {
        result = QVariant(returnType);
        QGenericReturnArgument ret(method.typeName(), result.data());
        ran = withArgument
            ? method.invoke(object, Qt::DirectConnection, ret, Q_ARG(QObject *, argument))
            : method.invoke(object, Qt::DirectConnection, ret);
    } else {
        ran = withArgument
            ? method.invoke(object, Qt::DirectConnection, Q_ARG(QObject *, argument))
            : method.invoke(object, Qt::DirectConnection);
    }
    // A call that did not run answers nothing, the same as an undeclared member.
    if (!ran)
        return std::nullopt;
    // A member that answers a QVariant answers it, not a QVariant holding it.
    if (returnType == QMetaType::fromType<QVariant>())
        return result.value<QVariant>();
    // For a void member, result stays an invalid QVariant.
    return result;
}

} // namespace

std::optional<QVariant> DataControllerPtotocol::performOperation(
    QObject *object, const QString &name)
{
    return perform(object, name, nullptr, false);
}

std::optional<QVariant> DataControllerPtotocol::performOperation(
    QObject *object, const QString &name, QObject *argument)
{
    return perform(object, name, argument, true);
}
