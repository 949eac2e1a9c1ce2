#pragma once

#include "screens/ScreenData.h"
#include "utilities/OrderedDictionary.h"

#include <QStringList>

// The definition of a screen whose rows come from one bridge call: the
// service type and method, the map from parameter column to the ancestor
// screen that supplies its value (in parameter order), the key and title
// columns, and the names of data-controller operations that the framework
// performs by name (parameters, child screen, toolbar action, selection).
// Owned like ScreenData; main thread only.
class BridgeScreenData : public ScreenData
{
    Q_OBJECT
    Q_PROPERTY(QString brigeType READ brigeType WRITE setBrigeType)
    Q_PROPERTY(QString bridgeMethod READ bridgeMethod WRITE setBridgeMethod)
    Q_PROPERTY(QString determinBridgeParameters READ determinBridgeParameters WRITE
            setDeterminBridgeParameters)
    Q_PROPERTY(QString titleField READ titleField WRITE setTitleField)
    Q_PROPERTY(QString bridgeEntity READ bridgeEntity WRITE setBridgeEntity)
    Q_PROPERTY(QStringList keyFields READ keyFields WRITE setKeyFields)
    Q_PROPERTY(
        QString determineChildScreen READ determineChildScreen WRITE setDetermineChildScreen)
    Q_PROPERTY(QString toolbarMethod READ toolbarMethod WRITE setToolbarMethod)
    Q_PROPERTY(QString selectMethod READ selectMethod WRITE setSelectMethod)
    Q_PROPERTY(QString helpCommand READ helpCommand WRITE setHelpCommand)
public:
    using ParameterMap = OrderedDictionary<QString, QString>;

    Q_INVOKABLE explicit BridgeScreenData(QObject *parent = nullptr);
    ~BridgeScreenData() override;

    QString brigeType() const { return m_brigeType; }
    void setBrigeType(const QString &v) { m_brigeType = v; }
    QString bridgeMethod() const { return m_bridgeMethod; }
    void setBridgeMethod(const QString &v) { m_bridgeMethod = v; }
    // Operation names are stored without a trailing ':' (see operationName()).
    QString determinBridgeParameters() const { return m_determinBridgeParameters; }
    void setDeterminBridgeParameters(const QString &v)
    {
        m_determinBridgeParameters = operationName(v);
    }
    QString titleField() const { return m_titleField; }
    void setTitleField(const QString &v) { m_titleField = v; }
    QString bridgeEntity() const { return m_bridgeEntity; }
    void setBridgeEntity(const QString &v) { m_bridgeEntity = v; }
    QStringList keyFields() const { return m_keyFields; }
    void setKeyFields(const QStringList &v) { m_keyFields = v; }
    // Column name -> identifier of the ancestor screen whose selected row
    // supplies it; PLACEHOLDER_PARAM stands for itself.
    ParameterMap bridgeParameters() const { return m_bridgeParameters; }
    void setBridgeParameters(const ParameterMap &v) { m_bridgeParameters = v; }
    QString determineChildScreen() const { return m_determineChildScreen; }
    void setDetermineChildScreen(const QString &v) { m_determineChildScreen = operationName(v); }
    QString toolbarMethod() const { return m_toolbarMethod; }
    void setToolbarMethod(const QString &v) { m_toolbarMethod = operationName(v); }
    QString selectMethod() const { return m_selectMethod; }
    void setSelectMethod(const QString &v) { m_selectMethod = operationName(v); }
    // The parameters of the screen's Script action, of the same form as
    // bridgeParameters and resolved the same way; empty when the screen
    // scripts nothing or its module builds the parameters itself.
    ParameterMap scriptParameters() const { return m_scriptParameters; }
    void setScriptParameters(const ParameterMap &v) { m_scriptParameters = v; }
    // The system procedure the screen's Help action runs for the selected
    // row; empty when the screen has no help.
    QString helpCommand() const { return m_helpCommand; }
    void setHelpCommand(const QString &v) { m_helpCommand = v; }

    // "runAction:" -> "runAction": the name under which the operation is
    // invokable on a data controller.
    static QString operationName(const QString &selector);

private:
    QString m_brigeType;
    QString m_bridgeMethod;
    QString m_determinBridgeParameters;
    QString m_titleField;
    QString m_bridgeEntity;
    QStringList m_keyFields;
    ParameterMap m_bridgeParameters;
    QString m_determineChildScreen;
    QString m_toolbarMethod;
    QString m_selectMethod;
    ParameterMap m_scriptParameters;
    QString m_helpCommand;
};
