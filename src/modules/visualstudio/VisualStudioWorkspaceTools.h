#pragma once

struct VisualStudioToolHost;
class VisualStudioViewController;

// Plugs the workspace's tools (references, build configuration and error
// list; unit tests; the object browser) into its menus: install() gives
// each entry of VisualStudioWorkspaceMenus the tool's function. A tool is
// made the first time a workspace asks for it and lives as the workspace's
// child, with what the workspace lends it (host()).
//
// Class methods; main thread only.
class VisualStudioWorkspaceTools
{
public:
    VisualStudioWorkspaceTools() = delete;

    static void install();
    // What the workspace lends its tools: its screen and tab strip, the
    // explorer's selection, and its source documents.
    static VisualStudioToolHost host(VisualStudioViewController *workspace);
};
