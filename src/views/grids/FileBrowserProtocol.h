#pragma once

class FileBrowserViewController;
class FileInfo;

// The callback of every file dialog (local, cloud, remote): the chosen or
// named file, and the dialog that produced it, whose saveDialog() and type()
// tell the caller's requests apart. Implemented by QObjects (screens, data
// controllers, the report controller); the dialog holds its delegate weakly.
//
// A delegate may also declare, as Q_INVOKABLE, the optional
//   void dismissPopup(FileBrowserViewController *browser);
//   void dismissPopup();
// which a dialog asks to close the popup that shows it when the delegate is
// neither a screen nor a data controller. Main thread only.
class FileBrowserProtocol
{
public:
    virtual ~FileBrowserProtocol() = default;

    virtual void fileBrowseCompleted(const FileInfo &file, FileBrowserViewController *sender) = 0;
};
