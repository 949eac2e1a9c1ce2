#pragma once

#include <QStringList>
#include <QWidget>

class QToolButton;

// The app's momentary segmented control (a tapped segment does not stay
// selected): a row of themed segments that reports the tapped index. Every
// segmented control the theme makes is one, among them the keyboard bar's
// Previous / Next pair. Takes the theme's button font and colour when made.
// Owned by its parent widget; main thread only.
class MPSegmentedButton : public QWidget
{
    Q_OBJECT
public:
    explicit MPSegmentedButton(const QStringList &items, QWidget *parent = nullptr);

    int numberOfSegments() const;
    QString titleForSegment(int segment) const;
    void setTitle(const QString &title, int segment);
    bool isEnabledForSegment(int segment) const;
    void setEnabledForSegment(bool enabled, int segment);
    bool isMomentary() const { return true; }
    // Always -1: no segment stays selected.
    int selectedSegmentIndex() const { return -1; }
    QColor tintColor() const { return m_tint; }
    // The segment's button, for tests and accessibility; nullptr when out of range.
    QToolButton *segment(int segment) const;

signals:
    void valueChanged(int segment);

private:
    QList<QToolButton *> m_segments;
    QColor m_tint;
};
