#pragma once

#include <QString>

#include <memory>

class DemoBridge;

// One module's calls on the demo bridge (demo/<module>/): made by its start
// function, which registers its handlers on the bridge (DemoBridge::handle)
// and answers a line for the terminal, or nullptr when what the service
// needs is missing, with why in that line (the bridge then answers that
// module from the demo data alone). Lives on the bridge's thread, no longer
// than the bridge; DemoServices owns it.
class DemoService
{
public:
    virtual ~DemoService() = default;

    using Start = std::unique_ptr<DemoService> (*)(DemoBridge &bridge, QString *note);
};
