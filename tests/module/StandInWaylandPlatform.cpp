// Only the metadata of a platform plugin with the key "wayland": enough for
// the display check to find it among the platform plugins. It is never
// loaded as a platform.
#include <QObject>

class StandInWaylandPlatform : public QObject {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE
                          "StandInWaylandPlatform.json")
};

#include "StandInWaylandPlatform.moc"
