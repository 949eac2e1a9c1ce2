/*
 * Fetches the work-item form's choice lists over the bridge. Types, users, areas and iterations
 * are kept after a successful answer and asked for only while missing; states and reasons depend
 * on the item, so they are cleared and asked for on every fetch. Each answer is routed to its list
 * by the request's tag and prefixed with "None". When the last pending answer arrives, the done
 * callback runs once.
 */
#include "modules/tfs/WorkItemLookups.h"
#include "modules/tfs/TFSScreenFactory.h"

#include "bridge/BridgeCaller.h"
#include "bridge/BridgeRequest.h"
#include "bridge/BridgeResponse.h"
#include "screens/ModuleScreenTable.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/Strings.h"

WorkItemLookups::WorkItemLookups(QObject *parent)
    : QObject(parent)
{
}

WorkItemLookups::~WorkItemLookups() = default;

BridgeCallerProtocol *WorkItemLookups::screen() const
{
    // Requests are passed on to the screen only while m_screen is set; a screen that is not a
    // QObject casts to null and so gets nothing.
    return m_screen ? m_screenDelegate : nullptr;
}

bool WorkItemLookups::fetch(
    const Item &item, BridgeCallerProtocol *screen, const std::function<void()> &done)
{
    // A fetch still in progress rejects the new one, and its callback is not stored.
    if (m_pending > 0)
        return false;
    m_screenDelegate = screen;
    m_screen = dynamic_cast<QObject *>(screen);
    m_done = done;
    const QString workItem
        = TFSScreenFactory::screenTable().serviceType(QStringLiteral("TFS.WorkItem"));
    const QString server
        = TFSScreenFactory::screenTable().serviceType(QStringLiteral("TFS.Server"));
    // Counted before any goes out: a call may end before the next is sent.
    m_pending
        = 2 + int(!m_workitemTypes) + int(!m_validUsers) + int(!m_areas) + int(!m_iterations);
    // For example, the first fetch counts 2 + 4 = 6; once all four kept lists are filled, it
    // counts 2.
    if (!m_workitemTypes)
        ask(List::Types, workItem, QStringLiteral("GetWorkItemTypes"),
            { item.collection, item.project });
    if (!m_validUsers)
        ask(List::Users, workItem, QStringLiteral("GetAssignedTo"), { item.collection });
    if (!m_areas)
        ask(List::Areas, server, QStringLiteral("GetAreas"), { item.collection, item.project });
    if (!m_iterations)
        ask(List::Iterations, server, QStringLiteral("GetIterations"),
            { item.collection, item.project });
    m_states.clear();
    ask(List::States, workItem, QStringLiteral("GetStates"),
        { item.collection, item.project, item.type, item.state });
    m_reasons.clear();
    ask(List::Reasons, workItem, QStringLiteral("GetReasons"),
        { item.collection, item.project, item.type, item.state, item.reason });
    return true;
}

void WorkItemLookups::ask(
    List list, const QString &type, const QString &method, const QVariantList &parameters)
{
    QVariantList sent = parameters;
    // The reply lambda does nothing; answers arrive through requestCompleted, and the list kind
    // rides along as the request's tag.
    BridgeCaller::InvokeAppSingle(
        type, method, sent, this, this, [](const BridgeResponsePtr &) {}, int(list));
}

void WorkItemLookups::requestStarted(const std::shared_ptr<BridgeRequest> &request)
{
    if (BridgeCallerProtocol *shown = screen())
        shown->requestStarted(request);
}

void WorkItemLookups::requestCompleted(const std::shared_ptr<BridgeResponse> &response)
{
    // The screen first: it hides the overlay and shows a failed transport.
    if (BridgeCallerProtocol *shown = screen())
        shown->requestCompleted(response);
    const BridgeRequest *request = response ? response->bridgeRequest().get() : nullptr;
    const SingleResponse *reply = response ? response->singleResponse() : nullptr;
    std::optional<QStringList> answered;
    // A failed or missing reply leaves answered empty, which clears a kept list so the next fetch
    // asks again.
    if (reply && reply->Success()) {
        answered = QStringList { LocalizedStrings::None() };
        for (const QVariant &row : reply->Rows())
            answered->append(Strings::getString(row));
    }
    // A response without a request is treated as the states answer.
    switch (request ? List(request->tag().toInt()) : List::States) {
    case List::Types:
        m_workitemTypes = answered;
        break;
    case List::Users:
        m_validUsers = answered;
        break;
    case List::Areas:
        m_areas = answered;
        break;
    case List::Iterations:
        m_iterations = answered;
        break;
    case List::States:
        m_states = answered.value_or(QStringList());
        break;
    case List::Reasons:
        m_reasons = answered.value_or(QStringList());
        break;
    }
    // The m_pending check stops a stray response from going below zero. The callback is moved out
    // before it runs, so a fetch started inside it can store its own.
    if (m_pending > 0 && --m_pending == 0 && m_done) {
        const std::function<void()> done = std::move(m_done);
        m_done = nullptr;
        guarded(done);
    }
}
