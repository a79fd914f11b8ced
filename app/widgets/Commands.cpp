/*
 * Passes commands by name through one shared QObject: postCommand emits the name to all observers,
 * and each connection compares it with its own.
 */
#include "app/widgets/Commands.h"

namespace wrenly {
namespace {

class CommandCenter : public QObject {
    Q_OBJECT

signals:
    void posted(const QString& name);
};

CommandCenter& center() {
    static CommandCenter instance;
    return instance;
}

} // namespace

void postCommand(QLatin1String name) {
    emit center().posted(name);
}

void observeCommand(QLatin1String name, QObject* observer, std::function<void()> handler) {
    // The observer is the connection's context, so destroying it also ends the delivery.
    QObject::connect(&center(), &CommandCenter::posted, observer,
                     [name, handler = std::move(handler)](const QString& posted) {
                         if (posted == name)
                             handler();
                     });
}

} // namespace wrenly

#include "Commands.moc"
