#pragma once

#include <QString>

// A failure reported by a platform call (network, file, store): a domain, a
// code and a description meant for the user. A default-constructed Error means
// "no error" (the nil error of the calling code).
class Error
{
public:
    Error() = default;
    Error(QString domain, int code, QString description)
        : m_domain(std::move(domain)), m_code(code), m_description(std::move(description)),
          m_valid(true)
    {
    }

    bool isValid() const { return m_valid; }
    explicit operator bool() const { return m_valid; }
    QString domain() const { return m_domain; }
    int code() const { return m_code; }
    QString localizedDescription() const { return m_description; }

private:
    QString m_domain;
    int m_code = 0;
    QString m_description;
    bool m_valid = false;
};
