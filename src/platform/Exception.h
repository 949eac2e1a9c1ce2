#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <exception>
#include <string>

// A raised failure with a name and a reason, as the rest of the system reports
// them ("KVXException" for transport failures). Thrown by value, caught by
// const reference; never allowed to cross the Qt event loop.
class Exception : public std::exception
{
public:
    Exception(QString name, QString reason, QVariantMap userInfo = {})
        : m_name(std::move(name)), m_reason(std::move(reason)), m_userInfo(std::move(userInfo)),
          m_what(m_reason.toStdString())
    {
    }

    QString name() const { return m_name; }
    QString reason() const { return m_reason; }
    QVariantMap userInfo() const { return m_userInfo; }
    QStringList callStackSymbols() const { return m_callStack; }
    void setCallStackSymbols(const QStringList &symbols) { m_callStack = symbols; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_name;
    QString m_reason;
    QVariantMap m_userInfo;
    QStringList m_callStack;
    std::string m_what;
};
