#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariantMap>

// The work item the work-item form edits and the bridge receives: ten texts,
// each unset (a null text) until a value is given. Value record; any thread.
class WorkItem
{
    Q_GADGET
    Q_PROPERTY(QString Id READ Id WRITE setId)
    Q_PROPERTY(QString Title READ Title WRITE setTitle)
    Q_PROPERTY(QString Description READ Description WRITE setDescription)
    Q_PROPERTY(QString AreaPath READ AreaPath WRITE setAreaPath)
    Q_PROPERTY(QString IterationPath READ IterationPath WRITE setIterationPath)
    Q_PROPERTY(QString State READ State WRITE setState)
    Q_PROPERTY(QString Reason READ Reason WRITE setReason)
    Q_PROPERTY(QString AssignedTo READ AssignedTo WRITE setAssignedTo)
    Q_PROPERTY(QString Type READ Type WRITE setType)
    Q_PROPERTY(QString Project READ Project WRITE setProject)
public:
    const QString &Id() const { return m_id; }
    void setId(const QString &v) { m_id = v; }
    const QString &Title() const { return m_title; }
    void setTitle(const QString &v) { m_title = v; }
    const QString &Description() const { return m_description; }
    void setDescription(const QString &v) { m_description = v; }
    const QString &AreaPath() const { return m_areaPath; }
    void setAreaPath(const QString &v) { m_areaPath = v; }
    const QString &IterationPath() const { return m_iterationPath; }
    void setIterationPath(const QString &v) { m_iterationPath = v; }
    const QString &State() const { return m_state; }
    void setState(const QString &v) { m_state = v; }
    const QString &Reason() const { return m_reason; }
    void setReason(const QString &v) { m_reason = v; }
    const QString &AssignedTo() const { return m_assignedTo; }
    void setAssignedTo(const QString &v) { m_assignedTo = v; }
    const QString &Type() const { return m_type; }
    void setType(const QString &v) { m_type = v; }
    const QString &Project() const { return m_project; }
    void setProject(const QString &v) { m_project = v; }

    // One entry per field that has a value, keyed by the field's name: the
    // object the bridge receives in place of the work item.
    Q_INVOKABLE QVariantMap toDictionary() const;

    friend bool operator==(const WorkItem &, const WorkItem &) = default;

private:
    QString m_id;
    QString m_title;
    QString m_description;
    QString m_areaPath;
    QString m_iterationPath;
    QString m_state;
    QString m_reason;
    QString m_assignedTo;
    QString m_type;
    QString m_project;
};

Q_DECLARE_METATYPE(WorkItem)
