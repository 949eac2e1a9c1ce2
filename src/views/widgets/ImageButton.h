#pragma once

#include <QString>
#include <QWidgetAction>

class QToolButton;

// A toolbar button: a bar item whose widget is a button showing the named
// image tinted with the theme's button title colour, exactly the image's
// size. The item and the button both carry the tag (ViewTag), so a handler
// reading QObject::sender() sees the button code. The owner names the button
// for assistive tools by what it does (the image's file name says nothing).
// Owned by the toolbar that adds it (or the given parent); main thread only.
class ImageButton : public QWidgetAction
{
    Q_OBJECT
public:
    // `action` is a SLOT() of `target`, called when the button is clicked;
    // either may be null when the owner connects to triggered() itself.
    ImageButton(const QString &imageName, const char *action, QObject *target, int tag,
        QObject *parent = nullptr);

    QToolButton *button() const { return m_button; }
    int tag() const;
    QString stringTag() const { return m_stringTag; }
    void setStringTag(const QString &stringTag) { m_stringTag = stringTag; }
    bool topbar() const { return m_topbar; }
    void setTopbar(bool topbar) { m_topbar = topbar; }

private:
    QToolButton *m_button = nullptr;
    QString m_stringTag;
    bool m_topbar = false;
};
