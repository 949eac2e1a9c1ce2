#pragma once

class Error;
class MailComposer;

// How a composed mail ended, with the codes of the platform composer.
enum class MailComposeResult { Cancelled = 0, Saved = 1, Sent = 2, Failed = 3 };

// Hears how a composed mail ended (the screen that opened the composer).
// Called on the main thread, after the call that opened the composer has
// returned. A delegate that is a QObject is not called once destroyed.
class MailComposeDelegate
{
public:
    virtual ~MailComposeDelegate() = default;
    virtual void mailComposeControllerDidFinishWithResult(MailComposer *controller,
                                                          MailComposeResult result,
                                                          const Error &error) = 0;
};
