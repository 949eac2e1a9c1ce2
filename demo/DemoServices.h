#pragma once

#include "demo/bridge/DemoService.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <vector>

// The demo bridge's services, one per module, started on a bridge in the
// order of DemoServices.cpp's list and stopped in reverse. Owned by the
// program that runs the bridge; the bridge's thread only.
class DemoServices
{
public:
    explicit DemoServices(DemoBridge &bridge);
    ~DemoServices();
    DemoServices(const DemoServices &) = delete;
    DemoServices &operator=(const DemoServices &) = delete;

    // Each service's line for the terminal: where it answers from.
    QStringList notes() const { return m_notes; }
    // Why a service could not start, one line each.
    QStringList problems() const { return m_problems; }

    // Every module's service: its start function.
    static const QList<DemoService::Start> &all();

private:
    std::vector<std::unique_ptr<DemoService>> m_services;
    QStringList m_notes;
    QStringList m_problems;
};
