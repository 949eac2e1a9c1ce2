#pragma once

#include "bridge/BridgeCallerProtocol.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

// The six choice lists of the work-item form, asked of the bridge before the
// form is built: the work-item types, the users to assign to, the areas and
// the iterations of the project (each kept once it has been answered), and
// the states and reasons for the item being edited (asked anew for every
// form). The calls go out together and the form is made only once every one
// has answered, so the screen stays responsive and the form never shows
// half-built. A successful look-up gives "None" followed by the texts of the
// reply; a failed one leaves its list empty for this form and is asked again
// the next time (the bridge client has shown why it failed).
//
// Owned by the data controller of a work-item screen; it is the delegate of
// its calls and passes their start and end on to the screen, which shows the
// progress overlay and the errors. Main thread only.
class WorkItemLookups : public QObject, public BridgeCallerProtocol
{
    Q_OBJECT
public:
    explicit WorkItemLookups(QObject *parent = nullptr);
    ~WorkItemLookups() override;

    // What the states and reasons are asked for: the item's type, state and
    // reason when it is edited, empty texts when it is added.
    struct Item
    {
        QVariant collection;
        QVariant project;
        QString type;
        QString state;
        QString reason;
    };

    // Sends the look-ups still needed; `done` runs once all have answered.
    // False, sending nothing, while an earlier fetch is still under way.
    bool fetch(const Item &item, BridgeCallerProtocol *screen, const std::function<void()> &done);
    bool isFetching() const { return m_pending > 0; }

    QStringList workitemTypes() const { return m_workitemTypes.value_or(QStringList()); }
    QStringList validUsers() const { return m_validUsers.value_or(QStringList()); }
    QStringList areas() const { return m_areas.value_or(QStringList()); }
    QStringList iterations() const { return m_iterations.value_or(QStringList()); }
    QStringList states() const { return m_states; }
    QStringList reasons() const { return m_reasons; }

    void requestStarted(const std::shared_ptr<BridgeRequest> &request) override;
    void requestCompleted(const std::shared_ptr<BridgeResponse> &response) override;

private:
    enum class List { Types, Users, Areas, Iterations, States, Reasons };
    void ask(
        List list, const QString &type, const QString &method, const QVariantList &parameters);
    BridgeCallerProtocol *screen() const;

    std::optional<QStringList> m_workitemTypes;
    std::optional<QStringList> m_validUsers;
    std::optional<QStringList> m_areas;
    std::optional<QStringList> m_iterations;
    QStringList m_states;
    QStringList m_reasons;
    int m_pending = 0;
    QPointer<QObject> m_screen;
    BridgeCallerProtocol *m_screenDelegate = nullptr;
    std::function<void()> m_done;
};
