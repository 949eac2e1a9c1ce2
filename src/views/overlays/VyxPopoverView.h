#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QPointer>
#include <QWidget>

class QLabel;
class ViewController;

// The bubble of an arrow popover: a rounded outline with an optional arrow
// pointing at the anchor (relativeOrigin), a title band in the theme's bar
// colour with the title, the content view below it, and with a border a
// body in the tint's colour, a two-tone outline and a shadow. Without a
// border the bubble is the content alone, clipped to rounded corners.
//
// Owned by its popover's touch layer; the content view is the content
// controller's (the controller owns it). Main thread only.
class VyxPopoverView : public QWidget
{
    Q_OBJECT
public:
    // Arrow directions, a bit set for the four sides.
    enum ArrowDirection : int {
        ArrowUp = 1,
        ArrowDown = 2,
        ArrowLeft = 4,
        ArrowRight = 8,
        ArrowAny = 15,
        ArrowNone = 16,
        ArrowVertical = 19,
    };

    explicit VyxPopoverView(QWidget *parent = nullptr);
    ~VyxPopoverView() override;

    int arrowDirection() const { return m_arrowDirection; }
    void setArrowDirection(int direction);
    QWidget *contentView() const { return m_contentView; }
    // Shows the widget as content, in place of an earlier one.
    void addContentView(QWidget *content);
    QLabel *titleLabel() const { return m_titleLabel; }
    bool draw3dBorder() const { return m_draw3dBorder; }
    bool border() const { return m_border; }
    void setBorder(bool border);
    int tint() const { return m_tint; }
    void setTint(int tint);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    double radius() const { return m_radius; }
    void setRadius(double radius);
    ViewController *parentController() const;
    void setParentController(ViewController *controller);
    QPointF relativeOrigin() const { return m_relativeOrigin; }
    void setRelativeOrigin(const QPointF &origin);

    // Lays out the title and the content for the bubble's size and arrow.
    void setupViews();
    // The outline for a border width (10 without a border) and an arrow.
    QPainterPath newContentPathWithBorderWidth(double width, int arrowDirection) const;
    // The body's fill for a tint: 0 white, 1 near black, 2 grey, 3 dark
    // green, 4 dark red, any other the theme's bar colour.
    static QColor bodyColor(int tint);
    void setShadowsHidden(bool hidden);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateContentClip();
    void updateShadow();

    int m_arrowDirection = ArrowNone;
    QPointer<QWidget> m_contentView;
    QLabel *m_titleLabel = nullptr;
    bool m_draw3dBorder = true;
    bool m_border = true;
    int m_tint = 1;
    QString m_title;
    double m_radius = 10;
    QPointer<ViewController> m_parentController;
    QPointF m_relativeOrigin;
    bool m_shadowsHidden = false;
};
